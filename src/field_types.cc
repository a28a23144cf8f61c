#include "field_types.h"

#include "byte_stream.h"
#include "class_description.h"

namespace beangen {
namespace {

struct FieldTypeRow {
  std::string_view typeToken;
  std::string_view javaType;
  // The setter stores its parameter with "this.NAME" setterStore "LETTER"
  // setterClose; the getter returns "this.NAME" getterSuffix.
  std::string_view setterStore;
  std::string_view setterClose;
  std::string_view getterSuffix;
};

const FieldTypeRow& rowOf(FieldType type) {
  static constexpr FieldTypeRow kInt{"int", "int", " = ", "", ""};
  static constexpr FieldTypeRow kString{"String", "String", " = ", "", ""};
  static constexpr FieldTypeRow kTextField{"TextField", "String", ".setString(",
                                           ")", ".getString()"};
  static constexpr FieldTypeRow kStringItem{"StringItem", "String", ".setText(",
                                            ")", ".getText()"};
  switch (type) {
    case FieldType::kInt:
      return kInt;
    case FieldType::kString:
      return kString;
    case FieldType::kTextField:
      return kTextField;
    case FieldType::kStringItem:
      return kStringItem;
  }
  return kInt;  // Not reached: every enumerator has its case above.
}

}  // namespace

std::optional<FieldType> checkFieldType(std::string_view token, Output& out) {
  for (int i = 0; i <= static_cast<int>(FieldType::kLast); ++i) {
    FieldType type = static_cast<FieldType>(i);
    if (token == rowOf(type).typeToken) return type;
  }
  out << "Invalid type: " << token << "\n";
  return std::nullopt;
}

std::string_view typeTokenOf(FieldType type) { return rowOf(type).typeToken; }

std::string_view javaTypeOf(FieldType type) { return rowOf(type).javaType; }

char parameterLetterOf(FieldType type) { return rowOf(type).typeToken[0]; }

void buildSetterBody(size_t index, const ClassDescription& description,
                     Output& out) {
  FieldType type = description.fieldTypes[index];
  const FieldTypeRow& row = rowOf(type);
  out << "{ this." << description.fieldName(index) << row.setterStore
      << parameterLetterOf(type) << row.setterClose << "; }\n";
}

void buildGetterExpression(size_t index, const ClassDescription& description,
                           Output& out) {
  out << description.fieldName(index)
      << rowOf(description.fieldTypes[index]).getterSuffix;
}

}  // namespace beangen
