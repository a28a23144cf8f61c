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
// every platform; each call returns 0, an errno value or a FileError. (The
// calls take C strings, so that beangen, which links this file too, links no
// string code of the C++ library.)

// The errors beyond errno values: the one list of them. A folder where a file
// should be is EISDIR.
enum FileError : int {
  kIsLink = -1,     // a symbolic link (on Windows, any reparse point), which
                    // is never followed in the output folder
  kIsSpecial = -2,  // a pipe, device or socket, never opened
  kTooLarge = -3,   // a file larger than its reader takes
  kMoved = -4,      // an open folder moved or replaced while open, where
                    // the system lets that happen
};

// What the system tells of an open file: its size, and what tells it apart
// from every other file whatever path reaches it.
struct FileInfo {
  uint64_t size = 0;
  uint64_t device = 0;
  uint64_t index = 0;
};

// Readies the process to write files: a write past the file size limit
// (ulimit -f) then fails with EFBIG instead of killing the process, and a
// standard stream that is closed is opened on the null device, so that no
// file the process opens takes its place (and its output). Returns the
// streams that were closed, as the bits 1 << descriptor.
unsigned prepareToWriteFiles();

// Returns whether `fd` is a terminal.
bool isTerminal(int fd);

// Opens the regular file `path` for reading, as bytes, links followed; a
// pipe or device is kIsSpecial, found without waiting on it. Describes it in
// `*info`.
int openToRead(const char* path, int* fd, FileInfo* info);

// Closes `fd`, with the error of a write that failed late.
int closeFile(int fd);

// Makes the folder `path` and any of its parents that are not there, each
// made to last (its parent flushed). Where a parent cannot be made, returns
// why.
int makeFolders(const char* path);

// Folders opened for the calls that work inside them: each of those takes
// one name in the folder and follows no link there. A folder stays open
// until closeFolder().

// Opens the folder `path`, links followed.
int openFolder(const char* path, int* folder);

// Opens the folder `name` in `folder`, made first where `make` asks and it
// is missing; ENOTDIR for a file of another kind.
int openFolderIn(int folder, const char* name, bool make, int* opened);

void closeFolder(int folder);

// Opens the regular file `name` in `folder` for reading, as bytes, and
// describes it in `*info`.
int openToReadIn(int folder, const char* name, int* fd, FileInfo* info);

// Creates the file `name` in `folder` for writing, as bytes; EEXIST where
// there is one, a link included.
int createIn(int folder, const char* name, int* fd);

// How a rename moves a file onto another name.
enum class Move : uint8_t {
  kReplace,    // replacing a file there
  kNoReplace,  // EEXIST where anything is there; EINVAL, ENOTSUP or ENOSYS
               // where the file system cannot refuse in the move
  kExchange,   // the two files change places in one step, both there;
               // EINVAL, ENOTSUP or ENOSYS where the file system cannot
};

// Moves `from` to `to`, both in `folder`, in one step, as `how` says.
int renameIn(int folder, const char* from, const char* to, Move how);

// Gives the file `from` in `folder` the second name `to` there; EEXIST
// where anything is at `to`.
int linkIn(int folder, const char* from, const char* to);

// Removes the file `name` in `folder`; ENOENT where there is none.
int removeIn(int folder, const char* name);

// Opens the file `name` in `folder`, made if need be, and takes an
// exclusive lock on it, waiting while another holds it; puts in `*lock` what
// unlock() takes. Where the folder or the file cannot be written (a
// read-only mount, another user's lock file), an existing lock file is
// opened for reading, which locks as well.
int lockIn(int folder, const char* name, int* lock);

// Releases a lock of lockIn().
void unlock(int lock);

// A file to flush, and how that went.
struct FlushTarget {
  int folder = -1;
  const char* name = nullptr;
  int error = 0;
};

// Makes the bytes of each regular file `name` in `folder` of `targets`
// last, whatever stops the machine, many at once; puts the error of each
// in its `error`. A file system that has nothing to flush does not fail.
void flushFilesIn(FlushTarget* targets, size_t count);

// Makes the entries of `folder` last: the files created, moved and removed
// in it. A system that keeps them otherwise (Windows, whose moves are
// written through) does nothing.
int flushFolderIn(int folder);

// Receives names one at a time: the program's arguments, a path.
class NameReceiver {
 public:
  virtual ~NameReceiver() = default;
  virtual void take(std::string_view name) = 0;
};

// Gives `into` the path of `folder`, opened by `path`: from the root, links
// resolved, '/' between its parts; kMoved where `path` no longer reaches it.
int realPathOf(int folder, const char* path, NameReceiver& into);

// An entry of a folder, as a listing gives it.
struct EntryInfo {
  enum class Kind : uint8_t {
    kFile,    // a regular file
    kFolder,  // a folder
    kOther,   // anything else: a pipe, device or socket, a dangling link, or
              // a link where links are not followed
  };
  Kind kind = Kind::kOther;
  FileInfo file;  // kFolder: its identity
};

// Receives the entries of a folder one at a time.
class EntryReceiver {
 public:
  virtual ~EntryReceiver() = default;
  virtual void take(std::string_view name, const EntryInfo& entry) = 0;
};

// Gives `entries` the entries of the folder `path`, links followed, in no
// order, without "." and ".."; describes the folder itself in `*folder`.
int listFolder(const char* path, FileInfo* folder, EntryReceiver& entries);

// Gives `entries` the entries of the open `folder`, no link followed.
int listFolderIn(int folder, EntryReceiver& entries);

// Gives `into` the program's arguments after its name, as UTF-8.
void arguments(int argc, char** argv, NameReceiver& into);

// Who owns a file or folder, and who may write it, as the system tells it:
// what the rule of trust (trustFault() in file_system.h) judges.

// An entry of a Windows access list.
struct AccessEntry {
  bool allows = false;        // grants its rights; else it denies them
  bool inherit_only = false;  // for what is made inside, not for this one
  uint32_t rights = 0;        // the access mask, generic rights mapped
  std::string_view who;       // the principal's SID, "S-1-5-18"
  std::string_view name;      // its name, where the system tells it
};

// One file or folder: by the ids and mode of POSIX systems, or by the owner
// and access list of Windows.
struct Ownership {
  // A link's own permission bits tell nothing: a link is never written.
  enum class Kind : uint8_t { kFolder, kFile, kLink, kOther };
  Kind kind = Kind::kOther;
  std::string_view path;  // as the system names it, from the root
  // POSIX systems
  uint64_t owner_id = 0;
  uint64_t group_id = 0;
  uint32_t mode = 0;  // the permission bits, the sticky bit among them
  // Windows, where `owner` is not empty
  std::string_view owner;       // the owner's SID
  std::string_view owner_name;  // its name, where the system tells it
  const AccessEntry* entries = nullptr;
  size_t entry_count = 0;  // 0: no access list, or an empty one
};

// Receives the entries of a chain one at a time, from the root down.
class OwnershipReceiver {
 public:
  virtual ~OwnershipReceiver() = default;
  virtual void take(const Ownership& entry) = 0;
};

// The user the process runs as, as the rule of trust needs it: the POSIX
// ids, or the Windows SIDs of the user and of the machine's administrators.
struct RunningUser {
  uint64_t id = 0;
  uint64_t group_id = 0;
  std::string_view sid;                              // Windows
  const std::string_view* administrators = nullptr;  // Windows
  size_t administrator_count = 0;
};

// Describes the user the process runs as.
void runningUser(RunningUser* user);

// Gives `into` each folder from the root down to the open `folder`, which
// `path` reached, with no link on the way, then the entry `name` in it,
// where there is one ("" for none). Each folder is looked at by its path
// after the one above it; the last must be `folder` itself, else kMoved.
// After an error, `into` has had the entries seen before it.
int describeChain(const char* path, int folder, const char* name,
                  OwnershipReceiver& into);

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
