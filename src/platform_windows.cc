// The platform calls on Windows, through the C runtime's low-level I/O, which
// MSVC and MinGW-w64 both provide. The standard streams stay in the runtime's
// default text mode. Memory comes from malloc: the large-page support of
// Windows needs a privilege that users do not have.
#include <errno.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>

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

void prepareToRead(int, size_t) {}

// A text stream's reads do not count file offsets (CR LF comes in as one
// byte), so there is no offset to move back to.
void giveBack(int, size_t) {}

LargeBlock allocateLarge(size_t size) {
  return LargeBlock{static_cast<char*>(malloc(size)), size};
}

void freeLarge(LargeBlock block) { free(block.data); }

LargeBlock growLarge(LargeBlock block, size_t size, size_t) {
  if (size <= block.size) return block;
  void* grown = realloc(block.data, size);
  if (grown == nullptr) return LargeBlock{};
  return LargeBlock{static_cast<char*>(grown), size};
}

// Memory from malloc stays with the process until it is freed.
void discard(char*, size_t) {}

const char* errorText(int error) {
  static char text[256];
  if (strerror_s(text, sizeof text, error) != 0) return "Unknown error";
  return text;
}

}  // namespace platform
}  // namespace beangen
