// Byte sources and sinks at the edges of the tool, and the output buffer
// that the reader and the writer print through.
#ifndef BEANGEN_BYTE_STREAM_H_
#define BEANGEN_BYTE_STREAM_H_

#include <errno.h>

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform.h"
#include "slack.h"

namespace beangen {

// Where input bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads up to `capacity` (at least 1) bytes into `buffer` with one call.
  // Returns the count read, 0 at the end of input, or the error of a failed
  // read; EINTR is returned too, for the caller to retry.
  virtual IoResult read(char* buffer, size_t capacity) = 0;

  // Gives back the last `count` bytes read, where the source can, so that
  // whoever reads it next starts with them.
  virtual void giveBack(size_t count) { static_cast<void>(count); }

  // Readies the source for reads of up to `size` bytes.
  virtual void prepare(size_t size) { static_cast<void>(size); }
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
  void giveBack(size_t count) override { platform::giveBack(fd_, count); }
  void prepare(size_t size) override { platform::prepareToRead(fd_, size); }

 private:
  int fd_;
};

// Serves bytes held in memory.
class BytesSource : public ByteSource {
 public:
  explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
  IoResult read(char* buffer, size_t capacity) override {
    size_t n = bytes_.size() < capacity ? bytes_.size() : capacity;
    if (n > 0) std::memcpy(buffer, bytes_.data(), n);
    bytes_.remove_prefix(n);
    return IoResult{n, 0};
  }

 private:
  std::string_view bytes_;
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

// Keeps what is written to it in memory, in one block that grows; a write
// that finds no memory fails with ENOMEM and keeps nothing of it.
class BufferSink : public ByteSink {
 public:
  BufferSink() = default;
  ~BufferSink() override;
  BufferSink(BufferSink&& other) noexcept;
  BufferSink& operator=(BufferSink&& other) noexcept;
  BufferSink(const BufferSink&) = delete;
  BufferSink& operator=(const BufferSink&) = delete;

  IoResult write(const char* data, size_t size) override;

  // Returns the bytes written so far.
  std::string_view bytes() const { return std::string_view(data_, size_); }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Reads from `in` once, retrying interrupted calls. Returns what the first
// uninterrupted call returned.
IoResult readRetrying(ByteSource& in, char* buffer, size_t capacity);

// Copies everything `in` gives, up to its end, to `out`. Returns 0, or the
// errno of the read or write that failed.
int copyAll(ByteSource& in, ByteSink& out);

// Writes all `size` bytes of `data` to `sink`, through short writes and
// interrupted calls. Returns 0, or the errno of the write that failed (EIO
// for a write that moved no byte and gave no reason).
int writeAll(ByteSink& sink, const char* data, size_t size);

// The output buffer: text gathers in one large buffer that goes to the sink
// in large writes. After the first failed write it drops all further output
// and keeps that write's errno.
class Output {
 public:
  // Bytes writable past any space that reserve() gives, for copies that move
  // a fixed number of bytes and keep fewer.
  static constexpr size_t kSlack = slack::kOutputSlack;
  // 256 KiB with the slack: the buffer stays in the processor's cache, and
  // the output goes out in few large writes.
  static constexpr size_t kDefaultCapacity = (256 << 10) - kSlack;

  // A buffer of `capacity` (at least 1) bytes; allocated() tells whether
  // memory for it was there.
  explicit Output(ByteSink& sink, size_t capacity = kDefaultCapacity);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool allocated() const { return buffer_.data() != nullptr; }
  size_t capacity() const { return capacity_; }

  Output& operator<<(std::string_view text) {
    if (text.size() <= capacity_ - used_) {
      std::memcpy(buffer_.data() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      writeInPieces(text);
    }
    return *this;
  }

  Output& operator<<(char c) {
    if (used_ == capacity_) flush();
    buffer_.data()[used_++] = c;
    return *this;
  }

  // Makes space for `size` more bytes, flushing what is buffered if needed.
  // Returns where they go, with kSlack writable bytes past them; or null
  // when `size` is more than the buffer holds.
  char* reserve(size_t size) {
    if (size > capacity_ - used_) {
      if (size > capacity_) return nullptr;
      flush();
    }
    return buffer_.data() + used_;
  }

  // Returns the end of the buffer's capacity; kSlack bytes follow it.
  char* limit() const { return buffer_.data() + capacity_; }

  // Counts the bytes from the last reserve() up to `end` as written.
  void commit(const char* end) {
    used_ = static_cast<size_t>(end - buffer_.data());
  }

  // Passes all buffered bytes to the sink. Returns false if any write failed.
  bool flush();

  // Returns the errno of the write that failed, or 0 while none has.
  int error() const { return error_; }

 private:
  // Appends `text`, which does not fit in the space left, flushing the buffer
  // as often as it fills.
  void writeInPieces(std::string_view text);

  ByteSink& sink_;
  LargeBuffer buffer_;
  size_t capacity_;
  size_t used_ = 0;
  int error_ = 0;
};

}  // namespace beangen

#endif  // BEANGEN_BYTE_STREAM_H_
