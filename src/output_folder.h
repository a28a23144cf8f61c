// beangen-build's output folder, reached through a FileSystem: the .java
// files it wrote there, and in its state folder (the output folder itself,
// unless one is given) its record of them and the lock that lets one run at
// a time change them. A file is written by an atomic replace: written whole
// to a temporary file beside it, which then takes its place.
#ifndef BEANGEN_OUTPUT_FOLDER_H_
#define BEANGEN_OUTPUT_FOLDER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "build_plan.h"
#include "build_record.h"
#include "file_system.h"

namespace beangen {

// What went wrong in the folder, and where.
struct FolderFault {
  enum class Action : uint8_t {
    kNone,
    kOpen,       // making or opening the output folder
    kOpenState,  // making or opening the state folder
    kLock,       // taking the lock
    kRecord,     // writing the record
    kRemove,     // removing a class
    kWrite,      // writing a class
    kForeign,    // writing a class where another's file appeared
    kTemporary,  // writing through a temporary file where another file is
    kUntrusted,  // a record in a folder that fails the rule of trust
  };

  FolderFault() = default;
  FolderFault(Action action, std::string path, int error,
              Distrust distrust = Distrust())
      : action(action),
        path(std::move(path)),
        error(error),
        distrust(std::move(distrust)) {}

  Action action = Action::kNone;
  std::string path;  // as the diagnostic names it
  int error = 0;
  Distrust distrust;  // kUntrusted: the entry that fails, and why
};

// What applying a plan did.
struct Applied {
  std::vector<std::string> written;  // created or replaced, in order
  std::vector<std::string> removed;
  std::vector<FolderFault> faults;  // every call that failed
};

class OutputFolder {
 public:
  // The folder at `path`, which need not exist yet, through `files`; its
  // record and lock in `state_path`, or in the folder where that is empty.
  OutputFolder(FileSystem& files, std::string path, std::string state_path);

  // Makes and opens the folders, and takes the lock, waiting while another
  // run holds it, once the state folder has passed the rule of trust (and
  // the output folder too, where it holds an earlier version's record to
  // take). Returns the fault, of Action::kNone where there was none.
  FolderFault open();

  // Reads the record, an empty one where there is none; with a state
  // folder of its own and no record there, takes the one an earlier version
  // left in the output folder. Returns 0, or the error of a record that
  // cannot be read, is not a regular file or is larger than kLongestRecord;
  // then `*path` names it.
  int readRecord(std::string* path);
  // Returns the record read.
  const Record& record() const { return read_; }

  // Puts in each made class of `*classes` and each of `*stale` what the
  // folder holds at its path.
  void survey(std::vector<BuildClass>* classes, std::vector<StaleClass>* stale);

  // Carries out `plan` for `classes` and `stale`: the record first adds
  // plan.added; then the temporary files of a stopped run go, the stale
  // classes go, the classes are written, and the record lists what is
  // there. A failed step leaves the folder's file as it was, or none where
  // an older class could be taken for this one, and the record lists every
  // file of its own that is there.
  Applied apply(const Plan& plan, const std::vector<BuildClass>& classes,
                const std::vector<StaleClass>& stale);

  // Returns the full path of `path`, below the output folder.
  std::string fullPath(std::string_view path) const;
  // Returns the full path of the file `name` of the state folder.
  std::string statePath(std::string_view name) const;

 private:
  // A folder's entries, or why it cannot be listed.
  struct Listing {
    int error = 0;
    std::vector<std::string> names;
    std::set<std::string> folded;  // the names, folded
  };

  // Returns the listing of the folder `path` below the output folder.
  const Listing& listing(const std::string& path);

  // Returns what the output folder holds at `path`; kSame where `expected`
  // gives its bytes and they are there.
  Held look(const std::string& path, const std::string* expected);

  // Writes `bytes` to `path` in `folder` through its temporary file,
  // replacing a file there only where `replace` allows. Returns the fault,
  // of Action::kNone where there was none; then no temporary file is left.
  FolderFault write(Folder& folder, const std::string& path,
                    std::string_view bytes, bool replace);

  // Returns the fault of `folder`, named `shown`, and of its record where
  // it has one, where they fail the rule of trust; where `with_record`, only
  // where the record is there.
  FolderFault trust(Folder& folder, const std::string& shown, bool with_record);

  // Makes the folders of `path` below the output folder.
  int makeFoldersOf(const std::string& path);

  // Writes the record as `text`.
  FolderFault writeRecord(const std::string& text);

  // Removes the temporary files that a stopped run may have left of the
  // classes of the record as it was read.
  void sweep();

  FileSystem& files_;
  std::string path_;
  std::string state_path_;  // empty: the output folder
  std::unique_ptr<Folder> classes_;
  std::unique_ptr<Folder> own_state_;
  Folder* state_ = nullptr;  // own_state_, or classes_
  std::map<std::string, Listing> listings_;
  std::set<std::string> made_;  // folders known to be there
  Record read_;                 // the record as read
  // The state folder's record holds exactly read_.text(), or written_.
  bool record_as_read_ = false;
  std::string written_;
  bool earlier_record_ = false;  // one of an earlier version's, to remove
};

}  // namespace beangen

#endif  // BEANGEN_OUTPUT_FOLDER_H_
