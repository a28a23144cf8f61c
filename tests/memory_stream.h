// In-memory byte sources and sinks for the tests and the fuzz target, so that
// the reader and the writer run without descriptors, cut at any byte.
#ifndef BEANGEN_TESTS_MEMORY_STREAM_H_
#define BEANGEN_TESTS_MEMORY_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_stream.h"

namespace beangen {

// Serves bytes held in memory, at most `chunk` bytes per read, so that tests
// can cut the input anywhere. Takes bytes given back, as a file does.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, size_t chunk = SIZE_MAX)
      : bytes_(bytes), chunk_(chunk) {}
  IoResult read(char* buffer, size_t capacity) override;
  void giveBack(size_t count) override { position_ -= count; }

  // Returns how many bytes have been read and not given back.
  size_t position() const { return position_; }

 private:
  std::string_view bytes_;
  size_t chunk_;
  size_t position_ = 0;
};

// Collects everything written to it, taking at most `chunk` bytes per write.
class StringSink : public ByteSink {
 public:
  explicit StringSink(size_t chunk = SIZE_MAX) : chunk_(chunk) {}
  IoResult write(const char* data, size_t size) override;

  std::string bytes;

 private:
  size_t chunk_;
};

}  // namespace beangen

#endif  // BEANGEN_TESTS_MEMORY_STREAM_H_
