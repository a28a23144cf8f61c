// beangen-build's output folder, reached through a FileSystem: the .java
// files it wrote there, its record of them, and the lock that lets one run
// at a time change them. A file is written by an atomic replace: written
// whole to a temporary file beside it, which then takes its place.
#ifndef BEANGEN_OUTPUT_FOLDER_H_
#define BEANGEN_OUTPUT_FOLDER_H_

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "build_plan.h"
#include "file_system.h"

namespace beangen {

// The folder's own files: its record and its lock.
constexpr std::string_view kRecordName = ".beangen-build.list";
constexpr std::string_view kLockName = ".beangen-build.lock";

// The temporary file of NAME is .NAME.beangen-tmp beside it.
constexpr std::string_view kTemporaryPrefix = ".";
constexpr std::string_view kTemporarySuffix = ".beangen-tmp";

// The longest class name, in bytes, whose file and temporary file both fit
// the longest file name of the usual file systems, 255 bytes.
constexpr size_t kLongestClassName = 255 - kTemporaryPrefix.size() -
                                     std::string_view(".java").size() -
                                     kTemporarySuffix.size();

// A record larger than this is no record of beangen-build's: a million
// classes with paths of 200 bytes.
constexpr size_t kLongestRecord = size_t{200} << 20;

// Returns whether `path` is a path that beangen-build writes below its
// output folder: Java names joined by '/', the last with ".java" after it.
// Nothing else in a record is ever touched.
bool isGeneratedPath(std::string_view path);

// What went wrong in the folder, and where.
struct FolderFault {
  enum class Action : uint8_t {
    kNone,
    kOpen,     // making or opening the folder
    kLock,     // taking its lock
    kRecord,   // writing the record
    kRemove,   // removing a class
    kWrite,    // writing a class
    kForeign,  // writing a class where another's file appeared
  };

  Action action = Action::kNone;
  std::string path;  // below the folder; empty for the folder itself
  int error = 0;
};

// What applying a plan did.
struct Applied {
  std::vector<std::string> written;  // created or replaced, in order
  std::vector<std::string> removed;
  std::vector<FolderFault> faults;  // every call that failed
};

class OutputFolder {
 public:
  // The folder at `path`, which need not exist yet, through `files`.
  OutputFolder(FileSystem& files, std::string path)
      : files_(files), path_(std::move(path)) {}

  // Makes and opens the folder and takes its lock, waiting while another
  // run holds it. Returns the fault, of Action::kNone where there was none.
  FolderFault open();

  // Puts the record's paths in `*paths`, none where there is no record.
  // Returns 0, or the error of a record that cannot be read, is not a
  // regular file or is larger than kLongestRecord.
  int readRecord(std::vector<std::string>* paths);

  // Returns what the folder holds at `path`, where a class of `bytes` goes.
  FolderClass survey(const std::string& path, std::string_view bytes);

  // Carries out `plan` for `classes` (whose bytes are in `bytes`, in the same
  // order): the record first lists plan.before; then the temporary files of
  // a stopped run go, the stale classes go, the classes are written, and the
  // record lists what is there. A failed step leaves the folder's file as it
  // was, or none where an older class could be taken for this one, and the
  // record lists every file of its own that is there.
  Applied apply(const Plan& plan, const std::vector<FolderClass>& classes,
                const std::vector<std::string_view>& bytes);

  // Returns the full path of `path`, below the folder.
  std::string fullPath(const std::string& path) const;

 private:
  // Writes `bytes` to `path` through its temporary file, replacing a file
  // there only where `replace` allows. Returns 0 or an error; then no
  // temporary file is left.
  int write(const std::string& path, std::string_view bytes, bool replace);

  // Makes the folders of `path` below the output folder.
  int makeFoldersOf(const std::string& path);

  // Writes the record as listing `paths`, unless it does already.
  int writeRecord(const std::vector<std::string>& paths);

  FileSystem& files_;
  std::string path_;
  std::set<std::string> made_;  // folders known to be there
  std::string record_text_;     // what the record holds now
};

}  // namespace beangen

#endif  // BEANGEN_OUTPUT_FOLDER_H_
