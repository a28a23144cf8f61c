// Byte sources and sinks for the tests and the fuzz target: in memory, cut at
// any byte, scripted to fail or be interrupted. The fakes only record what
// happened to them; the tests assert on it.
#ifndef BEANGEN_TESTS_FAKE_STREAMS_H_
#define BEANGEN_TESTS_FAKE_STREAMS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Serves its chunks in order, then ends the input, or fails with `error`.
// An empty chunk stands for a read interrupted by a signal (EINTR).
class ScriptedSource : public ByteSource {
 public:
  ScriptedSource(std::vector<std::string> chunks, int error_at_end)
      : chunks_(std::move(chunks)), error_at_end_(error_at_end) {}
  IoResult read(char* buffer, size_t capacity) override;

  // Reads after the last chunk: the first says the end or the error.
  int readsPastTheScript() const { return reads_past_; }

 private:
  std::vector<std::string> chunks_;
  size_t next_ = 0;
  std::string_view pending_;
  int error_at_end_;
  int reads_past_ = 0;
};

// Serves `count` spaces, then `rest`, without holding the spaces.
class SpacesThen : public ByteSource {
 public:
  SpacesThen(size_t count, std::string_view rest)
      : spaces_(count), rest_(rest) {}
  IoResult read(char* buffer, size_t capacity) override;

 private:
  size_t spaces_;
  MemorySource rest_;
};

// Fails with EINTR before every read that returns bytes, which come at most
// two at a time.
class InterruptingSource : public ByteSource {
 public:
  explicit InterruptingSource(std::string_view bytes) : in_(bytes, 2) {}
  IoResult read(char* buffer, size_t capacity) override;

 private:
  MemorySource in_;
  bool interrupt_ = false;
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

// A sink that takes at most 3 bytes per write and is interrupted (EINTR)
// before every other write.
class GrudgingSink : public StringSink {
 public:
  GrudgingSink() : StringSink(3) {}
  IoResult write(const char* data, size_t size) override;

 private:
  bool interrupt_ = false;
};

// A sink that fails every write with `error`.
class FailingSink : public ByteSink {
 public:
  explicit FailingSink(int error) : error_(error) {}
  IoResult write(const char*, size_t) override { return IoResult{0, error_}; }

 private:
  int error_;
};

// Answers each write with the next scripted result: a count to take (0 for
// a write that moves nothing) or an error. After the script it takes all.
class ScriptedSink : public ByteSink {
 public:
  explicit ScriptedSink(std::vector<IoResult> script)
      : script_(std::move(script)) {}
  IoResult write(const char* data, size_t size) override;

  std::string bytes;
  size_t calls = 0;

 private:
  std::vector<IoResult> script_;
};

}  // namespace beangen

#endif  // BEANGEN_TESTS_FAKE_STREAMS_H_
