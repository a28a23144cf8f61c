// The platform calls on Linux, macOS and other POSIX systems.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform.h"

namespace beangen {
namespace platform {

IoResult readOnce(int fd, char* buffer, size_t capacity) {
  ssize_t n = ::read(fd, buffer, capacity);
  if (n < 0) return IoResult{0, errno};
  return IoResult{static_cast<size_t>(n), 0};
}

IoResult writeOnce(int fd, const char* data, size_t size) {
  ssize_t n = ::write(fd, data, size);
  if (n < 0) return IoResult{0, errno};
  return IoResult{static_cast<size_t>(n), 0};
}

size_t bytesLeftInFile(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0 || at > status.st_size) return 0;
  return static_cast<size_t>(status.st_size - at);
}

std::string errorText(int error) { return std::strerror(error); }

}  // namespace platform
}  // namespace beangen
