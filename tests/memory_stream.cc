/*
 * Serves and collects bytes in memory, moving at most chunk_ bytes a call, so callers must loop
 * until a read returns 0.
 */
#include "memory_stream.h"

#include <algorithm>
#include <cstring>

namespace beangen {

IoResult MemorySource::read(char* buffer, size_t capacity) {
  size_t n = std::min({capacity, chunk_, bytes_.size() - position_});
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return IoResult{n, 0};
}

IoResult StringSink::write(const char* data, size_t size) {
  size_t n = std::min(size, chunk_);
  bytes.append(data, n);
  return IoResult{n, 0};
}

}  // namespace beangen
