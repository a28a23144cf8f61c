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

#include "slack.h"

namespace beangen {

class Output;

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
// is the first byte of the type token. A setter's body is "{ this.", the
// name, setterStore, the parameter, setterClose and "; }\n"; a getter
// returns "this.", the name and getterSuffix.
struct FieldTypeRow {
  FieldType type;
  std::string_view typeToken;  // as written in the input: "TextField"
  std::string_view javaType;   // what the accessors take and return
  std::string_view setterStore;
  std::string_view setterClose;
  std::string_view getterSuffix;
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

// Returns the type that `token` names, byte for byte, or nothing.
inline std::optional<FieldType> findFieldType(std::string_view token) {
  for (const FieldTypeRow& row : kFieldTypes) {
    if (token == row.typeToken) return row.type;
  }
  return std::nullopt;
}

namespace internal {

// The padded match reads slack::kTypeMatch bytes of a token; a type token
// must fit in them.
constexpr size_t kPaddedMatch = slack::kTypeMatch;

// For each token length, the row whose type token has that length, or -1.
// The padded match finds a type by its length alone: no two type tokens may
// be equally long.
struct RowsByLength {
  int8_t row[kPaddedMatch + 1] = {};
  bool fits = true;    // every type token fits in kPaddedMatch bytes
  bool unique = true;  // no two are equally long
};
constexpr RowsByLength rowsByLength() {
  RowsByLength result;
  for (int8_t& row : result.row) row = -1;
  for (const FieldTypeRow& type : kFieldTypes) {
    size_t length = type.typeToken.size();
    if (length > kPaddedMatch) {
      result.fits = false;
    } else if (result.row[length] != -1) {
      result.unique = false;
    } else {
      result.row[length] = static_cast<int8_t>(type.type);
    }
  }
  return result;
}
inline constexpr RowsByLength kRowsByLength = rowsByLength();
static_assert(
    kRowsByLength.fits,
    "a type token longer than the padded match: raise slack::kTypeMatch");
static_assert(
    kRowsByLength.unique,
    "two type tokens of one length: the padded match needs another key");

// The type tokens, each followed by zeros up to kPaddedMatch bytes.
struct PaddedTokens {
  char token[kFieldTypeCount][kPaddedMatch] = {};
};
constexpr PaddedTokens paddedTokens() {
  PaddedTokens result;
  for (const FieldTypeRow& type : kFieldTypes) {
    for (size_t i = 0; i < type.typeToken.size(); ++i) {
      result.token[static_cast<size_t>(type.type)][i] = type.typeToken[i];
    }
  }
  return result;
}
inline constexpr PaddedTokens kPaddedTokens = paddedTokens();

// kPaddedMatch bytes of 0xFF, then as many of 0: the bytes from
// kPaddedMatch - n on mask the first n bytes of a token.
struct ByteMask {
  unsigned char bytes[2 * kPaddedMatch] = {};
};
constexpr ByteMask byteMask() {
  ByteMask result;
  for (size_t i = 0; i < kPaddedMatch; ++i) result.bytes[i] = 0xFF;
  return result;
}
inline constexpr ByteMask kByteMask = byteMask();

}  // namespace internal

// Returns what findFieldType(token) does, where slack::kTypeMatch bytes from
// token.data() are readable: without a branch on which type it is.
inline std::optional<FieldType> findFieldTypePadded(std::string_view token) {
  using namespace internal;
  static_assert(kPaddedMatch == 2 * sizeof(uint64_t), "two words compared");
  if (token.size() > kPaddedMatch) return std::nullopt;
  int row = kRowsByLength.row[token.size()];
  if (row < 0) return std::nullopt;
  uint64_t bytes[2], expected[2], mask[2];
  std::memcpy(bytes, token.data(), sizeof bytes);
  std::memcpy(expected, kPaddedTokens.token[row], sizeof expected);
  std::memcpy(mask, kByteMask.bytes + kPaddedMatch - token.size(), sizeof mask);
  if ((((bytes[0] ^ expected[0]) & mask[0]) |
       ((bytes[1] ^ expected[1]) & mask[1])) != 0) {
    return std::nullopt;
  }
  return static_cast<FieldType>(row);
}

// Prints "Invalid type: TOKEN\n" on `out`.
void reportInvalidType(std::string_view token, Output& out);

// Returns the type token itself, as it stands in the input ("TextField").
constexpr std::string_view typeTokenOf(FieldType type) {
  return rowOf(type).typeToken;
}

}  // namespace beangen

#endif  // BEANGEN_FIELD_TYPES_H_
