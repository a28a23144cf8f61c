// beangen-build's output folder, reached through a FileSystem: the .java
// files it wrote there, and in its state folder (the output folder itself,
// unless one is given) its record of them and the lock that lets one run at
// a time change them. A file is written by an atomic replace: written whole
// to a temporary file beside it, made to last, which then takes its place.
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
    kOpen,             // making or opening the output folder
    kOpenState,        // making or opening the state folder
    kLock,             // taking the lock
    kRecord,           // writing the record
    kRecordTemporary,  // writing the record where another file has the
                       // name of its temporary file
    kRemove,           // removing a class
    kWrite,            // writing a class
    kForeign,          // writing a class where another's file appeared
    kTemporary,        // writing through a temporary file where another file is
    kChanged,          // replacing a class that was changed during the run
    kChangedStale,     // removing a class that was changed during the run
    kSetAside,         // a file changed twice during the run: the older change
                       // is kept at the temporary file's name
    kLast,             // making the changes of a folder last
    kTemporaryLeft,    // removing a temporary file of beangen-build's
    kUntrusted,        // a record in a folder that fails the rule of trust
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
  // take), and names the output folder by its path from the state folder.
  // Returns the fault, of Action::kNone where there was none. The lock is
  // released when this is destroyed.
  FolderFault open();

  // Reads the record of the output folder, an empty one where there is
  // none; with a state folder of its own that lists nothing of it, takes
  // the one an earlier version left in the output folder. The classes of
  // other output folders that share the state folder are kept as they are.
  // Returns 0, or the error of a record that cannot be read, is not a
  // regular file or is larger than kLongestRecord; then `*path` names it.
  int readRecord(std::string* path);
  // Returns the record read: the classes of the output folder.
  const Record& record() const { return read_.own; }
  // Returns the output folders, by their names from the state folder,
  // escaped, whose classes the record lists where it lists none of this
  // one's: a state folder taken from another output folder.
  std::vector<std::string> othersOnly() const;

  // Puts in each made class of `*classes` and each of `*stale` what the
  // folder holds at its path, and whether another's file has the name of
  // its temporary file.
  void survey(std::vector<BuildClass>* classes, std::vector<StaleClass>* stale);

  // Carries out `plan` for `classes` and `stale`. The temporary files that
  // a stopped run left go; where files change, the record first lists them
  // busy (plan.during), made to last; then each class is written whole to
  // its temporary file, all of them are made to last, the stale classes go
  // and the classes take their places, each only where what is there is
  // still beangen-build's as the survey found it (a file saved meanwhile is
  // put back, where the system can); the folders are made to last, and the
  // record lists what is there. A failed step leaves the folder's file as
  // it was, or none where an older class could be taken for this one, and
  // the record lists every file of its own that is there.
  Applied apply(const Plan& plan, const std::vector<BuildClass>& classes,
                const std::vector<StaleClass>& stale);

  // Returns the full path of `path`, below the output folder.
  std::string fullPath(std::string_view path) const;
  // Returns the full path of the file `name` of the state folder.
  std::string statePath(std::string_view name) const;
  // Returns the full path of the temporary file of `path`.
  std::string temporaryPath(std::string_view path) const;

 private:
  // A folder's entries, or why it cannot be listed.
  struct Listing {
    int error = 0;
    std::map<std::string, FolderEntry::Kind> names;
    std::set<std::string> folded;  // the names, folded
  };

  // Returns the listing of the folder `path` below the output folder.
  const Listing& listing(const std::string& path);

  // Returns what the output folder holds at `path`; kSame where `expected`
  // gives its bytes and they are there.
  Held look(const std::string& path, const std::string* expected);

  // Returns whether something that is not the run's to remove has the name
  // of the temporary file of `path`.
  bool temporaryTaken(const std::string& path);

  // Returns whether the file of `kind` at the temporary name of `path` is
  // the run's to remove: a regular file that the record says a run was
  // writing, or whose bytes the record lists for `path`.
  bool temporaryIsOurs(const std::string& path, FolderEntry::Kind kind);

  // Writes `bytes` to the temporary file of `path`, making its folders.
  // Returns the fault, of Action::kNone where there was none; then the
  // temporary file is there, else it is not.
  FolderFault writeTemporary(const std::string& path, std::string_view bytes);

  // Moves `from` to `to` in `folder`, where nothing is at `to` (EEXIST
  // where anything is): in one step where the file system can, else by a
  // second link, else by an empty file that takes the name first. Puts in
  // `*both` whether `from` is the file's name still, a second link's first
  // that could not be removed.
  int moveNoReplace(Folder& folder, const std::string& from,
                    const std::string& to, bool* both);

  // Removes the temporary file of `path`; where it cannot be, it is left
  // for a later run, and said.
  void dropTemporary(const std::string& path);

  // Puts the temporary file of `path` in its place, where the file there is
  // still beangen-build's by `entry`. Returns the fault.
  FolderFault replace(const std::string& path, const RecordEntry& entry);

  // Removes the class at `path`, where it is still beangen-build's by
  // `entry`: it is moved aside first, in one step, and put back where it is
  // not. Returns the fault; `*listed` says whether the record must list
  // the path still, and how.
  FolderFault removeOurs(const std::string& path, const RecordEntry& entry,
                         bool* gone, RecordEntry* listed);

  // Removes the temporary file that the record's last write may have left,
  // where it is provably a record's.
  void clearRecordTemporary();

  // Returns the fault of `folder`, named `shown`, and of its record where
  // it has one, where they fail the rule of trust; where `with_record`, only
  // where the record is there.
  FolderFault trust(Folder& folder, const std::string& shown, bool with_record);

  // Makes the folders of `path` below the output folder.
  int makeFoldersOf(const std::string& path);

  // Writes the record as `text`, made to last.
  FolderFault writeRecord(const std::string& text);

  // Removes the temporary files that a stopped run left of the classes
  // that the record as read says it was writing.
  void sweep();

  FileSystem& files_;
  std::string path_;
  std::string state_path_;  // empty: the output folder
  std::unique_ptr<Folder> classes_;
  std::unique_ptr<Folder> own_state_;
  Folder* state_ = nullptr;  // own_state_, or classes_
  std::string name_;         // the output folder, from the state folder
  std::map<std::string, Listing> listings_;
  std::map<std::string, bool> temporaries_;  // temporaryIsOurs(), known
  std::set<std::string> made_;               // folders known to be there
  RecordFile read_;                          // the record as read
  // The state folder's record holds exactly read_.text(), or written_.
  bool record_as_read_ = false;
  std::string written_;
  bool earlier_record_ = false;  // one in the output folder, to remove
  // The classes whose temporary files could not be removed, with why
  // (EBUSY: a second link's name, said by no diagnostic).
  std::map<std::string, int> left_;
  // What the file systems can do, until a call says otherwise.
  bool no_replace_ = true;
  bool links_ = true;
  bool exchange_ = true;
};

// Returns the path of `to` from the folder `from`, both paths from the root
// with '/' between their parts: "." for the folder itself, "../b" for a
// sibling; `to` itself where no path leads from one to the other (two
// drives of Windows').
std::string relativePath(std::string_view from, std::string_view to);

}  // namespace beangen

#endif  // BEANGEN_OUTPUT_FOLDER_H_
