/*
 * Compares generated class text byte for byte with text written out by hand. Input goes through
 * classFor, which reads it into a description, writes the class under every buffer size and holds
 * the results against each other and against a reference writer. The tests then check the one text
 * it returns, so each of them also covers buffering and agreement with the reference.
 */
#include "class_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "field_types.h"
#include "test_util.h"

namespace beangen {
namespace {

// Returns the class for `input`, having checked that every buffer size
// gives the same bytes, and the reference writer too.
std::string classFor(std::string_view input) {
  // Empty means that no size has run yet: the first result is kept and later ones are compared
  // with it. That works because a written class is never empty.
  std::string first;
  for (const BufferSizes& sizes : allBufferSizes()) {
    ReadOutcome read = describe(input, nullptr, SIZE_MAX, sizes);
    EXPECT_TRUE(read.ok());
    StringSink sink;
    Output out(sink, sizes.output);
    writeClassSource(read.description, out);
    // The tail of the class may still be in the buffer, so the sink is complete only after this
    // flush.
    out.flush();
    if (first.empty()) {
      first = sink.bytes;
    } else {
      EXPECT_EQ(sink.bytes, first) << describeSizes(sizes);
    }
  }
  std::string reference;
  // The reader's messages and the writer's class go to the same string. Valid input produces no
  // messages, so the string should hold the class alone.
  reference::writeClassSource(
      reference::readClassDescription(input, &reference), &reference);
  // Comparing inside EXPECT_TRUE keeps GoogleTest from printing both texts with a diff, which
  // matters for the class with 20000 fields.
  EXPECT_TRUE(reference == first) << "the reference writes:\n" << reference;
  return first;
}

// One field of each type, written out by hand: a slip in one row of the type
// table, or in the reference's, fails its own row.
struct TypeClass {
  // Serves as the type token in the input and also as the test's name, so it must be a valid test
  // name.
  const char* type;
  const char* text;
};
// The rows differ in more than the type: TextField takes "String T" and calls setString,
// StringItem takes "String S" and calls setText. Both hand out a String, not the type of the
// field.
const TypeClass kTypeClasses[] = {
    {"int",
     "public class C {\n"
     "\tprivate int f;\n"
     "\n"
     "\tpublic void setF (int i) { this.f = i; }\n"
     "\n"
     "\tpublic int getF () { return this.f; }\n"
     "}"},
    {"String",
     "public class C {\n"
     "\tprivate String f;\n"
     "\n"
     "\tpublic void setF (String S) { this.f = S; }\n"
     "\n"
     "\tpublic String getF () { return this.f; }\n"
     "}"},
    {"TextField",
     "public class C {\n"
     "\tprivate TextField f;\n"
     "\n"
     "\tpublic void setF (String T) { this.f.setString(T); }\n"
     "\n"
     "\tpublic String getF () { return this.f.getString(); }\n"
     "}"},
    {"StringItem",
     "public class C {\n"
     "\tprivate StringItem f;\n"
     "\n"
     "\tpublic void setF (String S) { this.f.setText(S); }\n"
     "\n"
     "\tpublic String getF () { return this.f.getText(); }\n"
     "}"},
};

class TypeClassTest : public testing::TestWithParam<TypeClass> {};

TEST_P(TypeClassTest, WritesTheHandwrittenClass) {
  const TypeClass& c = GetParam();
  EXPECT_EQ(classFor(std::string("C ") + c.type + " f"), c.text);
}

INSTANTIATE_TEST_SUITE_P(EveryType, TypeClassTest,
                         testing::ValuesIn(kTypeClasses),
                         [](const testing::TestParamInfo<TypeClass>& info) {
                           return std::string(info.param.type);
                         });

TEST(ClassWriterTest, EveryTypeHasAHandwrittenClass) {
  for (const FieldTypeRow& row : kFieldTypes) {
    bool found = false;
    // The comparison binds tighter than |=, so one matching row is enough to set `found`.
    for (const TypeClass& c : kTypeClasses) found |= row.typeToken == c.type;
    EXPECT_TRUE(found) << "write the class of a field of type " << row.typeToken
                       << " into kTypeClasses";
  }
}

// Fields and setters end with a newline each, but getters follow one another on a single line,
// parted only by their tabs. The newline comes after the last getter, just before the closing
// brace.
TEST(ClassWriterTest, PersonWithAllFourTypes) {
  EXPECT_EQ(classFor("Person int age String name TextField nameField "
                     "StringItem label"),
            "public class Person {\n"
            "\tprivate int age;\n"
            "\tprivate String name;\n"
            "\tprivate TextField nameField;\n"
            "\tprivate StringItem label;\n"
            "\n"
            "\tpublic void setAge (int i) { this.age = i; }\n"
            "\tpublic void setName (String S) { this.name = S; }\n"
            "\tpublic void setNameField (String T) "
            "{ this.nameField.setString(T); }\n"
            "\tpublic void setLabel (String S) { this.label.setText(S); }\n"
            "\n"
            "\tpublic int getAge () { return this.age; }"
            "\tpublic String getName () { return this.name; }"
            "\tpublic String getNameField () "
            "{ return this.nameField.getString(); }"
            "\tpublic String getLabel () { return this.label.getText(); }\n"
            "}");
}

TEST(ClassWriterTest, OneField) {
  EXPECT_EQ(classFor("Box StringItem caption"),
            "public class Box {\n"
            "\tprivate StringItem caption;\n"
            "\n"
            "\tpublic void setCaption (String S) "
            "{ this.caption.setText(S); }\n"
            "\n"
            "\tpublic String getCaption () "
            "{ return this.caption.getText(); }\n"
            "}");
}

// Only a lower-case ASCII first letter is raised, and only in accessor names: myValue gives
// setMyValue, while URL, _n and the name starting with byte 0xe9 stay as they are. Names need not
// be valid Java, as the class 3x shows.
TEST(ClassWriterTest, NamesPrintedAsReadExceptAccessorCapital) {
  EXPECT_EQ(classFor("3x String URL int _n TextField \xe9t\xe9 int myValue"),
            "public class 3x {\n"
            "\tprivate String URL;\n"
            "\tprivate int _n;\n"
            "\tprivate TextField \xe9t\xe9;\n"
            "\tprivate int myValue;\n"
            "\n"
            "\tpublic void setURL (String S) { this.URL = S; }\n"
            "\tpublic void set_n (int i) { this._n = i; }\n"
            "\tpublic void set\xe9t\xe9 (String T) "
            "{ this.\xe9t\xe9.setString(T); }\n"
            "\tpublic void setMyValue (int i) { this.myValue = i; }\n"
            "\n"
            "\tpublic String getURL () { return this.URL; }"
            "\tpublic int get_n () { return this._n; }"
            "\tpublic String get\xe9t\xe9 () "
            "{ return this.\xe9t\xe9.getString(); }"
            "\tpublic int getMyValue () { return this.myValue; }\n"
            "}");
}

TEST(ClassWriterTest, NamesAroundTheLengthOfOneCopy) {
  // 31 to 33 bytes: the longest name copied whole and the first in pieces.
  for (size_t size : {31, 32, 33}) {
    // The first letter counts towards the size, so the name and its capitalized form are both
    // exactly `size` bytes long. Each is written several times, which tries both ways of copying
    // with the text that follows.
    std::string name = "n" + std::string(size - 1, 'q');
    std::string accessor = "N" + std::string(size - 1, 'q');
    EXPECT_EQ(classFor("C TextField " + name),
              "public class C {\n"
              "\tprivate TextField " +
                  name +
                  ";\n"
                  "\n"
                  "\tpublic void set" +
                  accessor + " (String T) { this." + name +
                  ".setString(T); }\n"
                  "\n"
                  "\tpublic String get" +
                  accessor + " () { return this." + name +
                  ".getString(); }\n"
                  "}");
  }
}

TEST(ClassWriterTest, OutputLargerThanTheOutputBufferIsWhole) {
  std::string input = "Many";
  std::string expected_fields;
  for (int i = 0; i < 20000; ++i) {
    std::string name = "f" + std::to_string(i);
    input += " int " + name;
    expected_fields += "\tprivate int " + name + ";\n";
  }
  std::string text = classFor(input);
  // Guards the point of the test, which is lost if the text is small. It also keeps the
  // subtraction for the tail below from wrapping around.
  ASSERT_GT(text.size(), 1u << 20);
  const std::string kStart = "public class Many {\n" + expected_fields + "\n";
  // Just the field block and the last getter are checked here; the text between them is covered by
  // the comparisons in classFor.
  EXPECT_TRUE(text.compare(0, kStart.size(), kStart) == 0);
  const std::string kEnd =
      "\tpublic int getF19999 () { return this.f19999; }\n}";
  EXPECT_TRUE(text.compare(text.size() - kEnd.size(), kEnd.size(), kEnd) == 0);
}

}  // namespace
}  // namespace beangen
