// Byte sources and sinks at the edges of the tool, and the buffered output
// that the reader and the writer print through.
#ifndef BEANGEN_BYTE_STREAM_H_
#define BEANGEN_BYTE_STREAM_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform.h"

namespace beangen {

// Where input bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads up to `capacity` (at least 1) bytes into `buffer` with one call.
  // Returns the count read, 0 at the end of input, or the error of a failed
  // read; EINTR is returned too, for the caller to retry.
  virtual IoResult read(char* buffer, size_t capacity) = 0;

  // Returns how many bytes the whole input is expected to hold, or 0 when
  // that is not known in advance (a pipe, a terminal).
  virtual size_t sizeHint() const { return 0; }
};

// Where output bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Writes up to `size` (at least 1) bytes of `data` with one call. Returns
  // the count written, which may be short, or the error of a failed write;
  // EINTR is returned too, for the caller to retry.
  virtual IoResult write(const char* data, size_t size) = 0;
};

// Reads a file descriptor.
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  IoResult read(char* buffer, size_t capacity) override {
    return platform::readOnce(fd_, buffer, capacity);
  }
  size_t sizeHint() const override { return platform::bytesLeftInFile(fd_); }

 private:
  int fd_;
};

// Writes to a file descriptor.
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  IoResult write(const char* data, size_t size) override {
    return platform::writeOnce(fd_, data, size);
  }

 private:
  int fd_;
};

// Reads from `in` once, retrying interrupted calls. Returns what the first
// uninterrupted call returned.
IoResult readRetrying(ByteSource& in, char* buffer, size_t capacity);

// Writes all `size` bytes of `data` to `sink`, through short writes and
// interrupted calls. Returns 0, or the errno of the write that failed (EIO
// for a write that moved no byte and gave no reason).
int writeAll(ByteSink& sink, const char* data, size_t size);

// Buffered output over a sink. After the first failed write it drops all
// further output and keeps that write's errno.
class Output {
 public:
  explicit Output(ByteSink& sink) : sink_(sink) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator<<(std::string_view text) {
    if (text.size() <= kCapacity - used_) {
      std::memcpy(buffer_ + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      writeThrough(text);
    }
    return *this;
  }

  Output& operator<<(char c) {
    if (used_ == kCapacity) flush();
    buffer_[used_++] = c;
    return *this;
  }

  // Passes all buffered bytes to the sink. Returns false if any write failed.
  bool flush();

  // Returns the errno of the write that failed, or 0 while none has.
  int error() const { return error_; }

 private:
  static constexpr size_t kCapacity = 128 * 1024;

  void writeThrough(std::string_view text);

  ByteSink& sink_;
  int error_ = 0;
  size_t used_ = 0;
  char buffer_[kCapacity];
};

}  // namespace beangen

#endif  // BEANGEN_BYTE_STREAM_H_
