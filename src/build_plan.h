// beangen-build's plan for its output folder: from the classes it made and
// what the folder and its record hold, what to write, keep, take into the
// record, remove or refuse. The plan decides alone; OutputFolder::apply()
// carries it out.
#ifndef BEANGEN_BUILD_PLAN_H_
#define BEANGEN_BUILD_PLAN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace beangen {

// What the folder holds where a class goes.
enum class Found : uint8_t {
  kMissing,  // nothing
  kSame,     // a file with exactly the class's bytes
  kOther,    // a file with other bytes
  kBlocked,  // something that is not to be touched: a link, a folder, a
             // pipe or device, a file that cannot be read (see `error`)
};

// A class made for the folder, and what the folder holds at its path.
struct FolderClass {
  std::string path;  // below the folder: org/example/Person.java
  Found found = Found::kMissing;
  int error = 0;  // kBlocked: why
};

// What the plan does with a class.
enum class Step : uint8_t {
  kCreate,   // write it where nothing of anyone else's is
  kReplace,  // write it over the older class of the record
  kKeep,     // the record's class has its bytes already
  kAdopt,    // a file has its bytes already: take it into the record
  kRefuse,   // not written: another's file, or something blocked, is there
};

struct Plan {
  std::vector<Step> steps;  // one per class, in order
  // The record's classes that no description makes any more, to remove.
  std::vector<std::string> removals;
  // What the record lists before anything changes: every file the run may
  // leave behind, so that a run stopped at any point leaves none unlisted.
  std::vector<std::string> before;
  // What the record lists once every step succeeded.
  std::vector<std::string> after;
};

// Returns `path` with ASCII letters in lower case: the name under which a
// case-insensitive file system keeps it.
std::string foldedPath(std::string path);

// Plans the folder whose record lists `recorded` for `classes`. The record's
// classes that no class here names are removed only where `remove_stale`;
// else they stay, listed. A file that is not the record's and stands where a
// class goes is never replaced: the class is refused, unless the file has
// the class's bytes already, or a class of the record that goes differs
// from it only in case (the same file, where the file system ignores case:
// the class then goes as a new one, and is refused if the file stays).
Plan planFolder(const std::vector<FolderClass>& classes,
                const std::vector<std::string>& recorded, bool remove_stale);

}  // namespace beangen

#endif  // BEANGEN_BUILD_PLAN_H_
