/*
 * Moves bytes through file descriptors and memory, and passes buffered text on to a sink. Calls
 * that a signal interrupts are made again; other failures end the transfer and leave an errno.
 * Output keeps its first error and drops later text.
 */
#include "io.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace beangen {

size_t FdSource::read(char* buffer, size_t capacity) {
  if (error_ != 0) return 0;
  for (;;) {
    ssize_t n = ::read(fd_, buffer, capacity);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) {
      error_ = errno;
      return 0;
    }
  }
}

size_t FdSource::sizeHint() const {
  struct stat status;
  if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  off_t rest = lseek(fd_, 0, SEEK_CUR);
  // At offset 40 of a 100-byte file the hint is 60; an offset past the end gives 0.
  if (rest < 0 || rest > status.st_size) return 0;
  return static_cast<size_t>(status.st_size - rest);
}

bool FdSink::write(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

size_t MemorySource::read(char* buffer, size_t capacity) {
  size_t n = std::min({capacity, chunk_, rest_.size()});
  std::memcpy(buffer, rest_.data(), n);
  rest_.remove_prefix(n);
  return n;
}

bool Output::flush() {
  if (error_ == 0 && used_ > 0 && !sink_.write(buffer_, used_)) {
    error_ = errno != 0 ? errno : EIO;
  }
  // Emptied after a failure too, so that operator<< finds room again.
  used_ = 0;
  return error_ == 0;
}

void Output::writeThrough(std::string_view text) {
  flush();
  // flush() has left the buffer empty, so a text shorter than it fits from the start.
  if (text.size() < kCapacity) {
    std::memcpy(buffer_, text.data(), text.size());
    used_ = text.size();
  } else if (error_ == 0 && !sink_.write(text.data(), text.size())) {
    error_ = errno != 0 ? errno : EIO;
  }
}

}  // namespace beangen
