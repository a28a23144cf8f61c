#include "output_folder.h"

#include <errno.h>

#include <algorithm>

#include "java_names.h"

namespace beangen {
namespace {

// Returns the temporary file of `path`: .NAME.beangen-tmp beside it.
std::string temporaryOf(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  return std::string(path.substr(0, name)) + std::string(kTemporaryPrefix) +
         std::string(path.substr(name)) + std::string(kTemporarySuffix);
}

// Returns the folder of `path` below the output folder, "" for the folder
// itself, and its name in `*name`.
std::string parentOf(std::string_view path, std::string_view* name) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    *name = path;
    return std::string();
  }
  *name = path.substr(slash + 1);
  return std::string(path.substr(0, slash));
}

// Takes a file's bytes, as a sink: their digest, and whether they are
// `expected`.
class Surveyor : public ByteSink {
 public:
  explicit Surveyor(const std::string* expected) : expected_(expected) {}

  IoResult write(const char* data, size_t size) override {
    hash_.write(data, size);
    if (same_) {
      same_ = expected_ != nullptr && expected_->size() - at_ >= size &&
              expected_->compare(at_, size, data, size) == 0;
      at_ += size;
    }
    return IoResult{size, 0};
  }

  bool same() const { return same_ && at_ == expected_->size(); }
  Digest digest() { return hash_.finish(); }

 private:
  const std::string* expected_;
  Sha256 hash_;
  size_t at_ = 0;
  bool same_ = true;
};

}  // namespace

OutputFolder::OutputFolder(FileSystem& files, std::string path,
                           std::string state_path)
    : files_(files),
      path_(std::move(path)),
      state_path_(std::move(state_path)) {}

FolderFault OutputFolder::open() {
  if (int error = files_.openFolder(path_, &classes_)) {
    return FolderFault{FolderFault::Action::kOpen, path_, error};
  }
  state_ = classes_.get();
  if (!state_path_.empty()) {
    if (int error = files_.openFolder(state_path_, &own_state_)) {
      return FolderFault{FolderFault::Action::kOpenState, state_path_, error};
    }
    state_ = own_state_.get();
  }
  // A record is taken only from a folder of the user's own.
  FolderFault untrusted =
      trust(*state_, state_path_.empty() ? path_ : state_path_, false);
  if (untrusted.action == FolderFault::Action::kNone && own_state_) {
    untrusted = trust(*classes_, path_, true);
  }
  if (untrusted.action != FolderFault::Action::kNone) return untrusted;
  if (int error = state_->lock(std::string(kLockName))) {
    return FolderFault{FolderFault::Action::kLock, statePath(kLockName), error};
  }
  return FolderFault();
}

int OutputFolder::readRecord(std::string* path) {
  RecordReader reader;
  *path = statePath(kRecordName);
  int error = state_->read(std::string(kRecordName), kLongestRecord, &reader);
  if (error == 0) {
    read_ = reader.finish(&record_as_read_);
  } else if (error == ENOENT && own_state_ != nullptr) {
    // An earlier version kept its record in the output folder.
    RecordReader earlier;
    error = classes_->read(std::string(kRecordName), kLongestRecord, &earlier);
    if (error == 0) {
      earlier_record_ = true;
      bool unused;
      read_ = earlier.finish(&unused);
    } else if (error != ENOENT) {
      *path = fullPath(kRecordName);
    }
  }
  return error == ENOENT ? 0 : error;
}

const OutputFolder::Listing& OutputFolder::listing(const std::string& path) {
  auto known = listings_.find(path);
  if (known != listings_.end()) return known->second;
  Listing& listed = listings_[path];
  std::vector<FolderEntry> entries;
  listed.error = classes_->list(path, &entries);
  for (FolderEntry& entry : entries) {
    listed.folded.insert(foldedPath(entry.name));
    listed.names.push_back(std::move(entry.name));
  }
  return listed;
}

Held OutputFolder::look(const std::string& path, const std::string* expected) {
  Held held;
  std::string_view name;
  const Listing& listed = listing(parentOf(path, &name));
  // What the folder's listing lacks is not there, found without a call; a
  // listing in any case, where the file system may ignore it.
  if (listed.error == ENOENT ||
      (listed.error == 0 &&
       listed.folded.count(foldedPath(std::string(name))) == 0)) {
    return held;
  }
  Surveyor bytes(expected);
  int error = classes_->read(path, UINT64_MAX, &bytes);
  if (error == 0) {
    held.found = bytes.same() ? Found::kSame : Found::kOther;
    held.digest = bytes.digest();
  } else if (error != ENOENT) {
    held.found = Found::kBlocked;
    held.error = error;
  }
  return held;
}

void OutputFolder::survey(std::vector<BuildClass>* classes,
                          std::vector<StaleClass>* stale) {
  for (BuildClass& one : *classes) {
    if (one.made.made) one.held = look(one.made.path, &one.made.text);
  }
  for (StaleClass& one : *stale) one.held = look(one.entry->path, nullptr);
}

Applied OutputFolder::apply(const Plan& plan,
                            const std::vector<BuildClass>& classes,
                            const std::vector<StaleClass>& stale) {
  using Action = FolderFault::Action;
  Applied applied;
  // Left by a stopped run, and in the way of the record's next write.
  state_->remove(temporaryOf(kRecordName));
  // The record as it is lists the files that are there; it grows by what
  // the run adds, where that is new to it.
  bool adds = false;
  for (const RecordEntry& entry : plan.added.entries()) {
    const RecordEntry* listed = read_.find(entry.path);
    adds = adds || listed == nullptr || !listed->wrote(entry.digests[0]);
  }
  if (adds) {
    if (FolderFault fault = writeRecord(read_.text(plan.added));
        fault.action != Action::kNone) {
      applied.faults.push_back(fault);
      return applied;
    }
  }
  sweep();

  // Where a step fails, the record keeps what it listed before, or drops a
  // file that is gone.
  Record after = plan.after;
  std::set<std::string> dropped;
  auto fault = [&](Action action, const std::string& path, int error) {
    applied.faults.push_back(FolderFault{action, fullPath(path), error});
  };
  for (const StaleClass& one : stale) {
    if (one.step != StaleClass::Step::kRemove) continue;
    int error = classes_->remove(one.entry->path);
    if (error == 0) {
      applied.removed.push_back(one.entry->path);
    } else if (error != ENOENT) {
      // Listed until it is gone, so that a later run removes it.
      fault(Action::kRemove, one.entry->path, error);
      after.add(*one.entry);
    }
  }
  for (const BuildClass& one : classes) {
    if (one.step != Step::kCreate && one.step != Step::kReplace) continue;
    const std::string& path = one.made.path;
    FolderFault failed =
        write(*classes_, path, one.made.text, one.step == Step::kReplace);
    if (failed.action == Action::kNone) {
      applied.written.push_back(path);
      continue;
    }
    applied.faults.push_back(failed);
    if (one.step == Step::kReplace) {
      // The older class would be compiled as if it were this one.
      int removed = classes_->remove(path);
      if (removed != 0 && removed != ENOENT) {
        fault(Action::kRemove, path, removed);
        // It holds the older bytes or the new.
        after.add(*read_.find(path));
        continue;
      }
    }
    dropped.insert(path);
  }
  if (!dropped.empty()) {
    Record kept;
    for (const RecordEntry& entry : after.entries()) {
      if (dropped.count(entry.path) == 0) kept.add(entry);
    }
    after = std::move(kept);
  }
  after.sort();
  FolderFault written;
  if (!record_as_read_ || !(after == read_)) {
    std::string text = after.text();
    if (text != written_) written = writeRecord(text);
  }
  if (FolderFault fault = written; fault.action != Action::kNone) {
    applied.faults.push_back(fault);
  } else if (earlier_record_) {
    // What an earlier version kept in the output folder goes, now that the
    // state folder holds the record: the folder holds nothing but classes.
    for (std::string_view name : {kRecordName, kLockName}) {
      classes_->remove(std::string(name));
    }
    classes_->remove(temporaryOf(kRecordName));
    earlier_record_ = false;
  }
  return applied;
}

std::string OutputFolder::fullPath(std::string_view path) const {
  if (path.empty()) return path_;
  if (!path_.empty() && path_.back() == '/') return path_ + std::string(path);
  return path_ + "/" + std::string(path);
}

std::string OutputFolder::statePath(std::string_view name) const {
  if (state_path_.empty()) return fullPath(name);
  if (state_path_.back() == '/') return state_path_ + std::string(name);
  return state_path_ + "/" + std::string(name);
}

FolderFault OutputFolder::write(Folder& folder, const std::string& path,
                                std::string_view bytes, bool replace) {
  using Action = FolderFault::Action;
  bool in_state = &folder != classes_.get();
  auto shown = [&](const std::string& name) {
    return in_state ? statePath(name) : fullPath(name);
  };
  if (!in_state) {
    if (int error = makeFoldersOf(path)) {
      return FolderFault{Action::kWrite, shown(path), error};
    }
  }
  std::string temporary = temporaryOf(path);
  int error = folder.create(temporary, bytes);
  if (error == EEXIST) {
    // Not one a stopped run of this folder left: the sweep took those.
    return FolderFault{Action::kTemporary, shown(temporary), error};
  }
  if (error == 0) error = folder.rename(temporary, path, replace);
  if (error == 0) return FolderFault();
  folder.remove(temporary);
  return FolderFault{error == EEXIST ? Action::kForeign : Action::kWrite,
                     shown(path), error};
}

FolderFault OutputFolder::trust(Folder& folder, const std::string& shown,
                                bool with_record) {
  using Action = FolderFault::Action;
  TrustUser user;
  std::vector<ChainEntry> chain;
  int error = folder.describe(std::string(kRecordName), &user, &chain);
  // What was seen of the chain is judged first: where another user moved a
  // folder of it meanwhile, one that they could change was seen on the way.
  Distrust distrust = trustFault(user, chain);
  bool has_record = error == 0 && !chain.empty() &&
                    chain.back().kind != ChainEntry::Kind::kFolder;
  if (distrust.reason != Distrust::Reason::kNone &&
      (!with_record || has_record || error != 0)) {
    return FolderFault{Action::kUntrusted, shown, 0, distrust};
  }
  if (error != 0) {
    return FolderFault{with_record ? Action::kOpen : Action::kOpenState, shown,
                       error};
  }
  return FolderFault();
}

int OutputFolder::makeFoldersOf(const std::string& path) {
  for (size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (made_.count(folder) != 0) continue;
    if (int error = classes_->makeFolder(folder)) return error;
    made_.insert(folder);
  }
  return 0;
}

FolderFault OutputFolder::writeRecord(const std::string& text) {
  record_as_read_ = false;
  written_.clear();
  FolderFault fault = write(*state_, std::string(kRecordName), text, true);
  if (fault.action != FolderFault::Action::kNone) {
    fault.action = FolderFault::Action::kRecord;
  } else {
    written_ = text;
  }
  return fault;
}

void OutputFolder::sweep() {
  // Never anyone else's: each is the temporary file of one of the record's.
  std::set<std::string> folders;
  for (const RecordEntry& entry : read_.entries()) {
    std::string_view name;
    folders.insert(parentOf(entry.path, &name));
  }
  for (const std::string& folder : folders) {
    for (const std::string& name : listing(folder).names) {
      if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() ||
          name.compare(0, kTemporaryPrefix.size(), kTemporaryPrefix) != 0 ||
          name.compare(name.size() - kTemporarySuffix.size(),
                       kTemporarySuffix.size(), kTemporarySuffix) != 0) {
        continue;
      }
      std::string of = name.substr(
          kTemporaryPrefix.size(),
          name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
      std::string path = folder.empty() ? of : folder + "/" + of;
      if (read_.find(path) != nullptr) classes_->remove(temporaryOf(path));
    }
  }
}

}  // namespace beangen
