#include "reference.h"

namespace beangen {
namespace reference {
namespace {

// The design's type table, tested in this order.
struct Row {
  std::string_view typeToken;
  std::string_view javaType;
  // What the setter body holds after "{ this." and the name, around the
  // parameter letter: " = " and nothing, or the item's call.
  std::string_view beforeLetter;
  std::string_view afterLetter;
  // What the getter returns after the field name.
  std::string_view getterSuffix;
};
const Row kRows[] = {
    {"int", "int", " = ", "", ""},
    {"String", "String", " = ", "", ""},
    {"TextField", "String", ".setString(", ")", ".getString()"},
    {"StringItem", "String", ".setText(", ")", ".getText()"},
};

// Space, horizontal tab, line feed, vertical tab, form feed, carriage
// return: the bytes a "%s" read skips and stops at.
bool isWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// Returns the row of `token`, or null for a token that is no type.
const Row* rowOf(std::string_view token) {
  for (const Row& row : kRows) {
    if (token == row.typeToken) return &row;
  }
  return nullptr;
}

// Takes the next token of `input` from `*at` on into `*token`: skips
// whitespace, then takes bytes up to the next whitespace or the end. Returns
// false at the end of input, when only whitespace was left.
bool readToken(std::string_view input, size_t* at, std::string* token) {
  while (*at < input.size() && isWhitespace(input[*at])) ++*at;
  if (*at == input.size()) return false;
  size_t start = *at;
  while (*at < input.size() && !isWhitespace(input[*at])) ++*at;
  token->assign(input.substr(start, *at - start));
  return true;
}

}  // namespace

ClassDescription readClassDescription(std::string_view input,
                                      std::string* out) {
  ClassDescription description;
  size_t at = 0;
  std::string token;
  if (!readToken(input, &at, &token)) return usageError(out);
  description.className = token;
  for (;;) {
    if (!readToken(input, &at, &token)) return description;
    if (checkFieldType(token, out) != 0) return usageError(out);
    description.fieldTypes.push_back(token);
    if (!readToken(input, &at, &token)) return usageError(out);
    description.fieldNames.push_back(token);
    ++description.fieldCount;
  }
}

ClassDescription usageError(std::string* out) {
  *out += "Error. Usage: ";
  return ClassDescription();
}

int checkFieldType(std::string_view token, std::string* out) {
  if (rowOf(token) != nullptr) return 0;
  *out += "Invalid type: ";
  *out += token;
  *out += "\n";
  return 1;
}

std::string_view javaTypeOf(std::string_view token) {
  const Row* row = rowOf(token);
  return row != nullptr ? row->javaType : std::string_view();
}

std::string buildSetterBody(size_t index, const ClassDescription& description) {
  const std::string& type = description.fieldTypes[index];
  std::string body = "{ this." + description.fieldNames[index];
  if (const Row* row = rowOf(type)) {
    body += row->beforeLetter;
    body += type[0];
    body += row->afterLetter;
  }
  body += "; }\n";
  return body;
}

std::string buildGetterExpression(size_t index,
                                  const ClassDescription& description) {
  const Row* row = rowOf(description.fieldTypes[index]);
  if (row == nullptr) return std::string();
  return description.fieldNames[index] + std::string(row->getterSuffix);
}

std::string capitalizeName(std::string_view name) {
  std::string capitalized(name);
  if (!capitalized.empty() && capitalized[0] >= 'a' && capitalized[0] <= 'z') {
    capitalized[0] = static_cast<char>(capitalized[0] - 32);
  }
  return capitalized;
}

void writeClassSource(const ClassDescription& description, std::string* out) {
  *out += "public class " + description.className + " {\n";
  for (int32_t i = 0; i < description.fieldCount; ++i) {
    *out += "\tprivate " + description.fieldTypes[i] + " " +
            description.fieldNames[i] + ";\n";
  }
  *out += "\n";
  for (int32_t i = 0; i < description.fieldCount; ++i) {
    const std::string& type = description.fieldTypes[i];
    *out += "\tpublic void set" + capitalizeName(description.fieldNames[i]) +
            " (" + std::string(javaTypeOf(type)) + " " + type[0] + ") ";
    *out += buildSetterBody(i, description);
  }
  *out += "\n";
  for (int32_t i = 0; i < description.fieldCount; ++i) {
    *out += "\tpublic " + std::string(javaTypeOf(description.fieldTypes[i])) +
            " get" + capitalizeName(description.fieldNames[i]) + " () ";
    *out += "{ return this." + buildGetterExpression(i, description) + "; }";
  }
  *out += "\n}";
}

int run(std::string_view input, std::string* out) {
  ClassDescription description = readClassDescription(input, out);
  if (description.fieldCount == 0) return 1;
  writeClassSource(description, out);
  return 0;
}

std::vector<std::string_view> typeTokens() {
  std::vector<std::string_view> tokens;
  for (const Row& row : kRows) tokens.push_back(row.typeToken);
  return tokens;
}

}  // namespace reference
}  // namespace beangen
