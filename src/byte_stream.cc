#include "byte_stream.h"

#include <errno.h>

#include <algorithm>

namespace beangen {

IoResult readRetrying(ByteSource& in, char* buffer, size_t capacity) {
  for (;;) {
    IoResult result = in.read(buffer, capacity);
    if (result.error != EINTR) return result;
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

Output::Output(ByteSink& sink, size_t capacity)
    : sink_(sink),
      buffer_(capacity + kSlack),
      capacity_(buffer_.data() != nullptr ? capacity : 0) {}

bool Output::flush() {
  if (error_ == 0 && used_ > 0) error_ = writeAll(sink_, buffer_.data(), used_);
  used_ = 0;
  return error_ == 0;
}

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
