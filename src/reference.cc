/*
 * Reads a class description from memory one token at a time and builds the Java class for it by
 * appending to a string. runReference joins the two halves: readClassDescription fills a
 * ReferenceDescription, and writeClassSource turns that into text through the setter, getter and
 * name helpers. Whatever depends on a field's type is looked up from its token through rowOfToken.
 * Error texts and class text share one output string, so a fieldCount of 0 is what tells the
 * caller to write no class.
 */
#include "reference.h"

#include "field_types.h"
#include "scanner.h"

namespace beangen {
namespace {

// Takes the next token of `input` from `*at` on into `*token`: skips
// whitespace, then takes bytes up to the next whitespace or the end. Returns
// false at the end of input, when only whitespace was left.
bool readToken(std::string_view input, size_t* at, std::string* token) {
  while (*at < input.size() && isWhitespace(input[*at])) ++*at;
  // The skip stopped at a byte that is not whitespace, so a token taken below has at least one
  // byte.
  if (*at == input.size()) return false;
  size_t start = *at;
  while (*at < input.size() && !isWhitespace(input[*at])) ++*at;
  token->assign(input.substr(start, *at - start));
  return true;
}

// Returns the row of the type token `token`, or null.
const FieldTypeRow* rowOfToken(std::string_view token) {
  std::optional<FieldType> type = findFieldType(token);
  return type ? &rowOf(*type) : nullptr;
}

}  // namespace

ReferenceDescription readClassDescription(std::string_view input,
                                          std::string* out) {
  ReferenceDescription description;
  size_t at = 0;
  std::string token;
  if (!readToken(input, &at, &token)) return usageError(out);
  description.className = token;
  for (;;) {
    // Input may end only here, before a type: "Point int x" gives one field, and "Point" alone
    // gives none and no error text.
    if (!readToken(input, &at, &token)) return description;
    // The type is checked before its name is read, so a bad type as the last token is reported as
    // invalid, not just as lacking a name.
    if (checkFieldType(token, out) != 0) return usageError(out);
    description.fieldTypes.push_back(token);
    // "Point int x int" ends here, and the field x already read is dropped with the rest.
    if (!readToken(input, &at, &token)) return usageError(out);
    description.fieldNames.push_back(token);
    // Counted only once both vectors have grown, so every index below fieldCount is valid in each.
    ++description.fieldCount;
  }
}

ReferenceDescription usageError(std::string* out) {
  *out += "Error. Usage: ";
  return ReferenceDescription();
}

int checkFieldType(std::string_view token, std::string* out) {
  if (rowOfToken(token) != nullptr) return 0;
  *out += "Invalid type: ";
  *out += token;
  *out += "\n";
  return 1;
}

std::string_view javaTypeOf(std::string_view token) {
  const FieldTypeRow* row = rowOfToken(token);
  return row != nullptr ? row->javaType : std::string_view();
}

std::string buildSetterBody(size_t index,
                            const ReferenceDescription& description) {
  const std::string& type = description.fieldTypes[index];
  std::string body = "{ this." + description.fieldNames[index];
  if (const FieldTypeRow* row = rowOfToken(type)) {
    body += row->setterStore;
    // The setter's parameter is named by the first byte of its type, i for int, and
    // writeClassSource must declare it the same way.
    body += type[0];
    body += row->setterClose;
  }
  body += "; }\n";
  return body;
}

std::string buildGetterExpression(size_t index,
                                  const ReferenceDescription& description) {
  const FieldTypeRow* row = rowOfToken(description.fieldTypes[index]);
  if (row == nullptr) return std::string();
  return description.fieldNames[index] + std::string(row->getterSuffix);
}

std::string capitalizeName(std::string_view name) {
  std::string capitalized(name);
  if (!capitalized.empty() && capitalized[0] >= 'a' && capitalized[0] <= 'z') {
    // In ASCII a capital is 32 below its small letter: x, 120, becomes X, 88.
    capitalized[0] = static_cast<char>(capitalized[0] - 32);
  }
  return capitalized;
}

void writeClassSource(const ReferenceDescription& description,
                      std::string* out) {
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
  // Setter bodies bring their own line end but getters have none, so all getters stand on one
  // line.
  for (int32_t i = 0; i < description.fieldCount; ++i) {
    *out += "\tpublic " + std::string(javaTypeOf(description.fieldTypes[i])) +
            " get" + capitalizeName(description.fieldNames[i]) + " () ";
    *out += "{ return this." + buildGetterExpression(i, description) + "; }";
  }
  *out += "\n}";
}

int runReference(std::string_view input, std::string* out) {
  ReferenceDescription description = readClassDescription(input, out);
  // Covers a class name without fields as well as the errors, so 1 can come back with nothing
  // appended.
  if (description.fieldCount == 0) return 1;
  writeClassSource(description, out);
  return 0;
}

}  // namespace beangen
