#include "field_types.h"

#include <gtest/gtest.h>

#include <string>

#include "class_writer.h"
#include "test_util.h"

namespace beangen {
namespace {

struct TypeCase {
  std::string token;
  bool accepted;
};

TEST(FieldTypesTest, AcceptsExactlyTheFourTypeTokens) {
  const TypeCase kCases[] = {
      {"int", true},
      {"String", true},
      {"TextField", true},
      {"StringItem", true},
      {"Int", false},
      {"INT", false},
      {"string", false},
      {"Textfield", false},
      {"textfield", false},
      {"stringitem", false},
      {"Stringitem", false},
      {"in", false},
      {"intx", false},
      {"String ", false},
      {" int", false},
      {"StringItems", false},
      {std::string("int\0", 4), false},
      {"x", false},
  };
  for (const TypeCase& c : kCases) {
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
    FieldType type = description.fieldTypes[0];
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

}  // namespace
}  // namespace beangen
