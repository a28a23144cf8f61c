#include "java_file.h"

#include "class_writer.h"
#include "field_types.h"

namespace beangen {

bool isItemType(FieldType type) {
  switch (type) {
    case FieldType::kInt:
    case FieldType::kString:
      return false;
    case FieldType::kTextField:
    case FieldType::kStringItem:
      return true;
  }
  return false;
}

namespace {

// Calls visit(type, name) for each item field, in order.
template <typename Visit>
void forEachItem(const ClassDescription& description, Visit&& visit) {
  description.fields.forEach(
      description.names.locator(),
      [&](FieldType type, const char* name, uint64_t size) {
        if (isItemType(type)) visit(type, std::string_view(name, size));
      });
}

}  // namespace

void writeJavaFile(const ClassDescription& description, std::string_view header,
                   bool item_constructor, Output& out) {
  out << header;
  writeClassFields(description, out);
  if (item_constructor && hasItemFields(description)) {
    writeItemConstructors(description, out);
  }
  writeClassAccessors(description, out);
}

bool hasItemFields(const ClassDescription& description) {
  bool found = false;
  forEachItem(description, [&](FieldType, std::string_view) { found = true; });
  return found;
}

void writeItemConstructors(const ClassDescription& description, Output& out) {
  // public Form () { }
  // public Form (TextField name, StringItem label) { this.name = name; ... }
  std::string_view class_name = description.text(description.className);
  out << "\tpublic " << class_name << " () { }\n";
  out << "\tpublic " << class_name << " (";
  std::string_view separator = "";
  forEachItem(description, [&](FieldType type, std::string_view name) {
    out << separator << rowOf(type).typeToken << " " << name;
    separator = ", ";
  });
  out << ") {";
  forEachItem(description, [&](FieldType, std::string_view name) {
    out << " this." << name << " = " << name << ";";
  });
  out << " }\n\n";
}

}  // namespace beangen
