// The file system as beangen-build uses it, through one small interface: the
// descriptions it reads, and the output folder it owns. The real one is in
// the platform files; the tests use one in memory that can fail any call.
#ifndef BEANGEN_FILE_SYSTEM_H_
#define BEANGEN_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "platform.h"

namespace beangen {

// Errors of the file system beyond errno values. A folder where a file
// should be is EISDIR.
constexpr int kIsLink = platform::kIsLink;        // never followed
constexpr int kIsSpecial = platform::kIsSpecial;  // a pipe, device or socket
constexpr int kTooLarge = -3;  // a file larger than the reader asked for

// Tells files apart whatever path reaches them.
struct FileId {
  uint64_t device = 0;
  uint64_t index = 0;

  bool operator<(const FileId& other) const {
    return device != other.device ? device < other.device : index < other.index;
  }
};

// An entry of a folder.
struct FolderEntry {
  std::string name;
  bool folder = false;  // a folder, not a link to one
};

// Each call returns 0, an errno value or one of the errors above.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Descriptions, at the paths they were given by (links followed there).

  // Puts the entries of the folder `path` in `*entries`, in no order,
  // without "." and "..".
  virtual int listFolder(const std::string& path,
                         std::vector<FolderEntry>* entries) = 0;

  // Writes the whole regular file `path` to `*into` and puts its identity
  // in `*id`. Opens it without waiting: a pipe or device is kIsSpecial.
  virtual int readFile(const std::string& path, ByteSink* into, FileId* id) = 0;

  // The output folder. The paths below take names joined by '/' from it,
  // and no link below it is followed: one in the way is kIsLink.

  // Makes the folder `path` and its parents where they are missing, and
  // opens it for the calls below.
  virtual int openFolder(const std::string& path) = 0;

  // Takes an exclusive lock on the file `name`, made if need be, waiting
  // while another process holds it; the lock holds until the process ends.
  virtual int lock(const std::string& name) = 0;

  // Writes the regular file `path` to `*into`, unless it holds more than
  // `most` bytes (kTooLarge).
  virtual int read(const std::string& path, size_t most, ByteSink* into) = 0;

  // Makes the folder `path`, whose parent is there, unless it is there.
  virtual int makeFolder(const std::string& path) = 0;

  // Creates the file `path`, which must not exist (EEXIST), with `bytes`.
  // After an error the file may be there, part written.
  virtual int create(const std::string& path, std::string_view bytes) = 0;

  // Moves `from` to `to` in one step: an atomic replace of a file at `to`
  // where `replace` allows it, else EEXIST where anything is at `to`.
  virtual int rename(const std::string& from, const std::string& to,
                     bool replace) = 0;

  // Removes the file `path`; ENOENT where there is none.
  virtual int remove(const std::string& path) = 0;
};

// Returns the machine's file system.
std::unique_ptr<FileSystem> openFileSystem();

}  // namespace beangen

#endif  // BEANGEN_FILE_SYSTEM_H_
