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

// To add a type, add it here (and move kLast), then its row to kFieldTypes;
// the compiler then points at every switch that must learn it.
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

namespace internal {

// The match reads slack::kTypeMatch bytes from a token's start; every type
// token must fit in them.
constexpr size_t kMatchWidth = slack::kTypeMatch;

// For each token length, the row whose type token has that length, or -1.
// The match finds the one candidate row by length alone, so no two type
// tokens may be equally long.
struct RowsByLength {
  int8_t row[kMatchWidth + 1] = {};
  bool fits = true;    // every type token fits in kMatchWidth bytes
  bool unique = true;  // no two are equally long
};
constexpr RowsByLength rowsByLength() {
  RowsByLength result;
  for (int8_t& row : result.row) row = -1;
  for (const FieldTypeRow& type : kFieldTypes) {
    size_t length = type.typeToken.size();
    if (length > kMatchWidth) {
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
static_assert(kRowsByLength.fits,
              "a type token longer than the match: raise slack::kTypeMatch");
static_assert(
    kRowsByLength.unique,
    "two type tokens of one length: the match needs another key than length");

// The type tokens, each zero-padded to kMatchWidth bytes.
struct PaddedTokens {
  char token[kFieldTypeCount][kMatchWidth] = {};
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

// kMatchWidth bytes of 0xFF, then as many of 0: the kMatchWidth bytes from
// offset kMatchWidth - n mask the first n bytes of a token.
struct ByteMask {
  unsigned char bytes[2 * kMatchWidth] = {};
};
constexpr ByteMask byteMask() {
  ByteMask result;
  for (size_t i = 0; i < kMatchWidth; ++i) result.bytes[i] = 0xFF;
  return result;
}
inline constexpr ByteMask kByteMask = byteMask();

}  // namespace internal

// Returns the type that `token` names, byte for byte and with case, where
// slack::kTypeMatch bytes from token.data() are readable; else nothing. The
// match takes no branch on which type it is.
inline std::optional<FieldType> checkFieldType(std::string_view token) {
  using namespace internal;
  static_assert(kMatchWidth == 2 * sizeof(uint64_t), "two words compared");
  int row = token.size() <= kMatchWidth ? kRowsByLength.row[token.size()] : -1;
  if (row >= 0) {
    uint64_t bytes[2], expected[2], mask[2];
    std::memcpy(bytes, token.data(), sizeof bytes);
    std::memcpy(expected, kPaddedTokens.token[row], sizeof expected);
    std::memcpy(mask, kByteMask.bytes + kMatchWidth - token.size(),
                sizeof mask);
    if ((((bytes[0] ^ expected[0]) & mask[0]) |
         ((bytes[1] ^ expected[1]) & mask[1])) == 0) {
      return static_cast<FieldType>(row);
    }
  }
  return std::nullopt;
}

}  // namespace beangen

#endif  // BEANGEN_FIELD_TYPES_H_
