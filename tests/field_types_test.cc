#include "field_types.h"

#include <gtest/gtest.h>

#include <string>

#include "class_writer.h"
#include "field_template.h"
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
    {"", false},
    {"TextFieldTextField", false},
};

TEST(FieldTypesTest, AcceptsExactlyTheFourTypeTokens) {
  for (const TypeCase& c : kTypeCases) {
    SCOPED_TRACE(c.token);
    StringSink sink;
    Output out(sink);
    std::optional<FieldType> type = checkFieldType(c.token, out);
    out.flush();
    if (c.accepted) {
      ASSERT_TRUE(type.has_value());
      EXPECT_EQ(typeTokenOf(*type), c.token);
      EXPECT_EQ(sink.bytes, "");
    } else {
      EXPECT_FALSE(type.has_value());
      EXPECT_EQ(sink.bytes, "Invalid type: " + c.token + "\n");
    }
  }
}

TEST(FieldTypesTest, PaddedMatchIgnoresTheBytesAfterTheToken) {
  // The reader's tokens stand in padded buffers, followed by anything.
  for (const TypeCase& c : kTypeCases) {
    for (const char* after : {"", " ", "x", "Field", "\0\0\0\0\0\0\0\0"}) {
      SCOPED_TRACE(c.token + "|" + after);
      std::string padded = c.token + after + std::string(32, '#');
      std::optional<FieldType> type =
          findFieldTypePadded(std::string_view(padded.data(), c.token.size()));
      EXPECT_EQ(type.has_value(), c.accepted);
      if (type) {
        EXPECT_EQ(typeTokenOf(*type), c.token);
      }
    }
  }
}

struct PiecesCase {
  const char* input;
  const char* setterBody;
  const char* getterExpression;
  const char* javaType;
  char letter;
};

TEST(FieldTypesTest, TypeDependentPiecesOfEachType) {
  const PiecesCase kCases[] = {
      {"C int age", "{ this.age = i; }\n", "age", "int", 'i'},
      {"C String name", "{ this.name = S; }\n", "name", "String", 'S'},
      {"C TextField nameField", "{ this.nameField.setString(T); }\n",
       "nameField.getString()", "String", 'T'},
      {"C StringItem label", "{ this.label.setText(S); }\n", "label.getText()",
       "String", 'S'},
      {"C int i", "{ this.i = i; }\n", "i", "int", 'i'},
      {"C String S", "{ this.S = S; }\n", "S", "String", 'S'},
  };
  for (const PiecesCase& c : kCases) {
    SCOPED_TRACE(c.input);
    ClassDescription description = describe(c.input);
    ASSERT_EQ(description.fieldCount, 1);
    FieldType type = description.fieldType(0);
    EXPECT_EQ(javaTypeOf(type), c.javaType);
    EXPECT_EQ(parameterLetterOf(type), c.letter);

    StringSink sink;
    Output out(sink);
    buildSetterBody(0, description, out);
    out << "|";
    buildGetterExpression(0, description, out);
    out.flush();
    EXPECT_EQ(sink.bytes, std::string(c.setterBody) + "|" + c.getterExpression);
  }
}

TEST(CapitalizeNameTest, RaisesOnlyAFirstLowercaseAsciiLetter) {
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
  };
  for (const auto& [name, expected] : kCases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(printed(capitalizeName(name)), expected);
  }
}

TEST(FieldTemplateTest, FillsInTheRowAndLeavesTheNames) {
  FieldTemplate filled;
  ASSERT_TRUE(filled.fill("<$type$|$javaType$|$letter$|$Name$|$setterBody$>",
                          FieldType::kTextField));
  ASSERT_EQ(filled.names(), 2u);
  EXPECT_EQ(filled.piece(0), "<TextField|String|T|");
  EXPECT_EQ(filled.form(0), NameForm::kCapitalized);
  EXPECT_EQ(filled.piece(1), "|{ this.");
  EXPECT_EQ(filled.form(1), NameForm::kAsRead);
  EXPECT_EQ(filled.piece(2), ".setString(T); }\n>");
  EXPECT_EQ(filled.fixedSize(), 20u + 8u + 18u);
  EXPECT_EQ(printed(filled.piece(0)), "<TextField|String|T|");

  StringSink sink;
  Output out(sink);
  filled.print("title", out);
  out.flush();
  EXPECT_EQ(sink.bytes,
            "<TextField|String|T|Title|{ this.title.setString(T); }\n>");
}

TEST(FieldTemplateTest, RefusesWhatItCannotFill) {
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

}  // namespace
}  // namespace beangen
