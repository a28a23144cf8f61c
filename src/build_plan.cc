#include "build_plan.h"

#include <set>

namespace beangen {
namespace {

// Adds `path` to `*paths` unless `*seen` has it.
void addOnce(const std::string& path, std::set<std::string>* seen,
             std::vector<std::string>* paths) {
  if (seen->insert(path).second) paths->push_back(path);
}

}  // namespace

std::string foldedPath(std::string path) {
  for (char& c : path) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return path;
}

Plan planFolder(const std::vector<FolderClass>& classes,
                const std::vector<std::string>& recorded, bool remove_stale) {
  const std::set<std::string> listed(recorded.begin(), recorded.end());
  std::set<std::string> made;
  for (const FolderClass& one : classes) made.insert(one.path);
  // The record's classes that no class here names, and their folded paths.
  std::vector<std::string> stale;
  std::set<std::string> stale_folded;
  for (const std::string& path : recorded) {
    if (made.count(path) != 0) continue;
    stale.push_back(path);
    stale_folded.insert(foldedPath(path));
  }

  Plan plan;
  std::set<std::string> in_before(recorded.begin(), recorded.end());
  std::set<std::string> in_after;
  plan.before = recorded;
  for (const FolderClass& one : classes) {
    bool ours = listed.count(one.path) != 0;
    Step step = Step::kRefuse;
    switch (one.found) {
      case Found::kMissing:
        step = Step::kCreate;
        break;
      case Found::kSame:
        step = ours ? Step::kKeep : Step::kAdopt;
        break;
      case Found::kOther:
        if (ours) {
          step = Step::kReplace;
        } else if (remove_stale &&
                   stale_folded.count(foldedPath(one.path)) != 0) {
          step = Step::kCreate;
        }
        break;
      case Found::kBlocked:
        break;
    }
    plan.steps.push_back(step);
    if (step != Step::kKeep && step != Step::kRefuse) {
      addOnce(one.path, &in_before, &plan.before);
    }
    if (step != Step::kRefuse || ours) {
      addOnce(one.path, &in_after, &plan.after);
    }
  }
  for (const std::string& path : stale) {
    if (remove_stale) {
      plan.removals.push_back(path);
    } else {
      addOnce(path, &in_after, &plan.after);
    }
  }
  return plan;
}

}  // namespace beangen
