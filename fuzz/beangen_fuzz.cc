// libFuzzer target: runs the whole tool in memory on the fuzzer's bytes as
// standard input, whole and cut into small reads through tiny buffers, and
// holds both to the reference run, byte for byte and exit status included.
// It also holds the scanner's whitespace masks to the portable one, and
// beangen-build's checks of a description to beangen's reading of it: a
// class made is beangen's bytes, and a description that beangen refuses is
// refused, with at most the bound of errors.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "class_maker.h"
#include "fake_streams.h"
#include "reference.h"
#include "run.h"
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

// The vector whitespace mask agrees with the portable one on every 64 bytes
// of the input, from every start.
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

  std::string expected;
  int expected_status = beangen::reference::run(input, &expected);

  Result whole = run(input, SIZE_MAX, beangen::BufferSizes());
  CHECK(whole.status == expected_status);
  CHECK(whole.out == expected);
  CHECK(whole.errors.empty());

  // Read in small pieces through tiny buffers, so that every token may be
  // cut between reads and every refill, chunk and flush boundary crossed.
  const size_t tiny = 1 + size % 7;
  const beangen::BufferSizes kTiny{
      beangen::ReaderSizes{tiny, size_t{64} << (size % 2),
                           size_t{8} << (size % 3)},
      8 - tiny};
  Result chunked = run(input, 1 + (size / 7) % 5, kTiny);
  CHECK(chunked.status == expected_status);
  CHECK(chunked.out == expected);
  CHECK(chunked.errors.empty());

  beangen::MadeClass made =
      beangen::makeClass("d.txt", input, beangen::ClassSettings());
  CHECK(made.made == made.diagnostics.empty());
  if (made.made) {
    CHECK(expected_status == 0);
    CHECK(made.text == expected);
  }
  if (expected_status != 0) CHECK(!made.made);
  size_t errors = 0;
  for (const beangen::Diagnostic& diagnostic : made.diagnostics) {
    if (diagnostic.severity == beangen::Diagnostic::Severity::kError) ++errors;
  }
  CHECK(errors <= beangen::kMostErrors);
  return 0;
}
