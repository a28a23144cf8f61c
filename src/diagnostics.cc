#include "diagnostics.h"

#include <errno.h>

#include "file_system.h"
#include "java_names.h"
#include "platform.h"

namespace beangen {
namespace {

// Returns whether `c` must not reach a terminal or an editor as it is: a
// control character (C0, DEL, C1), a line or paragraph separator, one that
// cannot be seen, or one that turns the text's direction, which can make a
// line read as another.
bool isUnsafe(uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) ||
         c == 0xFEFF;
}

// Appends `bytes` to `*line`, each byte of an unsafe character or of no
// character as \xNN.
void appendEscaped(std::string_view bytes, std::string* line) {
  static constexpr char kHex[] = "0123456789abcdef";
  while (!bytes.empty()) {
    std::string_view rest = bytes;
    uint32_t c;
    bool decoded = takeCharacter(&rest, &c);
    size_t size = decoded ? bytes.size() - rest.size() : 1;
    if (decoded && !isUnsafe(c)) {
      line->append(bytes.substr(0, size));
    } else {
      for (unsigned char byte : bytes.substr(0, size)) {
        *line += "\\x";
        *line += kHex[byte >> 4];
        *line += kHex[byte & 15];
      }
    }
    bytes.remove_prefix(size);
  }
}

}  // namespace

Location locationOf(std::string_view bytes, uint64_t offset) {
  Location location{1, 1};
  std::string_view before = bytes.substr(0, offset);
  for (char c : before) {
    if (c == '\n') {
      ++location.line;
      location.column = 1;
    } else {
      ++location.column;
    }
  }
  return location;
}

std::string quoted(std::string_view token) {
  if (token.size() <= kQuotedBytes) return std::string(token);
  size_t cut = kQuotedBytes;
  // Back to the start of a character: a UTF-8 continuation byte is 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return std::string(token.substr(0, cut)) + "...";
}

std::string describeFileError(int error) {
  switch (error) {
    case kIsLink:
      return "a symbolic link is in the way, and beangen-build follows none "
             "in its output folder";
    case kIsSpecial:
      return "not a regular file (a pipe, device or socket)";
    case kTooLarge:
      return "too large";
    default:
      return platform::errorText(error);
  }
}

std::string formatDiagnostic(const Diagnostic& diagnostic) {
  std::string line;
  if (diagnostic.file.empty()) {
    line = "beangen-build";
  } else {
    appendEscaped(diagnostic.file, &line);
  }
  if (diagnostic.at.line != 0) {
    line += ":" + std::to_string(diagnostic.at.line) + ":" +
            std::to_string(diagnostic.at.column);
  }
  line += diagnostic.severity == Diagnostic::Severity::kError ? ": error: "
                                                              : ": note: ";
  appendEscaped(diagnostic.message, &line);
  line += '\n';
  return line;
}

}  // namespace beangen
