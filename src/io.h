// Byte sources and sinks at the edges of the tool, and the buffered output
// that the reader and the writer print through.
#ifndef BEANGEN_IO_H_
#define BEANGEN_IO_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace beangen {

// Where input bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads up to `capacity` bytes into `buffer`. Returns how many were read:
  // 0 at the end of input, and also on a read error, which error() then gives.
  virtual size_t read(char* buffer, size_t capacity) = 0;

  // Returns the errno of the read that failed, or 0 while none has.
  virtual int error() const = 0;

  // Returns how many bytes the whole input is expected to hold, or 0 when
  // that is not known in advance (a pipe, a terminal).
  virtual size_t sizeHint() const { return 0; }
};

// Where output bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Writes all `size` bytes. Returns false with errno set if that failed.
  virtual bool write(const char* data, size_t size) = 0;
};

// Reads a file descriptor.
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  size_t read(char* buffer, size_t capacity) override;
  int error() const override { return error_; }
  size_t sizeHint() const override;

 private:
  int fd_;
  int error_ = 0;
};

// Writes to a file descriptor.
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool write(const char* data, size_t size) override;

 private:
  int fd_;
};

// Serves bytes held in memory, at most `chunk` bytes per read, so that tests
// can cut the input anywhere.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, size_t chunk = SIZE_MAX)
      : rest_(bytes), chunk_(chunk) {}
  size_t read(char* buffer, size_t capacity) override;
  int error() const override { return 0; }

 private:
  std::string_view rest_;
  size_t chunk_;
};

// Collects everything written to it.
class StringSink : public ByteSink {
 public:
  bool write(const char* data, size_t size) override {
    bytes.append(data, size);
    return true;
  }
  std::string bytes;
};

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

#endif  // BEANGEN_IO_H_
