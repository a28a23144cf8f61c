#include "diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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

}  // namespace
}  // namespace beangen
