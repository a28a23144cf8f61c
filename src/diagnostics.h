// beangen-build's diagnostics, in the form that editors, IDEs and build
// tools read from a terminal, FILE:LINE:COLUMN: error: MESSAGE, one line
// each, or as one JSON object a line, for programs (doc/protocol.md).
#ifndef BEANGEN_DIAGNOSTICS_H_
#define BEANGEN_DIAGNOSTICS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace beangen {

// Where a diagnostic points: a line and a column, both from 1, and the
// column just past what it points at (0: the column itself); line 0 for a
// diagnostic about a whole file. The column counts characters: each UTF-8
// sequence is one, and so is each byte that is none (a tab too), but for a
// UTF-8 byte-order mark at the start, which is none. A line ends at a line
// feed, a carriage return, or the two together.
struct Location {
  uint64_t line = 0;
  uint64_t column = 0;
  uint64_t endColumn = 0;
};

// Bytes of a description that a diagnostic points at: `size` from
// `offset`.
struct Span {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// The two forms of the diagnostics: for people, or for programs.
enum class DiagnosticForm : uint8_t { kHuman, kJson };

// What beangen-build has to say about a file, or about its run where `file`
// is empty. Names and tokens stand in `file` and `message` as they are:
// formatDiagnostic() makes them safe to print.
struct Diagnostic {
  enum class Severity : uint8_t { kError, kNote };

  std::string file;
  Location at;
  Severity severity = Severity::kError;
  std::string message;
};

// Returns the location of the `size` bytes at `offset` in `bytes`.
Location locationOf(std::string_view bytes, uint64_t offset, uint64_t size = 0);

// Returns the location of each of `spans` in `bytes`, in one walk through
// them.
std::vector<Location> locationsOf(std::string_view bytes,
                                  const std::vector<Span>& spans);

// Returns the location of each of `offsets` in `bytes`.
std::vector<Location> locationsOf(std::string_view bytes,
                                  const std::vector<uint64_t>& offsets);

// Returns `text` as it may be shown: each character that cannot be seen
// (java_names.h's isInvisible()) and each byte that is no UTF-8 as \xNN, a
// backslash before an x or a backslash as \\; the rest, other backslashes
// too (a Windows path's), as it is. So nothing in a name can start a line,
// steer a terminal, hide, or turn the text's direction, and two texts that
// show alike are alike: \\ reads as a backslash, \xNN as its byte, and
// any other backslash as itself.
std::string escaped(std::string_view text);

// Returns `token` as a message quotes it: at most kQuotedBytes bytes of it,
// cut where a character starts, then "..." where it was longer.
std::string quoted(std::string_view token);
constexpr size_t kQuotedBytes = 64;

// Returns `diagnostic` as one line, with its line end: FILE:LINE:COLUMN:
// SEVERITY: MESSAGE, FILE: SEVERITY: MESSAGE, or beangen-build: SEVERITY:
// MESSAGE; the file and the message escaped().
std::string formatDiagnostic(const Diagnostic& diagnostic);

// Returns `diagnostics` in `form`: for kHuman each as formatDiagnostic()
// writes it; for kJson each error as one line of a JSON object, its notes
// (those that follow it) in the object, a note that follows no error as an
// object of its own. doc/protocol.md writes the objects down.
std::string formatDiagnostics(const std::vector<Diagnostic>& diagnostics,
                              DiagnosticForm form);

}  // namespace beangen

#endif  // BEANGEN_DIAGNOSTICS_H_
