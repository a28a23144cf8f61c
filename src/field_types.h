// The field types a description may use, and every piece of the class text
// that depends on a field's type.
#ifndef BEANGEN_FIELD_TYPES_H_
#define BEANGEN_FIELD_TYPES_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace beangen {

class Output;
struct ClassDescription;

// To add a type, add it here (and move kLast); the compiler then names the
// switch in field_types.cc that needs its row.
enum class FieldType : unsigned char {
  kInt,
  kString,
  kTextField,
  kStringItem,
  kLast = kStringItem,
};

// Returns the type that `token` names, byte for byte. For any other token
// prints "Invalid type: TOKEN\n" on `out` and returns nothing.
std::optional<FieldType> checkFieldType(std::string_view token, Output& out);

// Returns the type token itself, as it stands in the input ("TextField").
std::string_view typeTokenOf(FieldType type);

// Returns the type that the accessors take and return ("String").
std::string_view javaTypeOf(FieldType type);

// Returns the setter's parameter name: the first byte of the type token.
char parameterLetterOf(FieldType type);

// Prints the setter body of field `index`, from "{ this." to its line end.
void buildSetterBody(size_t index, const ClassDescription& description,
                     Output& out);

// Prints what the getter of field `index` returns after "this.".
void buildGetterExpression(size_t index, const ClassDescription& description,
                           Output& out);

}  // namespace beangen

#endif  // BEANGEN_FIELD_TYPES_H_
