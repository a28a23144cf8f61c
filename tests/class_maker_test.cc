#include "class_maker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "diagnostics.h"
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
       "d.txt:1:1: error: class name 'Caf\xc3\xa9' is not an ASCII Java name "
       "(a class name names a file)\n"
       "d.txt:1:6: error: invalid type 'Bool' (types: " +
           typeList() + ")\n"},
  };
  for (const NameCase& c : kCases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(said(c.description), c.diagnostics);
  }
}

// The types as an invalid type's diagnostic lists them.
const std::string kTypes = " (types: " + typeList() + ")";

TEST(ClassMakerTest, ReportsEveryFaultInTheOrderOfItsPlace) {
  const std::pair<std::string, std::string> kCases[] = {
      // A wrong type hides neither the faults before it nor those after.
      {"X int class String 9x\nBool b int Y",
       "d.txt:1:7: error: field name 'class' is a Java keyword\n"
       "d.txt:1:20: error: field name '9x' is not a Java name\n"
       "d.txt:2:1: error: invalid type 'Bool'" +
           kTypes + "\n"},
      {"class Bool x String 1 int",
       "d.txt:1:1: error: class name 'class' is a Java keyword\n"
       "d.txt:1:7: error: invalid type 'Bool'" +
           kTypes +
           "\n"
           "d.txt:1:21: error: field name '1' is not a Java name\n"
           "d.txt:1:23: error: type 'int' has no field name after it\n"},
      // The class name is checked against the types of every field, a wrong
      // one's neighbours too.
      {"String Bool s String t",
       "d.txt:1:1: error: class name 'String' would hide the type String "
       "that its fields use\n"
       "d.txt:1:8: error: invalid type 'Bool'" +
           kTypes + "\n"},
      // A field of a wrong type still has its name, and its accessors.
      {"A int x Bool X",
       "d.txt:1:9: error: invalid type 'Bool'" + kTypes +
           "\n"
           "d.txt:1:14: error: fields 'x' and 'X' would both have the "
           "accessors setX and getX\n"
           "d.txt:1:7: note: the first field 'x'\n"},
      // A wrong type with no name after it is that fault alone.
      {"A int a Bool", "d.txt:1:9: error: invalid type 'Bool'" + kTypes + "\n"},
      {"class",
       "d.txt:1:1: error: class name 'class' is a Java keyword\n"
       "d.txt:1:1: error: class 'class' has no fields\n"},
      {"\n\t ", "d.txt:2:3: error: empty description: no class name\n"},
  };
  for (const auto& [description, diagnostics] : kCases) {
    SCOPED_TRACE(description);
    EXPECT_EQ(said(description), diagnostics);
  }
}

TEST(ClassMakerTest, ReportsAtMostItsBoundOfErrors) {
  std::string description = "A";
  std::string expected;
  for (size_t i = 0; i < kMostErrors + 5; ++i) {
    // Each pair a line: "Bad0 f0", a wrong type and its name.
    description += "\nBad" + std::to_string(i) + " f" + std::to_string(i);
    if (i < kMostErrors) {
      expected += "d.txt:" + std::to_string(i + 2) +
                  ":1: error: invalid type 'Bad" + std::to_string(i) + "'" +
                  kTypes + "\n";
    }
  }
  expected +=
      "d.txt: note: more errors follow; beangen-build reports at most 20 of a "
      "description\n";
  EXPECT_EQ(said(description), expected);
  // Notes come with the errors they explain, and do not count.
  std::string clashes = "A";
  for (size_t i = 0; i < kMostErrors; ++i) {
    clashes += " int a" + std::to_string(i) + " int A" + std::to_string(i);
  }
  MadeClass made = makeClass("d.txt", clashes, ClassSettings());
  EXPECT_EQ(made.diagnostics.size(), 2 * kMostErrors);
  EXPECT_EQ(said(clashes + " int 1"),
            said(clashes) +
                "d.txt: note: more "
                "errors follow; beangen-build reports at most 20 of a "
                "description\n");
}

TEST(ClassMakerTest, SaysWhatIsWrongWithAnEncodingOrAByteOrderMark) {
  auto utf16 = [](std::string_view text, bool big_endian) {
    std::string bytes;
    for (char c : text) {
      bytes += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
  };
  const std::string kLittle =
      "d.txt:1:1: error: the description is UTF-16 (little-endian), which "
      "beangen does not read: save it as UTF-8 without a byte-order mark, or "
      "as ASCII\n";
  const std::string kBig =
      "d.txt:1:1: error: the description is UTF-16 (big-endian), which "
      "beangen does not read: save it as UTF-8 without a byte-order mark, or "
      "as ASCII\n";
  const std::string kMark =
      "d.txt:1:1: error: the description starts with a UTF-8 byte-order "
      "mark, which beangen would read as part of the class name: save it "
      "without one\n";
  const std::pair<std::string, std::string> kCases[] = {
      {utf16("Point int x", false), kLittle},
      {"\xff\xfe" + utf16("Point int x", false), kLittle},
      {utf16("Point int x", true), kBig},
      {"\xfe\xff" + utf16("Point int x", true), kBig},
      // The mark takes no column, and the rest is checked as without it.
      {"\xef\xbb\xbfPoint int x", kMark},
      {"\xef\xbb\xbfPoint int 9x",
       kMark + "d.txt:1:11: error: field name '9x' is not a Java name\n"},
      {"\xef\xbb\xbf", kMark + "d.txt:1:1: error: empty description: no class "
                               "name\n"},
      // Not at the start, it is a character of a token.
      {"Point int a\xef\xbb\xbf",
       "d.txt:1:11: error: field name 'a\\xef\\xbb\\xbf' is not a Java "
       "name\n"},
  };
  for (const auto& [description, diagnostics] : kCases) {
    SCOPED_TRACE(escaped(description));
    EXPECT_EQ(said(description), diagnostics);
  }
}

TEST(ClassMakerTest, ALoneCarriageReturnEndsALine) {
  const std::string kBool = "error: invalid type 'Bool'" + kTypes + "\n";
  EXPECT_EQ(said("A\rint x\rBool y"), "d.txt:3:1: " + kBool);
  EXPECT_EQ(said("A\r\nint x\r\n Bool y"), "d.txt:3:2: " + kBool);
  EXPECT_EQ(said("A\n\rint x\r\rBool y"), "d.txt:5:1: " + kBool);
}

// The messages of the faults that beangen's reader finds, which a
// description that beangen takes must not get.
bool saysAReadFault(const std::string& said) {
  for (std::string_view fault :
       {"invalid type '", "' has no fields", "' has no field name after it",
        "empty description"}) {
    if (said.find(fault) != std::string::npos) return true;
  }
  return false;
}

TEST(ClassMakerTest, TakesTheTokensAsBeangensReaderDoes) {
  const std::string kCases[] = {
      "A\tint\va\fString\rb\n",
      "A int a StringItemX b",
      "A int a StringItemStringItem b",
      "A Strin b",
      "A int",
      "A",
      "",
      " \x0b\x0c",
      std::string("A int a\0 int b", 15),
      "A\x1c int a",
      "A int a\xc2\xa0String b",
      "A " + std::string(100, 'x') + " b",
      "A TextField t int " + std::string(70000, 'n'),
  };
  for (const std::string& description : kCases) {
    SCOPED_TRACE(escaped(description.substr(0, 40)));
    RunResult beangen = runOn(description);
    MadeClass made = makeClass("d.txt", description, ClassSettings());
    std::string text = said(description);
    if (made.made) {
      EXPECT_EQ(beangen.status, 0);
      EXPECT_EQ(made.text, beangen.out);
    } else if (beangen.status == 0) {
      EXPECT_FALSE(saysAReadFault(text)) << text;
    } else {
      EXPECT_TRUE(saysAReadFault(text)) << text;
    }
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
  }
}

TEST(ClassMakerTest, NamesAClassByItsFirstToken) {
  ClassSettings settings{"", "p/", false};
  MadeClass named = makeClass("d.txt", "\n  Person int x", settings);
  EXPECT_TRUE(named.made);
  EXPECT_EQ(named.path, "p/Person.java");
  EXPECT_EQ(named.nameAt, 3u);
  MadeClass empty = makeClass("d.txt", " \n ", settings);
  EXPECT_FALSE(empty.made);
  ASSERT_EQ(empty.diagnostics.size(), 1u);
  EXPECT_EQ(formatDiagnostic(empty.diagnostics[0]),
            "d.txt:2:2: error: empty description: no class name\n");
}

}  // namespace
}  // namespace beangen
