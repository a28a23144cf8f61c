#include "class_maker.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_streams.h"
#include "java_names.h"
#include "test_util.h"

namespace beangen {
namespace {

// Returns the diagnostics of making the class of `description` as they are
// printed.
std::string said(const std::string& description,
                 const ClassSettings& settings = ClassSettings()) {
  MadeClass made = makeClass("d.txt", description, settings);
  std::string text;
  for (const Diagnostic& diagnostic : made.diagnostics) {
    text += formatDiagnostic(diagnostic);
  }
  EXPECT_EQ(made.made, text.empty());
  return text;
}

TEST(ClassMakerTest, MakesTheHeaderThenBeangensClass) {
  ClassSettings settings{"package org.x;\n\n", "org/x/", false};
  MadeClass made = makeClass("d.txt", "Person int age String name", settings);
  ASSERT_TRUE(made.made);
  EXPECT_EQ(made.name, "Person");
  EXPECT_EQ(made.path, "org/x/Person.java");
  EXPECT_EQ(made.text,
            "package org.x;\n\n" + runOn("Person int age String name").out);
}

TEST(ClassMakerTest, ChecksEveryNameItWritesIntoJava) {
  struct NameCase {
    std::string description;
    std::string diagnostics;  // empty: the class is made
  };
  const NameCase kCases[] = {
      {"Evil int size int x(){throw/**/null;}static{}//",
       "d.txt:1:19: error: field name 'x(){throw/**/null;}static{}//' is not "
       "a Java name\n"},
      {"Kw int class",
       "d.txt:1:8: error: field name 'class' is a Java keyword\n"},
      {"Lit\nint null\nString true",
       "d.txt:2:5: error: field name 'null' is a Java keyword\n"
       "d.txt:3:8: error: field name 'true' is a Java keyword\n"},
      {"U int _", "d.txt:1:7: error: field name '_' is a Java keyword\n"},
      {"Restricted int var int record int yield", ""},
      {"Unicode int gr\xc3\xb6\xc3\x9f"
       "e String \xe5\x90\x8d\xe5\x89\x8d "
       "int \xcf\x80 int $cash int _x int x1",
       ""},
      {"Digit int 1x",
       "d.txt:1:11: error: field name '1x' is not a Java name\n"},
      // A character that turns the text's direction, which Java ignores in
      // a name, and one that is no UTF-8.
      {"Bidi int a\xe2\x80\xae"
       "b",
       "d.txt:1:10: error: field name 'a\\xe2\\x80\\xaeb' is not a Java "
       "name\n"},
      {"Zwsp int a\xe2\x80\x8b"
       "b",
       "d.txt:1:10: error: field name 'a\\xe2\\x80\\x8bb' is not a Java "
       "name\n"},
      {"Bytes int a\xff",
       "d.txt:1:11: error: field name 'a\\xff' is not a Java name\n"},
      {"Twice int a String b int a",
       "d.txt:1:26: error: field 'a' is declared twice\n"
       "d.txt:1:11: note: the first field 'a'\n"},
      {"Clash int x int X",
       "d.txt:1:17: error: fields 'x' and 'X' would both have the accessors "
       "setX and getX\n"
       "d.txt:1:11: note: the first field 'x'\n"},
      // Each place where its name stands, the note's before the error's.
      {"A\nint x\nint class\nint X\nint y\n",
       "d.txt:3:5: error: field name 'class' is a Java keyword\n"
       "d.txt:4:5: error: fields 'x' and 'X' would both have the accessors "
       "setX and getX\n"
       "d.txt:2:5: note: the first field 'x'\n"},
      {"Obj int Class",
       "d.txt:1:9: error: field 'Class' would have the accessor getClass, "
       "which every Java object has already\n"},
      {"Caf\xc3\xa9 int a",
       "d.txt:1:1: error: class name 'Caf\xc3\xa9' is not an ASCII Java name "
       "(a class name names a file)\n"},
      {"record int a",
       "d.txt:1:1: error: class name 'record' is a Java keyword\n"},
      // Columns count characters.
      {"Caf\xc3\xa9 Bool x",
       "d.txt:1:6: error: invalid type 'Bool' (types: " + typeList() + ")\n"},
  };
  for (const NameCase& c : kCases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(said(c.description), c.diagnostics);
  }
}

TEST(ClassMakerTest, RefusesAClassNameThatHidesATypeItsFieldsUse) {
  EXPECT_EQ(said("String String s"),
            "d.txt:1:1: error: class name 'String' would hide the type String "
            "that its fields use\n");
  EXPECT_EQ(said("TextField TextField t"),
            "d.txt:1:1: error: class name 'TextField' would hide the type "
            "TextField that its fields use\n");
  // The accessors of a TextField take and return a String.
  EXPECT_EQ(said("String int a TextField t"),
            "d.txt:1:1: error: class name 'String' would hide the type String "
            "that its fields use\n");
  // A type that no field uses is not hidden.
  EXPECT_EQ(said("StringItem int a String s"), "");
}

TEST(ClassMakerTest, TakesAClassNameExactlyWhenItsFilesFitAFileName) {
  EXPECT_EQ(
      kLongestClassName + std::string_view(".java.beangen-tmp").size() + 1,
      255u);
  for (size_t length : {kLongestClassName, kLongestClassName + 1}) {
    SCOPED_TRACE(length);
    std::string name = "L" + std::string(length - 1, 'o');
    bool fits = length == kLongestClassName;
    EXPECT_EQ(makeClass("d.txt", name + " int a", ClassSettings()).made, fits);
    EXPECT_EQ(nameClass("d.txt", name + " int a", ClassSettings()).made, fits);
  }
}

TEST(ClassMakerTest, NamesAClassByItsFirstTokenAlone) {
  ClassSettings settings{"", "p/", false};
  MadeClass named = nameClass("d.txt", "\n  Person Bool x", settings);
  EXPECT_TRUE(named.made);
  EXPECT_EQ(named.path, "p/Person.java");
  EXPECT_EQ(named.nameAt, 3u);
  MadeClass empty = nameClass("d.txt", " \n ", settings);
  EXPECT_FALSE(empty.made);
  ASSERT_EQ(empty.diagnostics.size(), 1u);
  EXPECT_EQ(formatDiagnostic(empty.diagnostics[0]),
            "d.txt:2:2: error: empty description: no class name\n");
}

}  // namespace
}  // namespace beangen
