#include "byte_stream.h"

#include <errno.h>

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

bool Output::flush() {
  if (error_ == 0 && used_ > 0) error_ = writeAll(sink_, buffer_, used_);
  used_ = 0;
  return error_ == 0;
}

void Output::writeThrough(std::string_view text) {
  flush();
  if (text.size() < kCapacity) {
    std::memcpy(buffer_, text.data(), text.size());
    used_ = text.size();
  } else if (error_ == 0) {
    error_ = writeAll(sink_, text.data(), text.size());
  }
}

}  // namespace beangen
