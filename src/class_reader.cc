#include "class_reader.h"

#include <limits>
#include <new>
#include <string>

#include "class_writer.h"
#include "field_types.h"

namespace beangen {
namespace {

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool isWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Splits the input into whitespace-separated tokens while reading it into the
// description's buffer, so that each token is taken as soon as its last byte
// has arrived.
class Tokenizer {
 public:
  Tokenizer(ByteSource& in, InputBytes& bytes) : in_(in), bytes_(bytes) {
    // A whole file at once, with room to see its end: no growing, no copy.
    size_t expected = in_.sizeHint();
    if (expected > 0) bytes_.reserveExtra(expected + 1);
  }

  // Takes the next token. Returns false at the end of input, when only
  // whitespace is left, and on a read error.
  bool next(TextSpan* token) {
    while (!skip(isWhitespace)) {
      if (!fill()) return false;
    }
    size_t start = position_;
    while (!skip([](char c) { return !isWhitespace(c); })) {
      if (!fill()) {
        if (error_ != 0) return false;
        break;
      }
    }
    *token = TextSpan{start, position_ - start};
    return true;
  }

  // Returns the errno of the read that failed, or 0 while none has.
  int error() const { return error_; }

 private:
  static constexpr size_t kReadSize = 256 * 1024;

  // Moves past the bytes that `in_run` accepts. Returns true if it stopped at
  // a byte that it does not accept, false if it ran out of bytes.
  template <typename Predicate>
  bool skip(Predicate in_run) {
    const char* data = bytes_.data();
    size_t size = bytes_.size();
    size_t i = position_;
    while (i < size && in_run(data[i])) ++i;
    position_ = i;
    return i < size;
  }

  // Reads more input. Returns false at the end of input or on a read error.
  // Once the source has said so, it is not asked again: a terminal would
  // wait for a second end-of-file key.
  bool fill() {
    if (ended_) return false;
    if (bytes_.size() == bytes_.capacity()) bytes_.reserveExtra(kReadSize);
    size_t room = bytes_.capacity() - bytes_.size();
    IoResult read = readRetrying(in_, bytes_.data() + bytes_.size(),
                                 room < kReadSize ? room : kReadSize);
    bytes_.grow(read.count);
    error_ = read.error;
    ended_ = read.count == 0;
    return !ended_;
  }

  ByteSource& in_;
  InputBytes& bytes_;
  size_t position_ = 0;
  bool ended_ = false;
  int error_ = 0;
};

}  // namespace

ClassDescription usageError(Output& out) {
  out << "Error. Usage: ";
  return ClassDescription();
}

ClassDescription readClassDescription(ByteSource& in, Output& out,
                                      int* read_error) {
  ClassDescription description;
  Tokenizer tokens(in, description.input);
  // On a failed read, nothing is printed and nothing is kept.
  auto failed = [&tokens, read_error]() {
    *read_error = tokens.error();
    return *read_error != 0;
  };
  TextSpan token;
  if (!tokens.next(&token)) {
    return failed() ? ClassDescription() : usageError(out);
  }
  description.className = token;
  while (tokens.next(&token)) {
    std::optional<FieldType> type =
        checkFieldType(description.text(token), out);
    if (!type) return usageError(out);
    description.fieldTypes.push_back(*type);
    if (!tokens.next(&token)) {
      return failed() ? ClassDescription() : usageError(out);
    }
    description.fieldNames.push_back(token);
    if (description.fieldCount == std::numeric_limits<int32_t>::max()) {
      throw std::bad_alloc();  // More fields than the record can count.
    }
    ++description.fieldCount;
  }
  if (failed()) return ClassDescription();
  return description;
}

namespace {

// Reports a failed read or write, with the system's reason, on `errors`.
void report(ByteSink& errors, const char* what, int error) {
  std::string line = std::string("beangen: ") + what + ": " +
                     platform::errorText(error) + "\n";
  writeAll(errors, line.data(), line.size());
}

}  // namespace

int runBeangen(ByteSource& in, Output& out, ByteSink& errors) {
  bool written = false;
  try {
    int read_error = 0;
    ClassDescription description = readClassDescription(in, out, &read_error);
    if (read_error != 0) {
      report(errors, "read error", read_error);
      return 1;
    }
    if (description.fieldCount > 0) {
      writeClassSource(description, out);
      written = true;
    }
  } catch (const std::bad_alloc&) {
    static constexpr char kMessage[] = "beangen: out of memory\n";
    writeAll(errors, kMessage, sizeof kMessage - 1);
    return 1;
  }
  if (!out.flush()) {
    report(errors, "write error", out.error());
    return 1;
  }
  return written ? 0 : 1;
}

}  // namespace beangen
