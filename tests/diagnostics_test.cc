#include "diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace beangen {
namespace {

TEST(DiagnosticsTest, EachStaysOneLineWhateverItsNamesHold) {
  Diagnostic diagnostic{"new\nline \x1b[31m.txt", Location{3, 7},
                        Diagnostic::Severity::kError,
                        "class 'A' is described twice: here and in "
                        "other\r\n.txt, caf\xc3\xa9\xc2\x85 \xc0\xaf"};
  EXPECT_EQ(formatDiagnostic(diagnostic),
            "new\\x0aline \\x1b[31m.txt:3:7: error: class 'A' is described "
            "twice: here and in other\\x0d\\x0a.txt, caf\xc3\xa9\\xc2\\x85 "
            "\\xc0\\xaf\n");
  EXPECT_EQ(formatDiagnostic(
                Diagnostic{"", Location(), Diagnostic::Severity::kNote, "n"}),
            "beangen-build: note: n\n");
}

TEST(DiagnosticsTest, EscapesWhatCannotBeSeenAndItsOwnEscape) {
  const std::pair<std::string, std::string> kCases[] = {
      {"plain caf\xc3\xa9 \xe5\x90\x8d", "plain caf\xc3\xa9 \xe5\x90\x8d"},
      // A backslash, so that a name that holds "\x0a" shows apart from one
      // that holds a line end.
      {"lit\\x0a.txt", "lit\\\\x0a.txt"},
      {"lit\n.txt", "lit\\x0a.txt"},
      {"two\\\\", "two\\\\\\"},
      // Any other backslash as it is: a Windows path reads as itself.
      {"C:\\proj\\src\\A.txt", "C:\\proj\\src\\A.txt"},
      {"C:\\proj\\xml\\A.txt", "C:\\proj\\\\xml\\A.txt"},
      {"tab\tdel\x7f", "tab\\x09del\\x7f"},
      {"a\xe2\x80\x8b"
       "b",
       "a\\xe2\\x80\\x8bb"},  // U+200B
      {"a\xe2\x80\xae"
       "cba",
       "a\\xe2\\x80\\xaecba"},  // U+202E
      {"a\xd8\x9c"
       "b",
       "a\\xd8\\x9cb"},  // U+061C
      {"a\xc2\xad"
       "b",
       "a\\xc2\\xadb"},  // U+00AD
      {"a\xe1\xa0\x8e"
       "b",
       "a\\xe1\\xa0\\x8eb"},  // U+180E
      {"a\xf3\xa0\x80\xa1"
       "b",
       "a\\xf3\\xa0\\x80\\xa1b"},  // U+E0021 tag
      {"a\xe3\x85\xa4"
       "b",
       "a\\xe3\\x85\\xa4b"},  // U+3164 filler
      {"a\xe2\xa0\x80"
       "b",
       "a\\xe2\\xa0\\x80b"},  // U+2800 blank
      {"a\xc2\xa0"
       "b",
       "a\\xc2\\xa0b"},  // no-break space
      {"a\xe2\x80\xa8"
       "b",
       "a\\xe2\\x80\\xa8b"},  // U+2028
      {"a\xef\xbb\xbf"
       "b",
       "a\\xef\\xbb\\xbfb"},  // U+FEFF
      {"bad \xff\xc3", "bad \\xff\\xc3"},
  };
  for (const auto& [text, shown] : kCases) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(escaped(text), shown);
  }
}

TEST(DiagnosticsTest, QuotesLongTokensCutWhereACharacterStarts) {
  EXPECT_EQ(beangen::quoted(std::string(64, 'q')), std::string(64, 'q'));
  EXPECT_EQ(beangen::quoted(std::string(65, 'q')),
            std::string(64, 'q') + "...");
  // A two-byte character across byte 64 goes whole to the cut.
  std::string token = std::string(63, 'q') + "\xc3\xa9" + "z";
  EXPECT_EQ(beangen::quoted(token), std::string(63, 'q') + "...");
}

TEST(DiagnosticsTest, ColumnsCountCharacters) {
  const std::string kBytes = "ab\ncd\n\nCaf\xc3\xa9 Bool \xff x";
  EXPECT_EQ(locationOf(kBytes, 8).line, 4u);
  EXPECT_EQ(locationOf(kBytes, 8).column, 2u);
  EXPECT_EQ(locationOf(kBytes, 4).column, 2u);
  // After "Café ", a character of two bytes: Bool is at column 6.
  Location bool_at = locationOf(kBytes, 13);
  EXPECT_EQ(bool_at.line, 4u);
  EXPECT_EQ(bool_at.column, 6u);
  // A byte that is no UTF-8 is a character of its own.
  EXPECT_EQ(locationOf(kBytes, 20).column, 13u);
  // Many places in one walk, in any order.
  std::vector<Location> all = locationsOf(kBytes, {20, 0, 13, 4});
  EXPECT_EQ(all[0].column, 13u);
  EXPECT_EQ(all[1].line, 1u);
  EXPECT_EQ(all[1].column, 1u);
  EXPECT_EQ(all[2].column, 6u);
  EXPECT_EQ(all[3].line, 2u);
}

TEST(DiagnosticsTest, LinesEndAtEachLineEndAndAByteOrderMarkTakesNoColumn) {
  struct LocationCase {
    std::string bytes;
    Span span;
    Location at;
  };
  const LocationCase kCases[] = {
      {"A\nint x\nBool y", {8, 4}, {3, 1, 5}},
      {"A\rint x\rBool y", {8, 4}, {3, 1, 5}},
      {"A\r\nint x\r\nBool y", {10, 4}, {3, 1, 5}},
      {"A\n\rint x", {3, 3}, {3, 1, 4}},
      {"A\r\rint x", {3, 3}, {3, 1, 4}},
      // At the start, the mark's bytes are no column; elsewhere a character.
      {"\xef\xbb\xbfPoint int 9x", {13, 2}, {1, 11, 13}},
      {"\xef\xbb\xbfPoint", {0, 3}, {1, 1, 1}},
      {"A \xef\xbb\xbf int", {6, 3}, {1, 5, 8}},
      // The end counts characters too.
      {"Caf\xc3\xa9 int x", {0, 5}, {1, 1, 5}},
      {"a \xff\xfe b", {2, 2}, {1, 3, 5}},
  };
  for (const LocationCase& c : kCases) {
    SCOPED_TRACE(escaped(c.bytes));
    Location at = locationOf(c.bytes, c.span.offset, c.span.size);
    EXPECT_EQ(at.line, c.at.line);
    EXPECT_EQ(at.column, c.at.column);
    EXPECT_EQ(at.endColumn, c.at.endColumn);
  }
}

TEST(DiagnosticsTest, WritesOneJsonObjectALineWithItsNotes) {
  using Severity = Diagnostic::Severity;
  const std::vector<Diagnostic> kDiagnostics = {
      {"src/Clash.txt",
       {1, 17, 18},
       Severity::kError,
       "fields 'x' and 'X' would both have the accessors setX and getX"},
      {"src/Clash.txt", {1, 11, 12}, Severity::kNote, "the first field 'x'"},
      {"src/other.txt", {2, 1, 0}, Severity::kNote, "a second note"},
      // Names that would end a line, read as a place, or close a string.
      {"odd/x:1:1: note: y\n\"q\".txt",
       {3, 1, 5},
       Severity::kError,
       "invalid type 'Bo\\x\xe2\x80\xae'"},
      {"C:\\dir\\A.txt", Location(), Severity::kError, "cannot read: No"},
      {"", Location(), Severity::kError, "no output folder: give -d DIR"},
      {"", Location(), Severity::kNote, "try 'beangen-build --help'"},
  };
  EXPECT_EQ(
      formatDiagnostics(kDiagnostics, DiagnosticForm::kJson),
      "{\"file\":\"src/Clash.txt\",\"line\":1,\"column\":17,\"endColumn\":18,"
      "\"severity\":\"error\",\"message\":\"fields 'x' and 'X' would both have "
      "the accessors setX and getX\",\"notes\":[{\"file\":\"src/Clash.txt\","
      "\"line\":1,\"column\":11,\"endColumn\":12,\"severity\":\"note\","
      "\"message\":\"the first field 'x'\"},{\"file\":\"src/other.txt\","
      "\"line\":2,\"column\":1,\"endColumn\":1,\"severity\":\"note\","
      "\"message\":\"a second note\"}]}\n"
      "{\"file\":\"odd/x:1:1: note: y\\\\x0a\\\"q\\\".txt\",\"line\":3,"
      "\"column\":1,\"endColumn\":5,\"severity\":\"error\",\"message\":"
      "\"invalid type 'Bo\\\\\\\\x\\\\xe2\\\\x80\\\\xae'\",\"notes\":[]}\n"
      "{\"file\":\"C:\\\\dir\\\\A.txt\",\"severity\":\"error\",\"message\":"
      "\"cannot read: No\",\"notes\":[]}\n"
      "{\"file\":null,\"severity\":\"error\",\"message\":\"no output folder: "
      "give -d DIR\",\"notes\":[{\"file\":null,\"severity\":\"note\","
      "\"message\":\"try 'beangen-build --help'\"}]}\n");
  // A note that follows no error stands alone.
  EXPECT_EQ(formatDiagnostics({kDiagnostics[1]}, DiagnosticForm::kJson),
            "{\"file\":\"src/Clash.txt\",\"line\":1,\"column\":11,"
            "\"endColumn\":12,\"severity\":\"note\",\"message\":\"the first "
            "field 'x'\"}\n");
  // The human form is the lines of formatDiagnostic().
  std::string lines;
  for (const Diagnostic& diagnostic : kDiagnostics) {
    lines += formatDiagnostic(diagnostic);
  }
  EXPECT_EQ(formatDiagnostics(kDiagnostics, DiagnosticForm::kHuman), lines);
}

}  // namespace
}  // namespace beangen
