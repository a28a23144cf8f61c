#include "build_plan.h"

#include <set>

namespace beangen {

std::string foldedPath(std::string path) {
  for (char& c : path) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return path;
}

bool refuses(Step step) {
  switch (step) {
    case Step::kRefuseOther:
    case Step::kRefuseChanged:
    case Step::kRefuseBlocked:
    case Step::kRefuseTemporary:
      return true;
    case Step::kNone:
    case Step::kCreate:
    case Step::kReplace:
    case Step::kKeep:
    case Step::kAdopt:
      break;
  }
  return false;
}

std::vector<StaleClass> staleClasses(const std::vector<BuildClass>& classes,
                                     const Record& record) {
  std::set<std::string_view> made;
  for (const BuildClass& one : classes) {
    if (one.made.made) made.insert(one.made.path);
  }
  std::vector<StaleClass> stale;
  for (const RecordEntry& entry : record.entries()) {
    if (made.count(entry.path) == 0) stale.push_back(StaleClass{&entry});
  }
  return stale;
}

namespace {

// Adds to `*record` what it keeps of `entry`, whose file is as `held` says
// and stays so: the digest of the bytes there where they are its own, and
// else the entry as it was, but for an earlier version's line where no file
// is; never busy, as no run changes the file.
void keep(const RecordEntry& entry, const Held& held, Record* record) {
  if (held.found == Found::kOther && entry.wrote(held.digest)) {
    record->add(entry.path, held.digest);
    return;
  }
  if (entry.any && held.found != Found::kOther) return;
  RecordEntry kept = entry;
  kept.busy = false;
  kept.any = false;
  if (!kept.digests.empty()) record->add(kept);
}

// Returns the busy entry of `path` while its file goes from the bytes of
// `from`, where given, to those of `to`, where given.
RecordEntry busy(const std::string& path, const Digest* from,
                 const Digest* to) {
  RecordEntry entry{path, {}, true, false};
  if (from != nullptr) entry.digests.push_back(*from);
  if (to != nullptr) entry.digests.push_back(*to);
  return entry;
}

}  // namespace

Plan planFolder(std::vector<BuildClass>* classes,
                std::vector<StaleClass>* stale, const Record& record,
                bool remove_stale) {
  Plan plan;
  // The stale classes first: one that goes frees its file for a class that
  // differs from it only in case.
  std::set<std::string> removed_folded;
  for (StaleClass& one : *stale) {
    const RecordEntry& entry = *one.entry;
    if (!remove_stale) {
      one.step = StaleClass::Step::kKeep;
    } else if (one.held.found == Found::kMissing) {
      one.step = StaleClass::Step::kGone;
    } else if (one.held.found == Found::kOther &&
               !entry.wrote(one.held.digest)) {
      one.step = StaleClass::Step::kRefuseChanged;
    } else if (one.held.temporaryTaken) {
      one.step = StaleClass::Step::kRefuseTemporary;
    } else {
      // Blocked too: its removal fails, and says why.
      one.step = StaleClass::Step::kRemove;
      removed_folded.insert(foldedPath(entry.path));
    }
    switch (one.step) {
      case StaleClass::Step::kRemove:
        plan.changes = true;
        if (one.held.found == Found::kOther) {
          plan.during.add(busy(entry.path, &one.held.digest, nullptr));
        } else {
          keep(entry, one.held, &plan.during);
        }
        break;
      case StaleClass::Step::kGone:
        break;
      case StaleClass::Step::kKeep:
      case StaleClass::Step::kRefuseChanged:
      case StaleClass::Step::kRefuseTemporary:
        keep(entry, one.held, &plan.during);
        keep(entry, one.held, &plan.after);
        break;
    }
  }
  for (BuildClass& one : *classes) {
    if (!one.made.made) continue;
    const RecordEntry* entry = record.find(one.made.path);
    Digest digest = digestOf(one.made.text);
    switch (one.held.found) {
      case Found::kMissing:
        one.step = Step::kCreate;
        break;
      case Found::kSame:
        one.step = entry != nullptr ? Step::kKeep : Step::kAdopt;
        break;
      case Found::kOther:
        if (entry != nullptr) {
          one.step = entry->wrote(one.held.digest) ? Step::kReplace
                                                   : Step::kRefuseChanged;
        } else if (removed_folded.count(foldedPath(one.made.path)) != 0) {
          one.step = Step::kCreate;
        } else {
          one.step = Step::kRefuseOther;
        }
        break;
      case Found::kBlocked:
        one.step = Step::kRefuseBlocked;
        break;
    }
    if ((one.step == Step::kCreate || one.step == Step::kReplace) &&
        one.held.temporaryTaken) {
      one.step = Step::kRefuseTemporary;
    }
    switch (one.step) {
      case Step::kCreate:
        plan.changes = true;
        plan.during.add(busy(one.made.path, nullptr, &digest));
        plan.after.add(one.made.path, digest);
        break;
      case Step::kReplace:
        plan.changes = true;
        plan.during.add(busy(one.made.path, &one.held.digest, &digest));
        plan.after.add(one.made.path, digest);
        break;
      case Step::kKeep:
      case Step::kAdopt:
        plan.during.add(one.made.path, digest);
        plan.after.add(one.made.path, digest);
        break;
      case Step::kRefuseOther:
      case Step::kRefuseChanged:
      case Step::kRefuseBlocked:
      case Step::kRefuseTemporary:
        if (entry != nullptr) {
          keep(*entry, one.held, &plan.during);
          keep(*entry, one.held, &plan.after);
        }
        break;
      case Step::kNone:
        break;
    }
  }
  plan.during.sort();
  plan.after.sort();
  return plan;
}

}  // namespace beangen
