// The file system as beangen-build uses it, through two small interfaces:
// FileSystem reads the descriptions and opens folders; a Folder is an open
// folder that beangen-build owns, and the only way to its files. The real
// ones are over the platform's calls; the tests use ones in memory that can
// fail any call.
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

using platform::kIsLink;
using platform::kIsSpecial;
using platform::kMoved;
using platform::kTooLarge;
using platform::Move;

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
  using Kind = platform::EntryInfo::Kind;

  std::string name;
  Kind kind = Kind::kOther;
  FileId id;  // kFolder: the folder's identity
};

// Returns whether `error`, of a rename() or link(), says that the file
// system cannot do it at all, rather than that it failed this time.
bool isUnsupported(int error);
// The rule of trust: beangen-build takes a record only from a folder that
// no other user can change, nor any folder above it, as OpenSSH takes keys
// and sudo its rules: one who could would put a record there that removes
// or replaces the user's files. It holds for each entry on the way, from
// the root down to the folder and the file taken: its owner is the user or
// an administrator (root; on Windows the system, the Administrators, the
// installer), and no other user may write it. On POSIX systems the mode
// tells who may: others, or the group, unless it is the user's own (the
// group of one's id, which useradd makes, and to which umask 002 gives
// write); a folder with the sticky bit (/tmp) lets others add entries of
// their own only, never move one of the user's, so it may be written. On
// Windows the access list tells it, entries for the user and the
// administrators aside: a right to delete, to change the list or the
// owner, to remove entries or change attributes changes an entry; a right
// to add files and folders to a folder is like the sticky bit; no list at
// all lets everyone do anything. tests/protocol/trust.txt holds the
// runner's rule, which is this one, to it.

// One entry of a chain from the root down, and who may change it.
struct ChainEntry {
  using Kind = platform::Ownership::Kind;
  // An entry of its Windows access list.
  struct Access {
    bool allows = false;
    bool inherit_only = false;
    uint32_t rights = 0;
    std::string who;   // the SID
    std::string name;  // its name, where the system tells it
  };

  Kind kind = Kind::kFolder;
  std::string path;
  // POSIX systems
  uint64_t owner_id = 0;
  uint64_t group_id = 0;
  uint32_t mode = 0;
  // Windows, where `owner` is not empty
  std::string owner;
  std::string owner_name;
  std::vector<Access> entries;
};

// The user the rule is for.
struct TrustUser {
  uint64_t id = 0;                          // POSIX
  uint64_t group_id = 0;                    // POSIX: the primary group
  std::string sid;                          // Windows
  std::vector<std::string> administrators;  // Windows: their SIDs
};

// The first entry of a chain that fails the rule of trust, and why.
struct Distrust {
  enum class Reason : uint8_t {
    kNone,
    kOwner,   // it belongs to `who`: a user id, or a SID
    kWriter,  // `who` may change it: "others", "group ID", a SID, or
              // "everyone" (no access list)
  };
  Reason reason = Reason::kNone;
  size_t at = 0;     // its place in the chain, from the root
  std::string path;  // its path
  std::string who;
  std::string name;  // a SID's name, where the system tells it
};

// Returns the first entry of `chain`, from the root down, that fails the
// rule of trust for `user`; reason kNone where every entry holds.
Distrust trustFault(const TrustUser& user,
                    const std::vector<ChainEntry>& chain);

// An open folder. Paths below it are names joined by '/'; no link below it
// is followed (one in the way is kIsLink), and every folder below it that a
// call reached stays open, so that later calls reach the same folders
// whatever is renamed meanwhile. Each call returns 0, an errno value or a
// platform::FileError. What a call changes may be lost where the machine
// stops before flush() and flushFolder() made it last.
class Folder {
 public:
  virtual ~Folder() = default;

  // Puts the entries of the folder `path` ("" for this one) in `*entries`,
  // in no order, without "." and "..".
  virtual int list(const std::string& path,
                   std::vector<FolderEntry>* entries) = 0;

  // Takes an exclusive lock on the file `name`, made if need be, waiting
  // while another holds it; the lock holds until this folder is destroyed.
  virtual int lock(const std::string& name) = 0;

  // Writes the regular file `path` to `*into`, unless it holds more than
  // `most` bytes (kTooLarge).
  virtual int read(const std::string& path, uint64_t most, ByteSink* into) = 0;

  // Makes the folder `path`, whose parent is there, unless it is there.
  virtual int makeFolder(const std::string& path) = 0;

  // Creates the file `path`, which must not exist (EEXIST), with `bytes`.
  // After an error the file may be there, part written.
  virtual int create(const std::string& path, std::string_view bytes) = 0;

  // Moves `from` to `to`, in one folder, in one step, as `how` says.
  virtual int rename(const std::string& from, const std::string& to,
                     Move how) = 0;

  // Gives the file `from` the second name `to`, in one folder: EEXIST where
  // anything is there; EPERM, ENOTSUP or ENOSYS where the file system has
  // no such links.
  virtual int link(const std::string& from, const std::string& to) = 0;

  // Removes the file `path`; ENOENT where there is none.
  virtual int remove(const std::string& path) = 0;

  // Makes the bytes of each regular file of `paths` last, whatever stops
  // the machine, and puts the error of each in `*errors`.
  virtual void flush(const std::vector<std::string>& paths,
                     std::vector<int>* errors) = 0;

  // Makes the entries of the folder `path` ("" for this one) last: the
  // files created, moved and removed there.
  virtual int flushFolder(const std::string& path) = 0;

  // Puts the folder's path in `*path`: from the root, links resolved, '/'
  // between its parts.
  virtual int realPath(std::string* path) = 0;
  // Puts in `*chain` each folder from the root down to this one, then the
  // file `name` in it where there is one, as the system tells who owns and
  // who may write each; and in `*user` the user that runs. kMoved where
  // this folder is no longer at the path it was opened by; after an error,
  // `*chain` holds the entries seen before it.
  virtual int describe(const std::string& name, TrustUser* user,
                       std::vector<ChainEntry>* chain) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Descriptions, at the paths they were given by, links followed.

  // Puts the entries of the folder `path` in `*entries`, in no order,
  // without "." and "..", and its own identity in `*id`.
  virtual int listFolder(const std::string& path, FileId* id,
                         std::vector<FolderEntry>* entries) = 0;

  // Writes the whole regular file `path` to `*into` and puts its identity
  // in `*id`, unless it holds more than `most` bytes (kTooLarge). Opens it
  // without waiting: a pipe or device is kIsSpecial.
  virtual int readFile(const std::string& path, uint64_t most, ByteSink* into,
                       FileId* id) = 0;

  // Opens the folder `path`, links followed there, making it and its
  // parents first where they are missing; the folders it makes last.
  virtual int openFolder(const std::string& path,
                         std::unique_ptr<Folder>* folder) = 0;
};

// Returns the words for an error of a file call: the system's text, or for a
// link, a pipe or device, or a file too large, words of beangen-build's.
std::string describeFileError(int error);

// Returns the machine's file system.
std::unique_ptr<FileSystem> openFileSystem();

}  // namespace beangen

#endif  // BEANGEN_FILE_SYSTEM_H_
