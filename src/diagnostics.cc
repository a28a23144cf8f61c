#include "diagnostics.h"

#include <algorithm>
#include <numeric>

#include "java_names.h"

namespace beangen {

Location locationOf(std::string_view bytes, uint64_t offset) {
  return locationsOf(bytes, {offset})[0];
}

std::vector<Location> locationsOf(std::string_view bytes,
                                  const std::vector<uint64_t>& offsets) {
  std::vector<size_t> order(offsets.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return offsets[a] < offsets[b]; });
  std::vector<Location> locations(offsets.size());
  // One walk through the bytes, stopping at each offset in turn.
  Location at{1, 1};
  std::string_view rest = bytes;
  for (size_t i : order) {
    uint64_t until = std::min<uint64_t>(offsets[i], bytes.size());
    while (bytes.size() - rest.size() < until) {
      if (rest[0] == '\n') {
        ++at.line;
        at.column = 1;
        rest.remove_prefix(1);
        continue;
      }
      uint32_t c;
      if (!takeCharacter(&rest, &c)) rest.remove_prefix(1);
      ++at.column;
    }
    locations[i] = at;
  }
  return locations;
}

std::string escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    std::string_view rest = text;
    uint32_t c;
    bool decoded = takeCharacter(&rest, &c);
    size_t size = decoded ? text.size() - rest.size() : 1;
    if (decoded && c == '\\') {
      // Doubled where it would read as an escape: so a Windows path shows
      // as it is, and every text shows apart from every other.
      bool escape_like = text.size() > 1 && (text[1] == 'x' || text[1] == '\\');
      shown += escape_like ? "\\\\" : "\\";
    } else if (decoded && !isInvisible(c)) {
      shown.append(text.substr(0, size));
    } else {
      for (unsigned char byte : text.substr(0, size)) {
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 15];
      }
    }
    text.remove_prefix(size);
  }
  return shown;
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

std::string formatDiagnostic(const Diagnostic& diagnostic) {
  std::string line;
  if (diagnostic.file.empty()) {
    line = "beangen-build";
  } else {
    line = escaped(diagnostic.file);
  }
  if (diagnostic.at.line != 0) {
    line += ":" + std::to_string(diagnostic.at.line) + ":" +
            std::to_string(diagnostic.at.column);
  }
  line += diagnostic.severity == Diagnostic::Severity::kError ? ": error: "
                                                              : ": note: ";
  line += escaped(diagnostic.message);
  line += '\n';
  return line;
}

}  // namespace beangen
