// The field types a description may use, and every piece of the class text
// that depends on a field's type.
#ifndef BEANGEN_FIELD_TYPES_H_
#define BEANGEN_FIELD_TYPES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

namespace beangen {

class Output;
struct ClassDescription;

// To add a type, add it here (and move kLast), then its row to kFieldTypes.
enum class FieldType : uint8_t {
  kInt,
  kString,
  kTextField,
  kStringItem,
  kLast = kStringItem,
};
constexpr size_t kFieldTypeCount = static_cast<size_t>(FieldType::kLast) + 1;

// A field type and the text that depends on it. The setter parameter's name
// is the first byte of the type token.
struct FieldTypeRow {
  FieldType type;
  std::string_view typeToken;    // as written in the input: "TextField"
  std::string_view javaType;     // what the accessors take and return
  std::string_view setterStore;  // see kSetterBody
  std::string_view setterClose;
  std::string_view getterSuffix;  // see kGetterExpression
};

// The type table, one row per type in the order of the enum, which is also
// the order in which a type token is tested.
inline constexpr FieldTypeRow kFieldTypes[] = {
    {FieldType::kInt, "int", "int", " = ", "", ""},
    {FieldType::kString, "String", "String", " = ", "", ""},
    {FieldType::kTextField, "TextField", "String", ".setString(", ")",
     ".getString()"},
    {FieldType::kStringItem, "StringItem", "String", ".setText(", ")",
     ".getText()"},
};
static_assert(std::size(kFieldTypes) == kFieldTypeCount, "a row per type");

constexpr bool rowsFollowTheEnum() {
  for (size_t i = 0; i < kFieldTypeCount; ++i) {
    if (static_cast<size_t>(kFieldTypes[i].type) != i) return false;
  }
  return true;
}
static_assert(rowsFollowTheEnum(), "row i describes type i");

constexpr const FieldTypeRow& rowOf(FieldType type) {
  return kFieldTypes[static_cast<size_t>(type)];
}

// The setter body and the getter's return expression (after "this."), as
// templates: $name$ stands for the field name, $letter$ for the parameter
// name, and the other variables for the columns of the field's row.
inline constexpr std::string_view kSetterBody =
    "{ this.$name$$setterStore$$letter$$setterClose$; }\n";
inline constexpr std::string_view kGetterExpression = "$name$$getterSuffix$";

// Returns the type that `token` names, byte for byte, or nothing.
inline std::optional<FieldType> findFieldType(std::string_view token) {
  for (const FieldTypeRow& row : kFieldTypes) {
    if (token.size() == row.typeToken.size() &&
        std::memcmp(token.data(), row.typeToken.data(), token.size()) == 0) {
      return row.type;
    }
  }
  return std::nullopt;
}

namespace internal {

// The longest type token the padded match below can take.
constexpr size_t kPaddedMatch = 16;

// For each token length, the row whose type token has that length, or -1:
// the padded match is possible while no two type tokens are equally long.
struct RowsByLength {
  int8_t row[kPaddedMatch + 1] = {};
  bool unique = true;
};
constexpr RowsByLength rowsByLength() {
  RowsByLength result;
  for (int8_t& row : result.row) row = -1;
  for (const FieldTypeRow& type : kFieldTypes) {
    size_t length = type.typeToken.size();
    if (length > kPaddedMatch || result.row[length] != -1) {
      result.unique = false;
    } else {
      result.row[length] = static_cast<int8_t>(type.type);
    }
  }
  return result;
}
inline constexpr RowsByLength kRowsByLength = rowsByLength();

// The type tokens, each followed by zeros up to kPaddedMatch bytes.
struct PaddedTokens {
  char token[kFieldTypeCount][kPaddedMatch] = {};
};
constexpr PaddedTokens paddedTokens() {
  PaddedTokens result;
  for (const FieldTypeRow& type : kFieldTypes) {
    for (size_t i = 0; i < type.typeToken.size() && i < kPaddedMatch; ++i) {
      result.token[static_cast<size_t>(type.type)][i] = type.typeToken[i];
    }
  }
  return result;
}
inline constexpr PaddedTokens kPaddedTokens = paddedTokens();

// kPaddedMatch bytes of 0xFF, then as many of 0: the bytes from
// kPaddedMatch - n on mask the first n bytes of a token.
inline constexpr unsigned char kByteMask[2 * kPaddedMatch] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace internal

// Returns what findFieldType(token) does, where kPaddedMatch bytes from
// token.data() are readable: without a branch on which type it is.
inline std::optional<FieldType> findFieldTypePadded(std::string_view token) {
  using namespace internal;
  if constexpr (!kRowsByLength.unique) return findFieldType(token);
  if (token.size() > kPaddedMatch) return std::nullopt;
  int row = kRowsByLength.row[token.size()];
  if (row < 0) return std::nullopt;
  uint64_t bytes[2], expected[2], mask[2];
  std::memcpy(bytes, token.data(), sizeof bytes);
  std::memcpy(expected, kPaddedTokens.token[row], sizeof expected);
  std::memcpy(mask, kByteMask + kPaddedMatch - token.size(), sizeof mask);
  if ((((bytes[0] ^ expected[0]) & mask[0]) |
       ((bytes[1] ^ expected[1]) & mask[1])) != 0) {
    return std::nullopt;
  }
  return static_cast<FieldType>(row);
}

// Prints "Invalid type: TOKEN\n" on `out`.
void reportInvalidType(std::string_view token, Output& out);

// Returns the type that `token` names, byte for byte. For any other token
// prints "Invalid type: TOKEN\n" on `out` and returns nothing.
inline std::optional<FieldType> checkFieldType(std::string_view token,
                                               Output& out) {
  std::optional<FieldType> type = findFieldType(token);
  if (!type) reportInvalidType(token, out);
  return type;
}

// Returns the type token itself, as it stands in the input ("TextField").
inline std::string_view typeTokenOf(FieldType type) {
  return rowOf(type).typeToken;
}

// Returns the type that the accessors take and return ("String").
inline std::string_view javaTypeOf(FieldType type) {
  return rowOf(type).javaType;
}

// Returns the setter's parameter name: the first byte of the type token.
inline char parameterLetterOf(FieldType type) {
  return rowOf(type).typeToken[0];
}

// Prints the setter body of field `index`, from "{ this." to its line end.
void buildSetterBody(size_t index, const ClassDescription& description,
                     Output& out);

// Prints what the getter of field `index` returns after "this.".
void buildGetterExpression(size_t index, const ClassDescription& description,
                           Output& out);

}  // namespace beangen

#endif  // BEANGEN_FIELD_TYPES_H_
