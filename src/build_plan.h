// beangen-build's plan for its output folder: from the classes it made,
// what the folder holds, and its record, what to write, keep, take into the
// record, remove or refuse. The plan decides alone; OutputFolder::apply()
// carries it out.
#ifndef BEANGEN_BUILD_PLAN_H_
#define BEANGEN_BUILD_PLAN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "build_record.h"
#include "class_maker.h"
#include "digest.h"

namespace beangen {

// What the folder holds at a path.
enum class Found : uint8_t {
  kMissing,  // nothing
  kSame,     // a file with exactly the bytes to be there
  kOther,    // a file with other bytes
  kBlocked,  // something that is not to be touched: a link, a folder, a
             // pipe or device, a file that cannot be read (see `error`)
};

struct Held {
  Found found = Found::kMissing;
  int error = 0;    // kBlocked: why
  Digest digest{};  // kOther: the digest of the bytes there
  // Something that is not the run's has the name of the temporary file
  // beside it, through which the file is written or removed.
  bool temporaryTaken = false;
};

// What the plan does with a class.
enum class Step : uint8_t {
  kNone,             // nothing: the class is not made
  kCreate,           // write it where nothing of anyone else's is
  kReplace,          // write it over the older class of the record
  kKeep,             // the record's class has its bytes already
  kAdopt,            // a file has its bytes already: take it into the record
  kRefuseOther,      // another's file is there
  kRefuseChanged,    // beangen-build's file is there, changed since
  kRefuseBlocked,    // something not to be touched is there
  kRefuseTemporary,  // another's file has the name of its temporary file
};

// Returns whether `step` refuses its class.
bool refuses(Step step);

// A class on its way to the output folder, one per description, through
// every step of the run: read, made, surveyed, planned, applied.
struct BuildClass {
  std::string file;    // the description, as named or as found
  std::string source;  // its bytes, read once
  MadeClass made;
  Held held;  // what the folder holds at made.path
  Step step = Step::kNone;
};

// A class of the record that no description makes any more.
struct StaleClass {
  enum class Step : uint8_t {
    kRemove,           // beangen-build's, as it wrote it: removed
    kGone,             // not there any more: dropped from the record
    kKeep,             // kept, listed: the run may not remove it
    kRefuseChanged,    // changed since beangen-build wrote it: kept, listed
    kRefuseTemporary,  // another's file has its temporary file's name: kept
  };

  const RecordEntry* entry;  // in the record
  Held held{};
  Step step = Step::kKeep;
};

struct Plan {
  // What the record lists while the run changes files, written before the
  // first change: each file the run creates, replaces or removes is busy,
  // with the digests of the bytes it holds and is to hold, so that a run
  // stopped at any point, or a machine that stops, leaves no file unlisted,
  // nor listed with other bytes; every other class with the bytes its file
  // holds.
  Record during;
  // What the record lists once every step succeeded.
  Record after;
  // Whether a file is to be created, replaced or removed.
  bool changes = false;
};

// Returns `path` with ASCII letters in lower case: the name under which a
// case-insensitive file system keeps it.
std::string foldedPath(std::string path);

// Returns the classes of `record`, which outlives them, that none of
// `classes` makes.
std::vector<StaleClass> staleClasses(const std::vector<BuildClass>& classes,
                                     const Record& record);

// Plans the folder whose record is `record`: the step of each made class of
// `*classes` and of each of `*stale`, whose `held` are surveyed. Stale
// classes are removed only where `remove_stale`; else they stay, listed. A
// file that is not the record's, or that was changed since beangen-build
// wrote it, is never replaced or removed: its class is refused, unless the
// file has the class's bytes already, or is a class of the record that goes
// and differs from it only in case (the same file, where the file system
// ignores case). A class whose temporary file's name is another's is
// refused too. Each class of the record keeps only the digest of the bytes
// its file holds, where they are its own.
Plan planFolder(std::vector<BuildClass>* classes,
                std::vector<StaleClass>* stale, const Record& record,
                bool remove_stale);

}  // namespace beangen

#endif  // BEANGEN_BUILD_PLAN_H_
