/*
 * Keeps a folder of generated .java files in step with a plan, touching only paths that its own
 * record lists or the plan names. open() comes first, since the other calls work in the folder it
 * opens and under its lock. readRecord() then loads the earlier list, survey() compares each class
 * with what is there, and apply() carries out the resulting plan. Record and classes both go
 * through write(), so a reader sees an old file or a whole new one. record_text_, set by
 * readRecord(), lets apply() skip rewriting an unchanged record.
 */
#include "output_folder.h"

#include <errno.h>

#include <algorithm>

#include "java_names.h"

namespace beangen {
namespace {

// Needs no special case on reading: it does not end in ".java", so isGeneratedPath() drops it.
constexpr std::string_view kRecordHeading =
    "# beangen-build: the classes it wrote in this folder\n";

// Returns the temporary file of `path`: .NAME.beangen-tmp beside it.
std::string temporaryOf(std::string_view path) {
  // "org/example/A.java" gives "org/example/.A.java.beangen-tmp": the same folder, so the final
  // rename never crosses folders.
  size_t slash = path.rfind('/');
  size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  return std::string(path.substr(0, name)) + std::string(kTemporaryPrefix) +
         std::string(path.substr(name)) + std::string(kTemporarySuffix);
}

// Returns the record's text for `paths`.
std::string recordText(const std::vector<std::string>& paths) {
  std::string text(kRecordHeading);
  for (const std::string& path : paths) text += path + "\n";
  return text;
}

}  // namespace

bool isGeneratedPath(std::string_view path) {
  constexpr std::string_view kExtension = ".java";
  // The length test refuses a bare ".java" and keeps the subtraction after it from wrapping.
  if (path.size() <= kExtension.size() ||
      path.substr(path.size() - kExtension.size()) != kExtension) {
    return false;
  }
  path.remove_suffix(kExtension.size());
  for (;;) {
    size_t slash = path.find('/');
    // An empty part or ".." is no identifier, so "/A.java" and "../A.java" are refused and no
    // accepted path leads out of the folder.
    if (checkClassName(path.substr(0, slash)) != NameFault::kNone) {
      return false;
    }
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

FolderFault OutputFolder::open() {
  if (int error = files_.openFolder(path_)) {
    return FolderFault{FolderFault::Action::kOpen, "", error};
  }
  if (int error = files_.lock(std::string(kLockName))) {
    return FolderFault{FolderFault::Action::kLock, std::string(kLockName),
                       error};
  }
  return FolderFault();
}

int OutputFolder::readRecord(std::vector<std::string>* paths) {
  paths->clear();
  BufferSink text;
  int error = files_.read(std::string(kRecordName), kLongestRecord, &text);
  if (error == ENOENT) return 0;
  if (error != 0) return error;
  // Kept as read, refused lines included, so a record that differs in any byte from recordText()
  // is written anew.
  record_text_ = std::string(text.bytes());
  std::string_view rest = text.bytes();
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (isGeneratedPath(line)) paths->emplace_back(line);
    // A last line without a newline has been taken by now.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return 0;
}

FolderClass OutputFolder::survey(const std::string& path,
                                 std::string_view bytes) {
  FolderClass found{path, Found::kMissing, 0};
  BufferSink held;
  // The limit is the new class's own size: for 900 bytes, a file of 901 is kTooLarge and so
  // differs without a comparison.
  int error = files_.read(path, bytes.size(), &held);
  if (error == 0) {
    found.found = held.bytes() == bytes ? Found::kSame : Found::kOther;
  } else if (error == kTooLarge) {
    found.found = Found::kOther;
  } else if (error != ENOENT) {
    found.found = Found::kBlocked;
    found.error = error;
  }
  return found;
}

Applied OutputFolder::apply(const Plan& plan,
                            const std::vector<FolderClass>& classes,
                            const std::vector<std::string_view>& bytes) {
  using Action = FolderFault::Action;
  Applied applied;
  auto fault = [&](Action action, const std::string& path, int error) {
    applied.faults.push_back(FolderFault{action, path, error});
  };
  const std::string record(kRecordName);
  // Listed before anything changes, so a run stopped midway leaves its files on record; if this
  // fails, no class is touched.
  if (int error = writeRecord(plan.before)) {
    fault(Action::kRecord, record, error);
    return applied;
  }
  // What a stopped run may have left: never anyone else's files.
  files_.remove(temporaryOf(record));
  for (const std::string& path : plan.before) {
    files_.remove(temporaryOf(path));
  }

  std::vector<std::string> after = plan.after;
  auto forget = [&](const std::string& path) {
    after.erase(std::remove(after.begin(), after.end(), path), after.end());
  };
  for (const std::string& path : plan.removals) {
    int error = files_.remove(path);
    if (error == 0) {
      applied.removed.push_back(path);
    } else if (error != ENOENT) {
      // Listed until it is gone, so that a later run removes it.
      fault(Action::kRemove, path, error);
      after.push_back(path);
    }
  }
  // `classes`, `plan.steps` and `bytes` are matched by index, so they must be equally long and in
  // one order.
  for (size_t i = 0; i < classes.size(); ++i) {
    Step step = plan.steps[i];
    if (step != Step::kCreate && step != Step::kReplace) continue;
    const std::string& path = classes[i].path;
    int error = write(path, bytes[i], step == Step::kReplace);
    if (error == 0) {
      applied.written.push_back(path);
      continue;
    }
    fault(error == EEXIST ? Action::kForeign : Action::kWrite, path, error);
    if (step == Step::kReplace) {
      // The older class would be compiled as if it were this one.
      int removed = files_.remove(path);
      if (removed != 0 && removed != ENOENT) {
        fault(Action::kRemove, path, removed);
        // Skips forget(): the old class is still there and must stay on record.
        continue;
      }
    }
    forget(path);
  }
  if (int error = writeRecord(after)) fault(Action::kRecord, record, error);
  return applied;
}

std::string OutputFolder::fullPath(const std::string& path) const {
  if (path.empty()) return path_;
  if (!path_.empty() && path_.back() == '/') return path_ + path;
  return path_ + "/" + path;
}

int OutputFolder::write(const std::string& path, std::string_view bytes,
                        bool replace) {
  if (int error = makeFoldersOf(path)) return error;
  std::string temporary = temporaryOf(path);
  int error = files_.create(temporary, bytes);
  if (error == EEXIST) {
    // Left by a run stopped before its sweep: never anyone else's.
    files_.remove(temporary);
    error = files_.create(temporary, bytes);
  }
  // Without `replace`, a file already at `path` gives EEXIST here, which apply() reports as
  // kForeign.
  if (error == 0) error = files_.rename(temporary, path, replace);
  if (error != 0) files_.remove(temporary);
  return error;
}

int OutputFolder::makeFoldersOf(const std::string& path) {
  // For "org/example/A.java" this makes "org", then "org/example"; the part after the last slash
  // is the file.
  for (size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (made_.count(folder) != 0) continue;
    if (int error = files_.makeFolder(folder)) return error;
    // Noted only on success, so a folder that failed is tried again for the next class.
    made_.insert(folder);
  }
  return 0;
}

int OutputFolder::writeRecord(const std::vector<std::string>& paths) {
  std::string text = recordText(paths);
  if (text == record_text_) return 0;
  if (int error = write(std::string(kRecordName), text, true)) return error;
  // Updated only once the file is in place, so after a failed write the next call does not take
  // the record as current.
  record_text_ = std::move(text);
  return 0;
}

}  // namespace beangen
