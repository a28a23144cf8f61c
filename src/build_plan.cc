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
    } else {
      // Blocked too: its removal fails, and says why.
      one.step = StaleClass::Step::kRemove;
      removed_folded.insert(foldedPath(entry.path));
    }
    if (one.step == StaleClass::Step::kKeep ||
        one.step == StaleClass::Step::kRefuseChanged) {
      plan.after.add(entry);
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
    switch (one.step) {
      case Step::kCreate:
      case Step::kReplace:
      case Step::kAdopt:
        plan.added.add(one.made.path, digest);
        plan.after.add(one.made.path, digest);
        break;
      case Step::kKeep:
        plan.after.add(one.made.path, digest);
        break;
      case Step::kRefuseOther:
      case Step::kRefuseChanged:
      case Step::kRefuseBlocked:
        if (entry != nullptr) plan.after.add(*entry);
        break;
      case Step::kNone:
        break;
    }
  }
  plan.added.sort();
  plan.after.sort();
  return plan;
}

}  // namespace beangen
