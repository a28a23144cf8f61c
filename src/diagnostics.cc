#include "diagnostics.h"

#include <algorithm>

#include "platform.h"
#include "scanner.h"

namespace beangen {
namespace {

// Returns a file name or message as a diagnostic shows it: control bytes as
// \xNN, so that none can begin a line of its own; all else as it is.
std::string withoutControls(std::string_view name) {
  std::string shown;
  for (char c : name) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

int locate(const std::string& path, uint64_t offset, Location* location,
           std::string* text, size_t most) {
  *location = Location();
  uint64_t at = 0;
  if (text != nullptr) text->clear();
  return readFile(path.c_str(), [&](std::string_view piece) {
    for (char c : piece) {
      if (at >= offset) {
        if (text == nullptr || text->size() >= most) return false;
        *text += c;
      } else if (c == '\n') {
        ++location->line;
        location->column = 1;
      } else {
        ++location->column;
      }
      ++at;
    }
    return true;
  });
}

int firstToken(const std::string& path, uint64_t* offset, std::string* token,
               size_t most) {
  *offset = 0;
  if (token != nullptr) token->clear();
  bool in_token = false;
  return readFile(path.c_str(), [&](std::string_view piece) {
    for (char c : piece) {
      if (!in_token && isWhitespace(c)) {
        ++*offset;
        continue;
      }
      in_token = true;
      if (token == nullptr || isWhitespace(c) || token->size() >= most) {
        return false;
      }
      *token += c;
    }
    return true;
  });
}

std::string quoted(std::string_view bytes) {
  std::string shown;
  for (char c : bytes.substr(0, kQuotedBytes)) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      shown += c;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  if (bytes.size() > kQuotedBytes) shown += "...";
  return shown;
}

void Diagnostics::at(std::string_view file, Location location,
                     std::string_view severity, std::string_view message) {
  print(withoutControls(file) + ":" + std::to_string(location.line) + ":" +
        std::to_string(location.column) + ": " + std::string(severity) + ": " +
        std::string(message));
}

void Diagnostics::about(std::string_view file, std::string_view message) {
  print(withoutControls(file) + ": error: " + std::string(message));
}

void Diagnostics::general(std::string_view message) {
  print("beangen-build: error: " + withoutControls(message));
}

void Diagnostics::print(const std::string& line) {
  std::string text = line + "\n";
  writeAll(sink_, text.data(), text.size());
}

}  // namespace beangen
