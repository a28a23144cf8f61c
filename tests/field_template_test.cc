/*
 * Checks that a template's row markers are replaced once, when it is filled for a field type,
 * while name markers wait for print(). The cases cover the split into pieces, the texts that
 * fill() must refuse, and the capitals, which are also compared with the reference.
 */
#include "field_template.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_streams.h"
#include "reference.h"

namespace beangen {
namespace {

TEST(FieldTemplateTest, FillsInTheRowAndLeavesTheNames) {
  FieldTemplate filled;
  ASSERT_TRUE(filled.fill(
      "<$type$|$javaType$|$letter$|$Name$|{ this.$name$$setterStore$$letter$"
      "$setterClose$; }\n>",
      FieldType::kTextField));
  // Two names leave three fixed pieces: before, between and after them.
  ASSERT_EQ(filled.names(), 2u);
  EXPECT_EQ(filled.piece(0), "<TextField|String|T|");
  EXPECT_EQ(filled.form(0), NameForm::kCapitalized);
  EXPECT_EQ(filled.piece(1), "|{ this.");
  EXPECT_EQ(filled.form(1), NameForm::kAsRead);
  EXPECT_EQ(filled.piece(2), ".setString(T); }\n>");
  EXPECT_EQ(filled.fixedSize(), 20u + 8u + 18u);

  StringSink sink;
  Output out(sink);
  filled.print("title", out);
  out.flush();
  EXPECT_EQ(sink.bytes,
            "<TextField|String|T|Title|{ this.title.setString(T); }\n>");
}

TEST(FieldTemplateTest, RefusesWhatItCannotFill) {
  // The 54-byte text has no marker at all; in the last case four times the 10 bytes of
  // "StringItem" make a piece of 40.
  const char* const kBad[] = {
      "$nosuch$",
      "$name",
      "$name$$name$$name$$name$$name$",  // more names than it holds
      "a piece of fixed text far longer than one piece's room",
      "$type$$type$$type$$type$",  // the same, from the row
  };
  for (const char* text : kBad) {
    SCOPED_TRACE(text);
    FieldTemplate filled;
    EXPECT_FALSE(filled.fill(text, FieldType::kStringItem));
  }
}

TEST(FieldTemplateTest, CapitalizesOnlyAFirstLowercaseAsciiLetter) {
  // A literal converted by itself would end at its zero byte, hence the length 2 given with "\0a".
  const std::pair<std::string, std::string> kCases[] = {
      {"age", "Age"},
      {"x", "X"},
      {"z", "Z"},
      {"a", "A"},
      {"myValue", "MyValue"},
      {"URL", "URL"},
      {"Name", "Name"},
      {"3d", "3d"},
      {"_x", "_x"},
      {"`x", "`x"},  // the byte before 'a'
      {"{x", "{x"},  // the byte after 'z'
      {"@x", "@x"},
      {"\xe9t\xe9", "\xe9t\xe9"},
      {"\x80x", "\x80x"},
      {"\xffx", "\xffx"},
      {std::string("\0a", 2), std::string("\0a", 2)},
      {"aaa", "Aaa"},
      {"", ""},
  };
  // Filled once for all the names, so print() must leave the template unchanged.
  FieldTemplate filled;
  ASSERT_TRUE(filled.fill("$Name$", FieldType::kInt));
  for (const auto& [name, expected] : kCases) {
    SCOPED_TRACE(name);
    StringSink sink;
    Output out(sink);
    filled.print(name, out);
    out.flush();
    EXPECT_EQ(sink.bytes, expected);
    EXPECT_EQ(reference::capitalizeName(name), expected);
  }
}

}  // namespace
}  // namespace beangen
