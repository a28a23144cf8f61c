// beangen-build's diagnostics, in the form that editors, IDEs and build
// tools read: FILE:LINE:COLUMN: error: MESSAGE, one line each.
#ifndef BEANGEN_DIAGNOSTICS_H_
#define BEANGEN_DIAGNOSTICS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "byte_stream.h"

namespace beangen {

// Where a diagnostic points: a line and a column in bytes, both from 1.
struct Location {
  uint64_t line = 1;
  uint64_t column = 1;
};

// Finds the location of byte `offset` of the file `path`, and puts up to
// `most` bytes of the file from there in `*text` when it is given. Returns
// 0 or the errno of a failed read.
int locate(const std::string& path, uint64_t offset, Location* location,
           std::string* text = nullptr, size_t most = 0);

// Puts the offset of the first byte of `path` that is not whitespace in
// `*offset`, or the file's size, and the first token, up to `most` bytes,
// in `*token` when it is given. Returns 0 or an errno.
int firstToken(const std::string& path, uint64_t* offset,
               std::string* token = nullptr, size_t most = 0);

// Returns `bytes` as a message shows them between quotes: printable ASCII
// as it is, any other byte as \xNN, and at most kQuotedBytes of them, then
// "...".
std::string quoted(std::string_view bytes);
constexpr size_t kQuotedBytes = 64;

// Prints diagnostics on a sink.
class Diagnostics {
 public:
  explicit Diagnostics(ByteSink& sink) : sink_(sink) {}

  // Prints FILE:LINE:COLUMN: SEVERITY: MESSAGE.
  void at(std::string_view file, Location location, std::string_view severity,
          std::string_view message);

  // Prints FILE: error: MESSAGE, for what has no place in the file.
  void about(std::string_view file, std::string_view message);

  // Prints beangen-build: error: MESSAGE, for what concerns no file.
  void general(std::string_view message);

 private:
  // Prints `line` and a line end.
  void print(const std::string& line);

  ByteSink& sink_;
};

}  // namespace beangen

#endif  // BEANGEN_DIAGNOSTICS_H_
