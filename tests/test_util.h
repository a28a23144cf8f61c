// Helpers shared by the unit tests: in-memory input and output.
#ifndef BEANGEN_TESTS_TEST_UTIL_H_
#define BEANGEN_TESTS_TEST_UTIL_H_

#include <string>
#include <string_view>

#include "class_description.h"
#include "class_reader.h"
#include "memory_stream.h"

namespace beangen {

// Returns what printing `value` on an Output writes.
template <typename T>
std::string printed(const T& value) {
  StringSink sink;
  Output out(sink);
  out << value;
  out.flush();
  return sink.bytes;
}

// Reads a description from `input`, served `chunk` bytes at a time, and
// stores what the reader printed in `*printed_text` when given.
inline ClassDescription describe(std::string_view input,
                                 std::string* printed_text = nullptr,
                                 size_t chunk = SIZE_MAX) {
  MemorySource in(input, chunk);
  StringSink sink;
  Output out(sink);
  int read_error = 0;
  ClassDescription description = readClassDescription(in, out, &read_error);
  out.flush();
  if (printed_text != nullptr) *printed_text = sink.bytes;
  return description;
}

// The result of a whole run in memory.
struct RunResult {
  int status;
  std::string out;
  std::string errors;
};

inline RunResult runOn(ByteSource& in, ByteSink& sink) {
  StringSink errors;
  Output out(sink);
  int status = runBeangen(in, out, errors);
  return RunResult{status, "", errors.bytes};
}

inline RunResult runOn(std::string_view input, size_t chunk = SIZE_MAX) {
  MemorySource in(input, chunk);
  StringSink sink;
  RunResult run = runOn(in, sink);
  run.out = sink.bytes;
  return run;
}

}  // namespace beangen

#endif  // BEANGEN_TESTS_TEST_UTIL_H_
