#include "field_types.h"

#include <gtest/gtest.h>

#include <string>

#include "byte_stream.h"
#include "fake_streams.h"
#include "reference.h"
#include "test_util.h"

namespace beangen {
namespace {

struct TypeCase {
  std::string token;
  bool accepted;
};

const TypeCase kTypeCases[] = {
    {"int", true},
    {"String", true},
    {"TextField", true},
    {"StringItem", true},
    {"Int", false},
    {"INT", false},
    {"inT", false},
    {"string", false},
    {"Strinh", false},
    {"Textfield", false},
    {"textfield", false},
    {"TextFielc", false},
    {"stringitem", false},
    {"Stringitem", false},
    {"StringIten", false},
    {"in", false},
    {"intx", false},
    {"String ", false},
    {" int", false},
    {"StringItems", false},
    {std::string("int\0", 4), false},
    {std::string("\0nt", 3), false},
    {"x", false},
    {"TextFieldTextField", false},
};

// Runs the program's check on `token`, followed in memory by `after` and
// padding. Returns the type found.
std::optional<FieldType> check(const std::string& token,
                               const std::string& after) {
  std::string padded = token + after + std::string(slack::kTypeMatch, '#');
  return checkFieldType(std::string_view(padded.data(), token.size()));
}

TEST(FieldTypesTest, AcceptsExactlyTheTypeTokens) {
  // Whatever follows the token in memory: the reader's tokens stand in
  // padded buffers, followed by anything.
  for (const TypeCase& c : kTypeCases) {
    for (const std::string& after :
         {std::string(), std::string(" "), std::string("x"),
          std::string("Field"), std::string(8, '\0')}) {
      SCOPED_TRACE(c.token + "|" + after);
      std::optional<FieldType> type = check(c.token, after);
      ASSERT_EQ(type.has_value(), c.accepted);
      if (type) {
        EXPECT_EQ(rowOf(*type).typeToken, c.token);
      }
    }
  }
}

TEST(FieldTypesTest, TokensOfOneLengthAreEachTried) {
  // A table where two tokens are six bytes long, and two are nine.
  constexpr std::string_view kTokens[] = {"int",       "String",    "double",
                                          "TextField", "Character", "Sx"};
  constexpr auto kRows = internal::rowsByLength(kTokens);
  static_assert(kRows.fits, "every token fits the match");
  EXPECT_EQ(kRows.first[3], 0);
  EXPECT_EQ(kRows.first[6], 1);
  EXPECT_EQ(kRows.next[1], 2);
  EXPECT_EQ(kRows.next[2], -1);
  EXPECT_EQ(kRows.first[9], 3);
  EXPECT_EQ(kRows.next[3], 4);
  EXPECT_EQ(kRows.first[2], 5);
  EXPECT_EQ(kRows.first[4], -1);
  constexpr std::string_view kTooLong[] = {"int", "AVeryLongTypeToken"};
  EXPECT_FALSE(internal::rowsByLength(kTooLong).fits);
}

TEST(FieldTypesTest, TheProgramsTableHoldsTheDesignsTypes) {
  // A type added to the program's table alone, or to neither, shows here.
  std::vector<std::string_view> program;
  for (const FieldTypeRow& row : kFieldTypes) {
    program.push_back(row.typeToken);
    EXPECT_EQ(check(std::string(row.typeToken), ""), row.type);
  }
  EXPECT_EQ(program, reference::typeTokens());
}

TEST(FieldTypesTest, TheBuildReadsTheTableAsItIs) {
  // What configure read of the table (cmake/field_types.cmake), which the
  // manuals, the package description and the scripts' and plugins' tests
  // take, is the table's tokens in its order.
  EXPECT_EQ(BEANGEN_CONFIGURED_TYPE_LIST, typeList());
}

}  // namespace
}  // namespace beangen
