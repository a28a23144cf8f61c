// The calls into the operating system, one file per platform family
// (platform_posix.cc, platform_windows.cc); the rest of the tool is portable.
#ifndef BEANGEN_PLATFORM_H_
#define BEANGEN_PLATFORM_H_

#include <cstddef>
#include <string>

namespace beangen {

// The outcome of one read or write: how many bytes moved, or why none did.
struct IoResult {
  size_t count = 0;
  int error = 0;  // an errno value; 0 when the call succeeded
};

namespace platform {

// The descriptors of the standard streams, the same on every platform. On
// Windows they are the C runtime's text-mode streams, which turn CR LF into
// LF and end the input at Ctrl-Z on the way in, and LF into CR LF on the way
// out.
constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// Reads up to `capacity` bytes from `fd` with one call. Returns the count
// read (0 at the end of input) or the call's error, EINTR included.
IoResult readOnce(int fd, char* buffer, size_t capacity);

// Writes up to `size` bytes to `fd` with one call. Returns the count written,
// which may be short, or the call's error, EINTR included.
IoResult writeOnce(int fd, const char* data, size_t size);

// Returns how many bytes are left to read in `fd` when it is a regular file,
// or 0 when that is not known (a pipe, a terminal, a failed call).
size_t bytesLeftInFile(int fd);

// Returns the C runtime's text for an errno value ("Bad file descriptor").
std::string errorText(int error);

}  // namespace platform
}  // namespace beangen

#endif  // BEANGEN_PLATFORM_H_
