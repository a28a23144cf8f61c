#include "argument_file.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_file_system.h"

namespace beangen {
namespace {

using Arguments = std::vector<std::string>;

// The arguments a file of `bytes` holds, or "error L:C: MESSAGE".
Arguments split(const std::string& bytes) {
  Arguments arguments;
  Location at;
  std::string problem = splitArgumentFile(bytes, &arguments, &at);
  if (!problem.empty()) {
    return {"error " + std::to_string(at.line) + ":" +
            std::to_string(at.column) + ": " + problem};
  }
  return arguments;
}

TEST(ArgumentFileTest, SplitsAsJavacDoes) {
  const std::string kUnclosed =
      ": this quote is not closed on its line (a line end inside quotes is "
      "written \\n)";
  const struct {
    const char* bytes;
    Arguments arguments;
  } kCases[] = {
      {"", {}},
      {"\n\n  \t\n", {}},
      // One a line, with any line end, empty lines and indents between.
      {"-d\ngen\nA.txt\n", {"-d", "gen", "A.txt"}},
      {"-d\r\ngen\r\n\r\nA.txt", {"-d", "gen", "A.txt"}},
      {"-d\rgen\r", {"-d", "gen"}},
      {"  -d   gen\tA.txt\f B.txt  ", {"-d", "gen", "A.txt", "B.txt"}},
      // A byte order mark at the start alone is skipped.
      {"\xEF\xBB\xBF-d gen", {"-d", "gen"}},
      {"A.txt \xEF\xBB\xBF", {"A.txt", "\xEF\xBB\xBF"}},
      // A comment starts where an argument would, and ends with its line.
      {"# the folder\n-d gen # here\nA#1.txt", {"-d", "gen", "A#1.txt"}},
      {"#\r\nA.txt", {"A.txt"}},
      // Quotes, of either kind, join what is between them into one.
      {"\"my descriptions/A B.txt\"", {"my descriptions/A B.txt"}},
      {"'it''s'", {"its"}},
      {"\"it's\" 'say \"hi\"'", {"it's", "say \"hi\""}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\" ''", {"", ""}},
      {"\"#not a comment\"", {"#not a comment"}},
      // Inside quotes a backslash escapes; outside it is itself, as in a
      // Windows path.
      {"C:\\beans\\A.txt", {"C:\\beans\\A.txt"}},
      {"\"C:\\\\beans\\\\A.txt\"", {"C:\\beans\\A.txt"}},
      {"\"a\\\"b\" \"\\n\\r\\t\\f\\q\\\\\"", {"a\"b", "\n\r\t\fq\\"}},
      // An escaped line end goes on after the next line's indent.
      {"\"long\\\n    name.txt\"", {"longname.txt"}},
      {"\"long\\\r\n\tname.txt\" B.txt", {"longname.txt", "B.txt"}},
      // Bytes beyond ASCII are taken as they are.
      {"\"\xC3\xA9t\xC3\xA9.txt\" \xFF.txt",
       {"\xC3\xA9t\xC3\xA9.txt", "\xFF.txt"}},
      // Nothing else is special: an @ or a -- is an argument like any.
      {"@more -- @@x", {"@more", "--", "@@x"}},
      // What cannot be an argument, and where.
      {"A.txt \"B.txt\nC.txt\"", {"error 1:7" + kUnclosed}},
      {"'B.txt", {"error 1:1" + kUnclosed}},
      {"\"B\\", {"error 1:1" + kUnclosed}},
      {"A.txt\n  B\xC3\xA9.\"txt", {"error 2:6" + kUnclosed}},
  };
  for (const auto& one : kCases) {
    EXPECT_EQ(split(one.bytes), one.arguments) << one.bytes;
  }
  EXPECT_EQ(split(std::string("A.txt\nB\0.txt", 12)),
            Arguments{"error 2:2: a NUL byte, which no argument can hold"});
  EXPECT_EQ(split(std::string("\"\\\0\"", 4)),
            Arguments{"error 1:3: a NUL byte, which no argument can hold"});
}

// Expands `arguments` on `files`, or returns the diagnostics as printed.
Arguments expand(FakeFileSystem& files, const Arguments& arguments) {
  Arguments expanded;
  std::vector<Diagnostic> diagnostics;
  if (expandArgumentFiles(arguments, files, &expanded, &diagnostics)) {
    EXPECT_TRUE(diagnostics.empty());
    return expanded;
  }
  Arguments said;
  for (const Diagnostic& diagnostic : diagnostics) {
    said.push_back(formatDiagnostic(diagnostic));
  }
  return said;
}

TEST(ArgumentFileTest, ExpandsEachFileInItsPlaceUpToTheEndOfOptions) {
  FakeFileSystem files;
  files.put("args", "-d gen\n--package org.x\n");
  files.put("names", "A.txt\nB.txt\n");
  files.put("nested", "@args\n@@x\n");
  files.put("ends", "-d gen --\n");
  const struct {
    Arguments arguments;
    Arguments expanded;
  } kCases[] = {
      {{"@args", "A.txt"}, {"-d", "gen", "--package", "org.x", "A.txt"}},
      {{"--verbose", "@args", "@names", "C.txt"},
       {"--verbose", "-d", "gen", "--package", "org.x", "A.txt", "B.txt",
        "C.txt"}},
      // An option's value too, as javac has it.
      {{"-d", "@names"}, {"-d", "A.txt", "B.txt"}},
      // @@ stands for a name that starts with @; @ alone is itself.
      {{"@@args", "@"}, {"@args", "@"}},
      // A file's own arguments are taken as they are: no file is read twice
      // or goes round.
      {{"@nested"}, {"@args", "@@x"}},
      // After --, on the command line or in a file, every argument is a
      // name.
      {{"-d", "gen", "--", "@names", "@@x"},
       {"-d", "gen", "--", "@names", "@@x"}},
      {{"@ends", "@names"}, {"-d", "gen", "--", "@names"}},
      {{"@names", "--", "@args"}, {"A.txt", "B.txt", "--", "@args"}},
  };
  for (const auto& one : kCases) {
    EXPECT_EQ(expand(files, one.arguments), one.expanded) << one.arguments[0];
  }
}

TEST(ArgumentFileTest, AFileThatCannotBeTakenIsSaidWhy) {
  FakeFileSystem files;
  files.put("bad", "A.txt\n\"B.txt\n");
  files.put("pipe", "", FakeFileSystem::Kind::kSpecial);
  files.put("big", "A.txt");
  files.at("big")->more = kLongestArgumentFile;
  files.put("folder", "", FakeFileSystem::Kind::kFolder);
  const struct {
    const char* argument;
    const char* said;
  } kCases[] = {
      {"@missing",
       "missing: error: cannot read the argument file: No such file or "
       "directory\n"},
      {"@bad",
       "bad:2:1: error: this quote is not closed on its line (a line end "
       "inside quotes is written \\n)\n"},
      {"@pipe",
       "pipe: error: cannot read the argument file: not a regular file (a "
       "pipe, device or socket)\n"},
      {"@big",
       "big: error: larger than 64 MiB, the most an argument file may hold\n"},
  };
  for (const auto& one : kCases) {
    EXPECT_EQ(expand(files, {"-d", "gen", one.argument}), Arguments{one.said});
  }
  Arguments folder = expand(files, {"@folder"});
  ASSERT_EQ(folder.size(), 1u);
  EXPECT_EQ(
      folder[0].rfind("folder: error: cannot read the argument file: ", 0), 0u)
      << folder[0];
  files.failCall(files.calls() + 1, EIO);
  EXPECT_EQ(expand(files, {"@bad"}),
            Arguments{"bad: error: cannot read the argument file: "
                      "Input/output error\n"});
}

}  // namespace
}  // namespace beangen
