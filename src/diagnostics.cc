#include "diagnostics.h"

#include <algorithm>
#include <numeric>

#include "java_names.h"

namespace beangen {

Location locationOf(std::string_view bytes, uint64_t offset, uint64_t size) {
  return locationsOf(bytes, std::vector<Span>{Span{offset, size}})[0];
}

std::vector<Location> locationsOf(std::string_view bytes,
                                  const std::vector<Span>& spans) {
  // Each span's start, then its end, as points to stop at: point 2i is the
  // start of span i, 2i + 1 its end.
  std::vector<uint64_t> points;
  points.reserve(2 * spans.size());
  for (const Span& span : spans) {
    points.push_back(std::min<uint64_t>(span.offset, bytes.size()));
    points.push_back(std::min<uint64_t>(span.offset + span.size, bytes.size()));
  }
  std::vector<size_t> order(points.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return points[a] < points[b]; });
  std::vector<Location> locations(spans.size());
  // One walk through the bytes, stopping at each point in turn. A byte-order
  // mark at the start takes no column, as editors show it.
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  Location at{1, 1, 0};
  uint64_t position = 0;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    position = kByteOrderMark.size();
  }
  for (size_t i : order) {
    while (position < points[i]) {
      char byte = bytes[position];
      if (byte == '\n' || byte == '\r') {
        // CR LF is one line end.
        bool pair = byte == '\r' && position + 1 < bytes.size() &&
                    bytes[position + 1] == '\n';
        position += pair ? 2 : 1;
        ++at.line;
        at.column = 1;
        continue;
      }
      std::string_view rest = bytes.substr(position);
      uint32_t c;
      position +=
          takeCharacter(&rest, &c) ? bytes.size() - position - rest.size() : 1;
      ++at.column;
    }
    Location& location = locations[i / 2];
    if (i % 2 == 0) {
      location.line = at.line;
      location.column = at.column;
    } else {
      // A span's end on its start's line (a token holds no line end).
      location.endColumn = at.line == location.line ? at.column : 0;
    }
  }
  return locations;
}

std::vector<Location> locationsOf(std::string_view bytes,
                                  const std::vector<uint64_t>& offsets) {
  std::vector<Span> spans;
  spans.reserve(offsets.size());
  for (uint64_t offset : offsets) spans.push_back(Span{offset, 0});
  return locationsOf(bytes, spans);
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

namespace {

// Returns `text` as a JSON string: escaped() as the human form shows it,
// then quoted, with its quotes and backslashes escaped for JSON.
std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (char c : escaped(text)) {
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + "\"";
}

// Returns the members of `diagnostic` that every object has: its file, its
// place where it has one, its severity and its message; after "{".
std::string jsonMembers(const Diagnostic& diagnostic) {
  std::string json = "\"file\":";
  json += diagnostic.file.empty() ? "null" : jsonString(diagnostic.file);
  const Location& at = diagnostic.at;
  if (at.line != 0) {
    json += ",\"line\":" + std::to_string(at.line) +
            ",\"column\":" + std::to_string(at.column) + ",\"endColumn\":" +
            std::to_string(std::max(at.column, at.endColumn));
  }
  json += diagnostic.severity == Diagnostic::Severity::kError
              ? ",\"severity\":\"error\""
              : ",\"severity\":\"note\"";
  return json + ",\"message\":" + jsonString(diagnostic.message);
}

}  // namespace

std::string formatDiagnostics(const std::vector<Diagnostic>& diagnostics,
                              DiagnosticForm form) {
  std::string text;
  if (form == DiagnosticForm::kHuman) {
    for (const Diagnostic& diagnostic : diagnostics) {
      text += formatDiagnostic(diagnostic);
    }
    return text;
  }
  for (size_t i = 0; i < diagnostics.size();) {
    const Diagnostic& first = diagnostics[i++];
    text += "{" + jsonMembers(first);
    if (first.severity == Diagnostic::Severity::kError) {
      text += ",\"notes\":[";
      for (std::string_view comma = "";
           i < diagnostics.size() &&
           diagnostics[i].severity == Diagnostic::Severity::kNote;
           ++i, comma = ",") {
        text += std::string(comma) + "{" + jsonMembers(diagnostics[i]) + "}";
      }
      text += "]";
    }
    text += "}\n";
  }
  return text;
}

}  // namespace beangen
