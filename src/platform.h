// The calls into the operating system, one file per platform family
// (platform_posix.cc, platform_windows.cc); the rest of the tool is portable.
#ifndef BEANGEN_PLATFORM_H_
#define BEANGEN_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// Reads up to `capacity` bytes from `fd` with one call, waiting first where
// a non-blocking descriptor has nothing yet. Returns the count read (0 at the
// end of input) or the call's error, EINTR included.
IoResult readOnce(int fd, char* buffer, size_t capacity);

// Writes up to `size` bytes to `fd` with one call, waiting first where a
// non-blocking descriptor has no space yet. Returns the count written, which
// may be short, or the call's error, EINTR included.
IoResult writeOnce(int fd, const char* data, size_t size);

// Readies `fd` for reading through a large buffer: a pipe is asked to hold
// `size` bytes, where the system allows, so that its writer and reader take
// turns less often. Does nothing to other files.
void prepareToRead(int fd, size_t size);

// Moves the offset of `fd` back by `count` bytes when it is a file whose
// offset counts the bytes read, so that the next reader of a shared file
// starts there; does nothing otherwise (a pipe, a Windows text stream).
void giveBack(int fd, size_t count);

// Memory for a large buffer: at least the size asked for, from the start of
// `data`.
struct LargeBlock {
  char* data = nullptr;
  size_t size = 0;
};

// The size from which a buffer is worth a huge page of its own: 2 MiB.
constexpr size_t kHugePage = size_t{2} << 20;

// Returns a block of at least `size` bytes, or one with null data when
// memory is exhausted. From kHugePage up, on Linux, it is aligned to a huge
// page and asked to be backed by huge pages: one page fault per 2 MiB
// instead of one per 4 KiB. Elsewhere it is a plain allocation.
LargeBlock allocateLarge(size_t size);

// Releases a block from allocateLarge; a block with null data is ignored.
void freeLarge(LargeBlock block);

// Returns `block` grown to at least `size` bytes, its first `keep` bytes as
// they were, maybe at another address; the old block is then gone. On Linux
// a large block grows by moving its pages, never its bytes. Returns a block
// with null data, and leaves `block` as it was, when memory is exhausted.
LargeBlock growLarge(LargeBlock block, size_t size, size_t keep);

// Gives the system back the memory behind the whole pages within the `size`
// bytes from `data`, in a block from allocateLarge, which will not be read
// again before it is written. Where the system cannot, does nothing.
void discard(char* data, size_t size);

// Returns the C runtime's text for an errno value ("Bad file descriptor"),
// which stays valid until the next call.
const char* errorText(int error);

// Files and folders, for beangen-build. Paths are UTF-8 and may use '/' on
// every platform; each call returns 0 or an errno value. (The calls take C
// strings, so that beangen, which links this file too, links no string
// code of the C++ library.)

// Readies the process to write files: a write past the file size limit
// (ulimit -f) then fails with EFBIG instead of killing the process.
void prepareToWriteFiles();

// Opens an existing file for reading, as bytes.
int openToRead(const char* path, int* fd);

// Creates a new file for writing, as bytes; EEXIST where one is there.
int createNew(const char* path, int* fd);

// Closes `fd`, with the error of a write that failed late.
int closeFile(int fd);

// Puts the size of the regular file `fd` in `*size`; EISDIR or EINVAL for a
// folder or another kind of file.
int fileSize(int fd, uint64_t* size);

// Moves `from` to `to` in one step, replacing a file at `to`.
int replaceFile(const char* from, const char* to);

// Removes the file `path`; ENOENT where there is none.
int removeFile(const char* path);

// Makes the folder `path` and any of its parents that are not there.
int makeFolders(const char* path);

// Opens `path`, made if need be, and takes an exclusive lock on it, waiting
// for another process's. The lock holds until the process ends.
int lockFile(const char* path);

// Receives names one at a time: a folder's entries, the program's
// arguments.
class NameList {
 public:
  virtual ~NameList() = default;
  // Takes `name`; `folder` tells whether it names a folder (a symbolic link
  // to a folder does not).
  virtual void add(std::string_view name, bool folder) = 0;
};

// Gives `entries` the entries of the folder `path`, in no order, without
// "." and "..".
int listFolder(const char* path, NameList& entries);

// Gives `into` the program's arguments after its name, as UTF-8.
void arguments(int argc, char** argv, NameList& into);

}  // namespace platform

// A block from allocateLarge, released with its owner.
class LargeBuffer {
 public:
  explicit LargeBuffer(size_t size) : block_(platform::allocateLarge(size)) {}
  ~LargeBuffer() { platform::freeLarge(block_); }
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  // Returns the block's memory, or null when there was none to give.
  char* data() const { return block_.data; }

 private:
  platform::LargeBlock block_;
};

}  // namespace beangen

#endif  // BEANGEN_PLATFORM_H_
