// The platform calls on Windows, through the C runtime's low-level I/O, which
// MSVC and MinGW-w64 both provide. The standard streams stay in the runtime's
// default text mode.
#include <errno.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform.h"

namespace beangen {
namespace platform {
namespace {

// _read and _write count in unsigned int; larger requests go in pieces.
constexpr size_t kMaxChunk = size_t{1} << 30;

unsigned int chunk(size_t size) {
  return static_cast<unsigned int>(size < kMaxChunk ? size : kMaxChunk);
}

}  // namespace

IoResult readOnce(int fd, char* buffer, size_t capacity) {
  int n = _read(fd, buffer, chunk(capacity));
  if (n < 0) return IoResult{0, errno};
  return IoResult{static_cast<size_t>(n), 0};
}

IoResult writeOnce(int fd, const char* data, size_t size) {
  int n = _write(fd, data, chunk(size));
  if (n < 0) return IoResult{0, errno};
  return IoResult{static_cast<size_t>(n), 0};
}

size_t bytesLeftInFile(int fd) {
  struct _stat64 status;
  if (_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
    return 0;
  }
  __int64 at = _lseeki64(fd, 0, SEEK_CUR);
  if (at < 0 || at > status.st_size) return 0;
  return static_cast<size_t>(status.st_size - at);
}

std::string errorText(int error) {
  char text[256];
  if (strerror_s(text, sizeof text, error) != 0) return "Unknown error";
  return text;
}

}  // namespace platform
}  // namespace beangen
