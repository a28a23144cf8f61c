#include "class_writer.h"

#include "field_types.h"

namespace beangen {

Output& operator<<(Output& out, CapitalizedName capitalized) {
  std::string_view name = capitalized.name;
  if (name.empty()) return out;
  char first = name[0];
  if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 32);
  return out << first << name.substr(1);
}

void writeClassSource(const ClassDescription& description, Output& out) {
  const size_t count = static_cast<size_t>(description.fieldCount);
  out << "public class " << description.text(description.className) << " {\n";
  for (size_t i = 0; i < count; ++i) {
    out << "\tprivate " << typeTokenOf(description.fieldTypes[i]) << " "
        << description.fieldName(i) << ";\n";
  }
  out << "\n";
  for (size_t i = 0; i < count; ++i) {
    FieldType type = description.fieldTypes[i];
    out << "\tpublic void set" << capitalizeName(description.fieldName(i))
        << " (" << javaTypeOf(type) << " " << parameterLetterOf(type) << ") ";
    buildSetterBody(i, description, out);
  }
  out << "\n";
  for (size_t i = 0; i < count; ++i) {
    out << "\tpublic " << javaTypeOf(description.fieldTypes[i]) << " get"
        << capitalizeName(description.fieldName(i)) << " () ";
    out << "{ return this.";
    buildGetterExpression(i, description, out);
    out << "; }";
  }
  out << "\n}";
}

}  // namespace beangen
