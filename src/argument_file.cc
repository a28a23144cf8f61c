#include "argument_file.h"

#include "byte_stream.h"

namespace beangen {
namespace {

// Returns whether `c` separates two arguments outside quotes.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\n' || c == '\r';
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Returns the byte that the escape `\c` stands for inside quotes.
char escapedByte(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'f':
      return '\f';
    default:
      return c;
  }
}

}  // namespace

std::string splitArgumentFile(std::string_view bytes,
                              std::vector<std::string>* arguments,
                              Location* at) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  size_t i = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark
                 ? kByteOrderMark.size()
                 : 0;
  const size_t end = bytes.size();
  auto fault = [&](size_t offset, std::string message) {
    *at = locationOf(bytes, offset);
    return message;
  };
  const std::string kUnclosed =
      "this quote is not closed on its line (a line end inside quotes is "
      "written \\n)";
  const std::string kNul = "a NUL byte, which no argument can hold";
  for (;;) {
    // Whitespace, and comments from a '#' that starts an argument to the end
    // of its line.
    while (i < end && (isSpace(bytes[i]) || bytes[i] == '#')) {
      if (bytes[i] == '#') {
        while (i < end && !isLineEnd(bytes[i])) ++i;
      } else {
        ++i;
      }
    }
    if (i == end) return "";
    std::string argument;
    char quote = 0;
    size_t opened = 0;
    for (; i < end; ++i) {
      char c = bytes[i];
      if (c == '\0') return fault(i, kNul);
      if (isLineEnd(c) || (quote == 0 && isSpace(c))) break;
      if ((c == '"' || c == '\'') && (quote == 0 || quote == c)) {
        quote = quote == 0 ? c : 0;
        opened = i;
        continue;
      }
      if (c == '\\' && quote != 0 && i + 1 < end) {
        c = bytes[++i];
        if (isLineEnd(c)) {
          // Goes on after the line end and the next line's indent.
          while (i + 1 < end && isSpace(bytes[i + 1])) ++i;
          continue;
        }
        if (c == '\0') return fault(i, kNul);
        c = escapedByte(c);
      }
      argument += c;
    }
    if (quote != 0) return fault(opened, kUnclosed);
    arguments->push_back(std::move(argument));
  }
}

bool expandArgumentFiles(const std::vector<std::string>& arguments,
                         FileSystem& files, std::vector<std::string>* expanded,
                         std::vector<Diagnostic>* diagnostics) {
  bool names_only = false;
  for (const std::string& argument : arguments) {
    if (names_only || argument.size() < 2 || argument[0] != '@') {
      names_only = names_only || argument == "--";
      expanded->push_back(argument);
      continue;
    }
    if (argument[1] == '@') {
      expanded->push_back(argument.substr(1));
      continue;
    }
    std::string path = argument.substr(1);
    BufferSink bytes;
    FileId id;
    int error = files.readFile(path, kLongestArgumentFile, &bytes, &id);
    if (error != 0) {
      diagnostics->push_back(Diagnostic{
          path, Location(), Diagnostic::Severity::kError,
          error == kTooLarge
              ? "larger than " + std::to_string(kLongestArgumentFile >> 20) +
                    " MiB, the most an argument file may hold"
              : "cannot read the argument file: " + describeFileError(error)});
      return false;
    }
    size_t first = expanded->size();
    Location at;
    std::string problem = splitArgumentFile(bytes.bytes(), expanded, &at);
    if (!problem.empty()) {
      diagnostics->push_back(
          Diagnostic{path, at, Diagnostic::Severity::kError, problem});
      return false;
    }
    for (size_t i = first; i < expanded->size() && !names_only; ++i) {
      names_only = (*expanded)[i] == "--";
    }
  }
  return true;
}

}  // namespace beangen
