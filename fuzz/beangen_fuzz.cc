// libFuzzer target: runs the whole tool in memory on the fuzzer's bytes as
// standard input and checks the result against what the input says it must
// be, token by token.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "class_reader.h"
#include "memory_stream.h"
#include "scanner.h"

namespace {

#define CHECK(condition)                                                    \
  do {                                                                      \
    if (!(condition)) {                                                     \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, \
                   #condition);                                             \
      std::abort();                                                         \
    }                                                                       \
  } while (0)

std::vector<std::string_view> splitTokens(std::string_view input) {
  const std::string_view kWhitespace(" \t\n\v\f\r", 6);
  std::vector<std::string_view> tokens;
  size_t at = input.find_first_not_of(kWhitespace);
  while (at != std::string_view::npos) {
    size_t end = input.find_first_of(kWhitespace, at);
    if (end == std::string_view::npos) end = input.size();
    tokens.push_back(input.substr(at, end - at));
    at = input.find_first_not_of(kWhitespace, end);
  }
  return tokens;
}

bool isFieldType(std::string_view token) {
  return token == "int" || token == "String" || token == "TextField" ||
         token == "StringItem";
}

struct Result {
  int status;
  std::string out;
  std::string errors;
};

Result run(std::string_view input, size_t chunk,
           const beangen::BufferSizes& sizes) {
  beangen::MemorySource in(input, chunk);
  beangen::StringSink sink;
  beangen::StringSink errors;
  int status = beangen::runBeangen(in, sink, errors, sizes);
  return Result{status, sink.bytes, errors.bytes};
}

// The scalar and the vector whitespace masks agree on every 64 bytes of the
// input, from every start.
void checkMasks(std::string_view input) {
  std::string padded(input);
  padded.append(64, '\0');
  for (size_t at = 0; at < input.size(); ++at) {
    CHECK(beangen::whitespaceMaskScalar(padded.data() + at) ==
          beangen::whitespaceMaskVector(padded.data() + at));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  checkMasks(input);
  Result result = run(input, SIZE_MAX, beangen::BufferSizes());
  CHECK(result.errors.empty());

  // Read in small pieces through tiny buffers, so that every token may be
  // cut between reads and every refill, chunk and flush boundary crossed:
  // the same result.
  const size_t tiny = 1 + size % 7;
  const beangen::BufferSizes kTiny{tiny, 8 - tiny, size_t{64} << (size % 2),
                                   size_t{8} << (size % 3)};
  Result chunked = run(input, 1 + (size / 7) % 5, kTiny);
  CHECK(chunked.status == result.status);
  CHECK(chunked.out == result.out);
  CHECK(chunked.errors.empty());

  std::vector<std::string_view> tokens = splitTokens(input);
  if (tokens.empty()) {
    CHECK(result.status == 1 && result.out == "Error. Usage: ");
    return 0;
  }
  size_t pairs = 0;
  for (size_t i = 1; i < tokens.size(); i += 2) {
    if (!isFieldType(tokens[i])) {
      CHECK(result.status == 1);
      CHECK(result.out ==
            "Invalid type: " + std::string(tokens[i]) + "\nError. Usage: ");
      return 0;
    }
    if (i + 1 == tokens.size()) {
      CHECK(result.status == 1 && result.out == "Error. Usage: ");
      return 0;
    }
    ++pairs;
  }
  if (pairs == 0) {
    CHECK(result.status == 1 && result.out.empty());
    return 0;
  }

  CHECK(result.status == 0);
  std::string head = "public class " + std::string(tokens[0]) + " {\n";
  for (size_t i = 1; i < tokens.size(); i += 2) {
    head += "\tprivate " + std::string(tokens[i]) + " " +
            std::string(tokens[i + 1]) + ";\n";
  }
  head += "\n";
  const std::string& out = result.out;
  CHECK(out.compare(0, head.size(), head) == 0);
  CHECK(out.size() >= head.size() + 2);
  CHECK(out.compare(out.size() - 2, 2, "\n}") == 0);
  // Header, declarations, blank, setters, blank, getters, brace: no token
  // holds a line end, so the line count is exact.
  size_t line_ends = 0;
  for (char c : out) line_ends += c == '\n';
  CHECK(line_ends == 2 * pairs + 4);
  return 0;
}
