/*
 * Moves bytes in pieces that may be smaller than asked, with error 0 on a short count, so callers
 * must loop. A source with nothing left returns a count of 0 with error 0, unless scripted to
 * fail. EINTR comes with a count of 0 and moves nothing, so the call can be repeated.
 */
#include "fake_streams.h"

#include <errno.h>

#include <algorithm>
#include <cstring>

namespace beangen {

IoResult MemorySource::read(char* buffer, size_t capacity) {
  size_t n = std::min({capacity, chunk_, bytes_.size() - position_});
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return IoResult{n, 0};
}

IoResult ScriptedSource::read(char* buffer, size_t capacity) {
  if (pending_.empty()) {
    if (next_ == chunks_.size()) {
      ++reads_past_;
      return IoResult{0, error_at_end_};
    }
    // pending_ views the chunk in place, so chunks_ must not change while it is being served.
    pending_ = chunks_[next_++];
    if (pending_.empty()) return IoResult{0, EINTR};
  }
  size_t n = std::min(capacity, pending_.size());
  std::memcpy(buffer, pending_.data(), n);
  pending_.remove_prefix(n);
  return IoResult{n, 0};
}

IoResult SpacesThen::read(char* buffer, size_t capacity) {
  if (spaces_ > 0) {
    size_t n = std::min(capacity, spaces_);
    std::memset(buffer, ' ', n);
    spaces_ -= n;
    return IoResult{n, 0};
  }
  return rest_.read(buffer, capacity);
}

IoResult InterruptingSource::read(char* buffer, size_t capacity) {
  // Flips first, so the first read is interrupted and the second returns bytes.
  interrupt_ = !interrupt_;
  if (interrupt_) return IoResult{0, EINTR};
  return in_.read(buffer, capacity);
}

IoResult StringSink::write(const char* data, size_t size) {
  size_t n = std::min(size, chunk_);
  bytes.append(data, n);
  return IoResult{n, 0};
}

IoResult GrudgingSink::write(const char* data, size_t size) {
  interrupt_ = !interrupt_;
  if (interrupt_) return IoResult{0, EINTR};
  return StringSink::write(data, size);
}

IoResult ScriptedSink::write(const char* data, size_t size) {
  IoResult result{size, 0};
  if (calls < script_.size()) result = script_[calls];
  ++calls;
  if (result.error != 0) return IoResult{0, result.error};
  // A scripted count of 5 for a 3-byte write becomes 3, so no byte past `data` is read.
  result.count = std::min(result.count, size);
  bytes.append(data, result.count);
  return result;
}

}  // namespace beangen
