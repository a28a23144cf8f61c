/*
 * Moves bytes through sources and sinks whose single calls may be interrupted or fall short, and
 * gathers output in memory on the way. The loops here absorb EINTR and short writes, so their
 * callers see only full success or a final errno. Output drains its buffer through writeAll, and
 * BufferSink is a sink that takes each write whole or not at all.
 */
#include "byte_stream.h"

#include <errno.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace beangen {

IoResult readRetrying(ByteSource& in, char* buffer, size_t capacity) {
  for (;;) {
    IoResult result = in.read(buffer, capacity);
    if (result.error != EINTR) return result;
  }
}

// Each chunk is written out before the next read, so after an error `out` keeps what was already
// copied.
int copyAll(ByteSource& in, ByteSink& out) {
  char buffer[64 << 10];
  for (;;) {
    IoResult read = readRetrying(in, buffer, sizeof buffer);
    if (read.error != 0) return read.error;
    if (read.count == 0) return 0;
    if (int error = writeAll(out, buffer, read.count)) return error;
  }
}

int writeAll(ByteSink& sink, const char* data, size_t size) {
  while (size > 0) {
    IoResult result = sink.write(data, size);
    if (result.error == EINTR) continue;
    if (result.error != 0) return result.error;
    // A write that moves nothing would move nothing again: never loop on it.
    if (result.count == 0) return EIO;
    data += result.count;
    size -= result.count;
  }
  return 0;
}

BufferSink::~BufferSink() { std::free(data_); }

BufferSink::BufferSink(BufferSink&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

BufferSink& BufferSink::operator=(BufferSink&& other) noexcept {
  // Moving onto itself would free the block and then keep pointing at it.
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

IoResult BufferSink::write(const char* data, size_t size) {
  // size_ never exceeds capacity_, so this subtraction cannot wrap.
  if (size > capacity_ - size_) {
    // Doubled, so that each byte moves a bounded number of times.
    size_t needed = size_ + size;
    if (needed < size_) return IoResult{0, ENOMEM};
    // From empty, a write of 10 bytes allocates 10; one more byte needs 11 and gets 20.
    size_t capacity =
        std::max(needed, capacity_ <= SIZE_MAX / 2 ? 2 * capacity_ : SIZE_MAX);
    // A failed realloc leaves the old block valid, so data_ changes only on success.
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) return IoResult{0, ENOMEM};
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
  }
  std::memcpy(data_ + size_, data, size);
  size_ += size;
  return IoResult{size, 0};
}

Output::Output(ByteSink& sink, size_t capacity)
    : sink_(sink),
      buffer_(capacity + kSlack),
      capacity_(buffer_.data() != nullptr ? capacity : 0) {}

bool Output::flush() {
  if (error_ == 0 && used_ > 0) error_ = writeAll(sink_, buffer_.data(), used_);
  // Emptied even after a failure, which drops the bytes and makes room for writers that go on.
  used_ = 0;
  return error_ == 0;
}

// With capacity 10 and 7 bytes used, a text of 15 goes in as 3, 10 and 2, with a flush after each
// of the first two.
void Output::writeInPieces(std::string_view text) {
  for (;;) {
    size_t piece = std::min(text.size(), capacity_ - used_);
    std::memcpy(buffer_.data() + used_, text.data(), piece);
    used_ += piece;
    text.remove_prefix(piece);
    if (text.empty()) return;
    flush();
  }
}

}  // namespace beangen
