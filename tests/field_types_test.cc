#include "field_types.h"

#include <gtest/gtest.h>

#include <string>

#include "reference.h"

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

TEST(FieldTypesTest, AcceptsExactlyTheTypeTokens) {
  for (const TypeCase& c : kTypeCases) {
    SCOPED_TRACE(c.token);
    std::optional<FieldType> type = findFieldType(c.token);
    ASSERT_EQ(type.has_value(), c.accepted);
    if (type) {
      EXPECT_EQ(typeTokenOf(*type), c.token);
    }
    std::string printed;
    EXPECT_EQ(checkFieldType(c.token, &printed), c.accepted ? 0 : 1);
    EXPECT_EQ(printed, c.accepted ? "" : "Invalid type: " + c.token + "\n");
  }
}

TEST(FieldTypesTest, EveryRowIsFoundByItsToken) {
  for (const FieldTypeRow& row : kFieldTypes) {
    SCOPED_TRACE(row.typeToken);
    EXPECT_EQ(findFieldType(row.typeToken), row.type);
    std::string padded = std::string(row.typeToken) + std::string(32, '#');
    EXPECT_EQ(findFieldTypePadded(
                  std::string_view(padded.data(), row.typeToken.size())),
              row.type);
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
  const char* type;
  const char* name;
  const char* setterBody;
  const char* getterExpression;
  const char* javaType;
};

TEST(FieldTypesTest, TypeDependentPiecesOfEachType) {
  const PiecesCase kCases[] = {
      {"int", "age", "{ this.age = i; }\n", "age", "int"},
      {"String", "name", "{ this.name = S; }\n", "name", "String"},
      {"TextField", "nameField", "{ this.nameField.setString(T); }\n",
       "nameField.getString()", "String"},
      {"StringItem", "label", "{ this.label.setText(S); }\n", "label.getText()",
       "String"},
      {"int", "i", "{ this.i = i; }\n", "i", "int"},
      {"String", "S", "{ this.S = S; }\n", "S", "String"},
      // A token outside the table, which the writer never passes: no type
      // piece, and the empty texts.
      {"no such type", "n", "{ this.n; }\n", "", ""},
  };
  for (const PiecesCase& c : kCases) {
    SCOPED_TRACE(c.type);
    ReferenceDescription description;
    description.className = "C";
    description.fieldTypes = {"int", c.type};
    description.fieldNames = {"first", c.name};
    description.fieldCount = 2;
    EXPECT_EQ(javaTypeOf(c.type), c.javaType);
    EXPECT_EQ(buildSetterBody(1, description), c.setterBody);
    EXPECT_EQ(buildGetterExpression(1, description), c.getterExpression);
  }
}

}  // namespace
}  // namespace beangen
