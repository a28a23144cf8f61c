// Prints the playground page's texts that name the field types, made from
// the type table, as CMake settings for inline.cmake, which puts them into
// the page: the intro's list of types, the list of the item types, an
// example button per type and one with every type, and the description the
// page starts with.
#include <cstdio>
#include <string>
#include <string_view>

#include "field_types.h"
#include "java_file.h"

namespace {

// Returns `text` as HTML text or an attribute's value.
std::string html(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\n':
        escaped += "&#10;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Returns `items` joined as a sentence lists them: "a", "a and b", "a, b
// and c".
std::string listed(const std::string (&items)[beangen::kFieldTypeCount],
                   size_t count) {
  std::string list;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) list += i + 1 == count ? " and " : ", ";
    list += items[i];
  }
  return list;
}

// Returns the line of an example field of `row`'s type: "int intValue".
std::string exampleField(const beangen::FieldTypeRow& row) {
  std::string name(row.typeToken);
  if (name[0] >= 'A' && name[0] <= 'Z')
    name[0] = static_cast<char>(name[0] + 32);
  return std::string(row.typeToken) + " " + name + "Value";
}

// Prints `value` as the CMake variable `name`, in a bracket argument.
void print(const char* name, const std::string& value) {
  std::printf("set(%s [==[%s]==])\n", name, value.c_str());
}

}  // namespace

int main() {
  constexpr std::string_view kClass = "Example";
  std::string types[beangen::kFieldTypeCount];
  std::string items[beangen::kFieldTypeCount];
  size_t item_count = 0;
  std::string buttons;
  std::string every(kClass);
  for (size_t i = 0; i < beangen::kFieldTypeCount; ++i) {
    const beangen::FieldTypeRow& row = beangen::kFieldTypes[i];
    std::string code = "<code>" + html(row.typeToken) + "</code>";
    types[i] = code;
    if (beangen::isItemType(row.type)) items[item_count++] = code;
    std::string example = std::string(kClass) + "\n" + exampleField(row);
    buttons += "<button type=\"button\" disabled data-example=\"" +
               html(example) + "\">" + html(row.typeToken) + "</button>\n";
    every += "\n" + exampleField(row);
  }
  buttons += "<button type=\"button\" disabled data-example=\"" + html(every) +
             "\">Every type</button>";
  print("PAGE_TYPES", listed(types, beangen::kFieldTypeCount));
  print("PAGE_ITEM_TYPES", listed(items, item_count));
  print("PAGE_EXAMPLES", buttons);
  print("PAGE_DESCRIPTION", html(every));
  return 0;
}
