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
// the compiler then points at every switch that must learn it. Type tokens
// may be of any length up to slack::kTypeMatch bytes, two of one length
// too.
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

// For each token length, the first of `kCount` tokens that has that length,
// or -1; and for each token, the next of its length, or -1. A token is
// compared with the rows of its length alone, most often one.
template <size_t kCount>
struct RowsByLength {
  int8_t first[kMatchWidth + 1] = {};
  int8_t next[kCount] = {};
  bool fits = true;  // every token fits in kMatchWidth bytes
};
template <size_t kCount>
constexpr RowsByLength<kCount> rowsByLength(
    const std::string_view (&tokens)[kCount]) {
  RowsByLength<kCount> result;
  for (int8_t& row : result.first) row = -1;
  for (int8_t& row : result.next) row = -1;
  // From the last token back, so that each length's rows go in order.
  for (size_t i = kCount; i-- > 0;) {
    size_t length = tokens[i].size();
    if (length > kMatchWidth) {
      result.fits = false;
      continue;
    }
    result.next[i] = result.first[length];
    result.first[length] = static_cast<int8_t>(i);
  }
  return result;
}

// The type tokens, in the order of the table.
struct TypeTokens {
  std::string_view token[kFieldTypeCount];
};
constexpr TypeTokens typeTokens() {
  TypeTokens result;
  for (size_t i = 0; i < kFieldTypeCount; ++i) {
    result.token[i] = kFieldTypes[i].typeToken;
  }
  return result;
}
inline constexpr TypeTokens kTypeTokens = typeTokens();
inline constexpr RowsByLength<kFieldTypeCount> kRowsByLength =
    rowsByLength(kTypeTokens.token);
static_assert(kRowsByLength.fits,
              "a type token longer than the match: raise slack::kTypeMatch");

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

namespace internal {

// Returns whether `token`, where slack::kTypeMatch bytes from its start are
// readable, is the type token of `row`, of its length: two masked words
// compared.
inline bool isRow(std::string_view token, int row) {
  static_assert(kMatchWidth == 2 * sizeof(uint64_t), "two words compared");
  uint64_t bytes[2], expected[2], mask[2];
  std::memcpy(bytes, token.data(), sizeof bytes);
  std::memcpy(expected, kPaddedTokens.token[row], sizeof expected);
  std::memcpy(mask, kByteMask.bytes + kMatchWidth - token.size(), sizeof mask);
  return (((bytes[0] ^ expected[0]) & mask[0]) |
          ((bytes[1] ^ expected[1]) & mask[1])) == 0;
}

// Returns the row from `row` on, among the rows of the token's length, that
// `token` names; else nothing. Out of the way of the first row's match.
std::optional<FieldType> checkLaterRows(std::string_view token, int row);

}  // namespace internal

// Returns the type that `token` names, byte for byte and with case, where
// slack::kTypeMatch bytes from token.data() are readable; else nothing. The
// first row of the token's length is compared in line, the others, where
// two type tokens are equally long, out of line.
inline std::optional<FieldType> checkFieldType(std::string_view token) {
  using namespace internal;
  int row =
      token.size() <= kMatchWidth ? kRowsByLength.first[token.size()] : -1;
  if (row < 0) return std::nullopt;
  if (isRow(token, row)) return static_cast<FieldType>(row);
  int next = kRowsByLength.next[row];
  if (next < 0) return std::nullopt;
  return checkLaterRows(token, next);
}

}  // namespace beangen

#endif  // BEANGEN_FIELD_TYPES_H_
