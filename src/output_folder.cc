#include "output_folder.h"

#include <errno.h>

#include <algorithm>

#include "java_names.h"

namespace beangen {
namespace {

using Action = FolderFault::Action;

// Returns the temporary file of `path`: .NAME.beangen-tmp beside it.
std::string temporaryOf(std::string_view path) {
  // "org/example/A.java" gives "org/example/.A.java.beangen-tmp": the same folder, so the final
  // rename never crosses folders.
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

// Takes a file's bytes, as a sink: whether they could be a record's that a
// run stopped writing.
class RecordStart : public ByteSink {
 public:
  IoResult write(const char* data, size_t size) override {
    std::string_view bytes(data, size);
    if (start_.size() < 512) {
      start_.append(bytes.substr(0, 512 - start_.size()));
    }
    nul_ = nul_ && bytes.find_first_not_of('\0') == std::string_view::npos;
    return IoResult{size, 0};
  }

  bool isRecords() const { return nul_ || isRecordStart(start_); }

 private:
  std::string start_;
  bool nul_ = true;
};

// Reads the digest of the file `path` of `folder` into `*digest`.
int digestAt(Folder& folder, const std::string& path, Digest* digest) {
  Surveyor bytes(nullptr);
  if (int error = folder.read(path, UINT64_MAX, &bytes)) return error;
  *digest = bytes.digest();
  return 0;
}

// Returns the parts of `path` between its slashes.
std::vector<std::string_view> partsOf(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

}  // namespace

std::string relativePath(std::string_view from, std::string_view to) {
  std::vector<std::string_view> start = partsOf(from);
  std::vector<std::string_view> end = partsOf(to);
  // A drive of Windows' ("C:") or a server's share ("//host") is a root of
  // its own: nothing leads from one to another.
  auto root = [](std::string_view path,
                 const std::vector<std::string_view>& parts) -> std::string {
    if (path.substr(0, 2) == "//") return "//";
    if (!parts.empty() && parts[0].size() == 2 && parts[0][1] == ':') {
      return std::string(parts[0]);
    }
    return "/";
  };
  if (root(from, start) != root(to, end)) return std::string(to);
  size_t common = 0;
  while (common < start.size() && common < end.size() &&
         start[common] == end[common]) {
    ++common;
  }
  std::string path;
  for (size_t i = common; i < start.size(); ++i) path += "../";
  for (size_t i = common; i < end.size(); ++i) {
    path += std::string(end[i]) + "/";
  }
  if (path.empty()) return std::string(kThisFolder);
  path.pop_back();
  return path;
}

OutputFolder::OutputFolder(FileSystem& files, std::string path,
                           std::string state_path)
    : files_(files),
      path_(std::move(path)),
      state_path_(std::move(state_path)) {}

FolderFault OutputFolder::open() {
  if (int error = files_.openFolder(path_, &classes_)) {
    return FolderFault{Action::kOpen, path_, error};
  }
  state_ = classes_.get();
  name_ = std::string(kThisFolder);
  if (!state_path_.empty()) {
    if (int error = files_.openFolder(state_path_, &own_state_)) {
      return FolderFault{Action::kOpenState, state_path_, error};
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
    return FolderFault{Action::kLock, statePath(kLockName), error};
  }
  if (own_state_ != nullptr) {
    // The record names the output folder by its path from the state
    // folder, which holds for a tree copied or moved whole.
    std::string output, state;
    if (int error = classes_->realPath(&output)) {
      return FolderFault{Action::kOpen, path_, error};
    }
    if (int error = own_state_->realPath(&state)) {
      return FolderFault{Action::kOpenState, state_path_, error};
    }
    name_ = relativePath(state, output);
  }
  return FolderFault();
}

int OutputFolder::readRecord(std::string* path) {
  RecordReader reader(name_);
  *path = statePath(kRecordName);
  int error = state_->read(std::string(kRecordName), kLongestRecord, &reader);
  if (error == 0) {
    read_ = reader.finish(&record_as_read_);
  } else if (error != ENOENT) {
    return error;
  } else {
    bool unused;
    read_ = RecordReader(name_).finish(&unused);
  }
  if (!read_.named && own_state_ != nullptr) {
    // An earlier version, or a run without a state folder of its own, kept
    // the record in the output folder.
    RecordReader earlier{std::string(kThisFolder)};
    error = classes_->read(std::string(kRecordName), kLongestRecord, &earlier);
    if (error == 0) {
      bool unused;
      RecordFile found = earlier.finish(&unused);
      if (found.named) {
        // Removed once taken over, unless other folders keep their classes
        // in it too.
        earlier_record_ = found.others.empty();
        read_.own = std::move(found.own);
        read_.named = true;
        record_as_read_ = false;
      }
    } else if (error != ENOENT) {
      *path = fullPath(kRecordName);
      return error;
    }
  }
  return 0;
}

std::vector<std::string> OutputFolder::othersOnly() const {
  std::vector<std::string> names;
  if (read_.named) return names;
  for (const auto& [name, lines] : read_.others) names.push_back(name);
  return names;
}

const OutputFolder::Listing& OutputFolder::listing(const std::string& path) {
  auto known = listings_.find(path);
  if (known != listings_.end()) return known->second;
  Listing& listed = listings_[path];
  std::vector<FolderEntry> entries;
  listed.error = classes_->list(path, &entries);
  for (FolderEntry& entry : entries) {
    listed.folded.insert(foldedPath(entry.name));
    listed.names[std::move(entry.name)] = entry.kind;
  }
  return listed;
}

Held OutputFolder::look(const std::string& path, const std::string* expected) {
  Held held;
  held.temporaryTaken = temporaryTaken(path);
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

bool OutputFolder::temporaryTaken(const std::string& path) {
  std::string_view name;
  std::string folder = parentOf(path, &name);
  const Listing& listed = listing(folder);
  auto found = listed.names.find(temporaryOf(name));
  if (found == listed.names.end()) return false;
  return !temporaryIsOurs(path, found->second);
}

bool OutputFolder::temporaryIsOurs(const std::string& path,
                                   FolderEntry::Kind kind) {
  auto known = temporaries_.find(path);
  if (known != temporaries_.end()) return known->second;
  bool ours = false;
  const RecordEntry* entry = read_.own.find(path);
  if (entry != nullptr && kind == FolderEntry::Kind::kFile) {
    // A run was writing it, or it holds bytes beangen-build wrote there (a
    // removal a stopped machine undid, an earlier version's run stopped).
    Digest held;
    ours = entry->busy || (digestAt(*classes_, temporaryOf(path), &held) == 0 &&
                           std::binary_search(entry->digests.begin(),
                                              entry->digests.end(), held));
  }
  temporaries_[path] = ours;
  return ours;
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
  Applied applied;
  clearRecordTemporary();
  sweep();
  // Before any class changes, the record lists each file the run changes
  // as busy, with the bytes it holds and will hold.
  if (plan.changes && (!record_as_read_ || !(plan.during == read_.own))) {
    if (FolderFault fault = writeRecord(read_.text(plan.during));
        fault.action != Action::kNone) {
      applied.faults.push_back(fault);
      return applied;
    }
  }

  // What the record lists at the end, where a step failed: the path's entry
  // instead of plan.after's, or none.
  std::map<std::string, RecordEntry> listed;
  std::set<std::string> dropped;
  std::set<std::string> changed;
  auto during = [&](const std::string& path) {
    const RecordEntry* entry = plan.during.find(path);
    return entry != nullptr ? *entry : RecordEntry{path, {}, false, false};
  };
  auto notBusy = [&](const std::string& path) {
    RecordEntry entry = during(path);
    entry.busy = false;
    return entry;
  };
  // Removes the class at `path` where it is still beangen-build's.
  auto removeClass = [&](const std::string& path) {
    changed.insert(path);
    bool gone;
    RecordEntry kept;
    FolderFault removed = removeOurs(path, during(path), &gone, &kept);
    if (removed.action != Action::kNone) applied.faults.push_back(removed);
    if (gone) {
      dropped.insert(path);
    } else {
      listed[path] = kept;
    }
    return removed.action == Action::kNone && gone;
  };

  // The stale classes go first: a class that differs from one only in case
  // takes its file, and its temporary file's name, where case is ignored.
  for (const StaleClass& one : stale) {
    if (one.step != StaleClass::Step::kRemove) continue;
    if (removeClass(one.entry->path)) {
      applied.removed.push_back(one.entry->path);
    }
  }

  // Each class whole in its temporary file, and all of them made to last,
  // before any takes its place. Where one cannot be written, the older
  // class goes: it would be compiled as if it were this one.
  std::vector<const BuildClass*> pending;
  std::vector<std::string> temporaries;
  auto failedWrite = [&](const BuildClass& one) {
    if (one.step == Step::kReplace) {
      removeClass(one.made.path);
    } else {
      dropped.insert(one.made.path);
    }
  };
  for (const BuildClass& one : classes) {
    if (one.step != Step::kCreate && one.step != Step::kReplace) continue;
    FolderFault failed = writeTemporary(one.made.path, one.made.text);
    if (failed.action == Action::kNone) {
      pending.push_back(&one);
      temporaries.push_back(temporaryOf(one.made.path));
      continue;
    }
    applied.faults.push_back(failed);
    if (failed.action != Action::kTemporary) failedWrite(one);
  }
  std::vector<int> flushed;
  if (!temporaries.empty()) classes_->flush(temporaries, &flushed);
  std::vector<const BuildClass*> placed;
  for (size_t i = 0; i < pending.size(); ++i) {
    if (flushed[i] == 0) {
      placed.push_back(pending[i]);
      continue;
    }
    applied.faults.push_back(FolderFault{
        Action::kWrite, fullPath(pending[i]->made.path), flushed[i]});
    dropTemporary(pending[i]->made.path);
    failedWrite(*pending[i]);
  }
  for (const BuildClass* one : placed) {
    const std::string& path = one->made.path;
    changed.insert(path);
    FolderFault failed;
    if (one->step == Step::kReplace) {
      failed = replace(path, during(path));
    } else {
      bool both = false;
      if (int error =
              moveNoReplace(*classes_, temporaryOf(path), path, &both)) {
        failed =
            FolderFault{error == EEXIST ? Action::kForeign : Action::kWrite,
                        fullPath(path), error};
        dropTemporary(path);
        // Maybe an empty file of the run's in the class's place: busy.
        if (error != EEXIST) left_.emplace(path, EBUSY);
      } else if (both) {
        left_.emplace(path, EBUSY);
      }
    }
    if (failed.action == Action::kNone) {
      applied.written.push_back(path);
      continue;
    }
    applied.faults.push_back(failed);
    switch (failed.action) {
      case Action::kChanged:
      case Action::kSetAside:
        // The file there was changed during the run and is kept; the
        // record keeps what it knew of the path.
        listed[path] = notBusy(path);
        break;
      case Action::kWrite:
        failedWrite(*one);
        break;
      default:
        dropped.insert(path);
        break;
    }
  }
  // A temporary file that could not be removed stays busy, for a later run
  // to remove.
  for (const auto& [path, error] : left_) {
    RecordEntry entry = listed.count(path) != 0 ? listed[path] : during(path);
    for (const Digest& digest : during(path).digests) {
      entry.digests.push_back(digest);
    }
    entry.busy = true;
    listed[path] = entry;
    dropped.erase(path);
    if (error != EBUSY) {
      applied.faults.push_back(
          FolderFault{Action::kTemporaryLeft, temporaryPath(path), error});
    }
  }

  // Every folder that changed, and each above it, made to last before the
  // record says so; where one cannot be, the record stays as it was during
  // the run, which holds whatever lasts.
  std::set<std::string> folders;
  for (const std::string& path : changed) {
    std::string_view name;
    std::string folder = parentOf(path, &name);
    for (;;) {
      folders.insert(folder);
      if (folder.empty()) break;
      folder = parentOf(folder, &name);
    }
  }
  for (const std::string& folder : folders) {
    if (int error = classes_->flushFolder(folder)) {
      applied.faults.push_back(
          FolderFault{Action::kLast, fullPath(folder), error});
      return applied;
    }
  }

  Record after;
  for (const RecordEntry& entry : plan.after.entries()) {
    if (dropped.count(entry.path) == 0 && listed.count(entry.path) == 0) {
      after.add(entry);
    }
  }
  for (const auto& [path, entry] : listed) {
    if (!entry.digests.empty()) after.add(entry);
  }
  after.sort();
  if (!record_as_read_ || !(after == read_.own)) {
    std::string text = read_.text(after);
    if (text != written_) {
      if (FolderFault written = writeRecord(text);
          written.action != Action::kNone) {
        applied.faults.push_back(written);
        return applied;
      }
    }
  }
  if (earlier_record_) {
    // What was kept in the output folder goes, now that the state folder
    // holds the record: the folder holds nothing but classes.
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

std::string OutputFolder::temporaryPath(std::string_view path) const {
  return fullPath(temporaryOf(path));
}

FolderFault OutputFolder::writeTemporary(const std::string& path,
                                         std::string_view bytes) {
  if (int error = makeFoldersOf(path)) {
    return FolderFault{Action::kWrite, fullPath(path), error};
  }
  std::string temporary = temporaryOf(path);
  int error = classes_->create(temporary, bytes);
  if (error == EEXIST) {
    // Not one a stopped run of this folder left: the sweep took those.
    return FolderFault{Action::kTemporary, fullPath(temporary), error};
  }
  if (error == 0) return FolderFault();
  dropTemporary(path);
  return FolderFault{Action::kWrite, fullPath(path), error};
}

void OutputFolder::dropTemporary(const std::string& path) {
  int error = classes_->remove(temporaryOf(path));
  if (error != 0 && error != ENOENT) left_.emplace(path, error);
}

int OutputFolder::moveNoReplace(Folder& folder, const std::string& from,
                                const std::string& to, bool* both) {
  *both = false;
  if (no_replace_) {
    int error = folder.rename(from, to, Move::kNoReplace);
    if (!isUnsupported(error)) return error;
    no_replace_ = false;
  }
  if (links_) {
    // A second link fails where anything is at `to`.
    int error = folder.link(from, to);
    if (error == 0) {
      *both = folder.remove(from) != 0;
      return 0;
    }
    if (error != EPERM && error != EMLINK && !isUnsupported(error)) {
      return error;
    }
    links_ = false;
  }
  // FAT and exFAT, through FUSE, have neither: an empty file takes the name,
  // which fails where anything is there, and is then replaced, where it is
  // still the empty file made (an empty file there while the class is busy
  // is beangen-build's).
  static const Digest kNothing = digestOf("");
  Digest held;
  auto undo = [&](int error) {
    if (digestAt(folder, to, &held) == 0 && held == kNothing) folder.remove(to);
    return error;
  };
  if (int error = folder.create(to, std::string_view())) {
    return error == EEXIST ? error : undo(error);
  }
  if (int error = digestAt(folder, to, &held)) return undo(error);
  if (held != kNothing) return EEXIST;
  if (int error = folder.rename(from, to, Move::kReplace)) return undo(error);
  return 0;
}

FolderFault OutputFolder::replace(const std::string& path,
                                  const RecordEntry& entry) {
  std::string temporary = temporaryOf(path);
  if (exchange_) {
    // The two files change places in one step: what was there is then at
    // the temporary name, to be looked at, and put back where it is not
    // beangen-build's.
    int error = classes_->rename(temporary, path, Move::kExchange);
    if (error == 0) {
      Digest displaced;
      if (digestAt(*classes_, temporary, &displaced) == 0 &&
          entry.wrote(displaced)) {
        dropTemporary(path);
        return FolderFault();
      }
      if (int back = classes_->rename(temporary, path, Move::kExchange)) {
        return FolderFault{Action::kSetAside, fullPath(temporary), back};
      }
      Digest mine;
      if (digestAt(*classes_, temporary, &mine) == 0 && entry.wrote(mine)) {
        dropTemporary(path);
        return FolderFault{Action::kChanged, fullPath(path), 0};
      }
      // Saved again meanwhile: the newer file goes in place, the older is
      // kept at the temporary name.
      classes_->rename(temporary, path, Move::kExchange);
      return FolderFault{Action::kSetAside, fullPath(temporary), 0};
    }
    if (isUnsupported(error)) {
      exchange_ = false;
    } else if (error != ENOENT) {
      dropTemporary(path);
      return FolderFault{Action::kWrite, fullPath(path), error};
    }
  }
  // Else as late as the file system allows: what is there is looked at
  // right before it is replaced.
  Digest held;
  int error = digestAt(*classes_, path, &held);
  if (error == ENOENT) {
    bool both = false;
    error = moveNoReplace(*classes_, temporary, path, &both);
    if (error == 0) {
      if (both) left_.emplace(path, EBUSY);
      return FolderFault();
    }
    dropTemporary(path);
    if (error != EEXIST) left_.emplace(path, EBUSY);
    return FolderFault{error == EEXIST ? Action::kForeign : Action::kWrite,
                       fullPath(path), error};
  }
  if (error == 0 && !entry.wrote(held)) {
    dropTemporary(path);
    return FolderFault{Action::kChanged, fullPath(path), 0};
  }
  if (error == 0) error = classes_->rename(temporary, path, Move::kReplace);
  if (error == 0) return FolderFault();
  dropTemporary(path);
  return FolderFault{Action::kWrite, fullPath(path), error};
}

FolderFault OutputFolder::removeOurs(const std::string& path,
                                     const RecordEntry& entry, bool* gone,
                                     RecordEntry* listed) {
  *gone = false;
  *listed = entry;
  listed->busy = false;
  std::string temporary = temporaryOf(path);
  Digest held;
  int error = digestAt(*classes_, path, &held);
  if (error == 0 && !entry.wrote(held)) {
    return FolderFault{Action::kChangedStale, fullPath(path), 0};
  }
  // What is there now is moved aside in one step, and looked at there.
  bool both = false;
  if (error == 0) error = moveNoReplace(*classes_, path, temporary, &both);
  if (error == ENOENT) {
    *gone = true;
    return FolderFault();
  }
  if (error != 0) {
    // Still there, and maybe an empty file of the run's at the temporary
    // name: busy, for a later run to sweep.
    listed->busy = !listed->digests.empty();
    return FolderFault{Action::kRemove, fullPath(path), error};
  }
  if (both) {
    // Moved by a second link, the class is still at its path too.
    dropTemporary(path);
    return FolderFault{Action::kRemove, fullPath(path), EBUSY};
  }
  if (digestAt(*classes_, temporary, &held) == 0 && entry.wrote(held)) {
    *gone = true;
    dropTemporary(path);
    return FolderFault();
  }
  // Saved during the run: put back, unless a newer file took its place.
  if (moveNoReplace(*classes_, temporary, path, &both) != 0) {
    *gone = true;
    return FolderFault{Action::kSetAside, fullPath(temporary), 0};
  }
  return FolderFault{Action::kChangedStale, fullPath(path), 0};
}

void OutputFolder::clearRecordTemporary() {
  std::string temporary = temporaryOf(kRecordName);
  RecordStart start;
  if (state_->read(temporary, kLongestRecord, &start) == 0 &&
      start.isRecords()) {
    state_->remove(temporary);
  }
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
  const std::string kName(kRecordName);
  std::string temporary = temporaryOf(kRecordName);
  auto failed = [&](int error) {
    state_->remove(temporary);
    return FolderFault{Action::kRecord, statePath(kRecordName), error};
  };
  record_as_read_ = false;
  written_.clear();
  int error = state_->create(temporary, text);
  if (error == EEXIST) {
    RecordStart start;
    if (state_->read(temporary, kLongestRecord, &start) != 0 ||
        !start.isRecords()) {
      return FolderFault{Action::kRecordTemporary, statePath(temporary),
                         EEXIST};
    }
    state_->remove(temporary);
    error = state_->create(temporary, text);
  }
  if (error != 0) return failed(error);
  std::vector<int> flushed;
  state_->flush({temporary}, &flushed);
  if (flushed[0] != 0) return failed(flushed[0]);
  if (int moved = state_->rename(temporary, kName, Move::kReplace)) {
    return failed(moved);
  }
  written_ = text;
  if (int lasting = state_->flushFolder("")) {
    return FolderFault{Action::kRecord, statePath(kRecordName), lasting};
  }
  return FolderFault();
}

void OutputFolder::sweep() {
  // Never anyone else's: each is the temporary file of a class that the
  // record, written before the file was made, says a run was writing, or
  // holds what beangen-build wrote there.
  for (const RecordEntry& entry : read_.own.entries()) {
    std::string_view name;
    std::string folder = parentOf(entry.path, &name);
    const Listing& listed = listing(folder);
    auto found = listed.names.find(temporaryOf(name));
    if (found != listed.names.end() &&
        temporaryIsOurs(entry.path, found->second)) {
      classes_->remove(temporaryOf(entry.path));
    }
  }
}

}  // namespace beangen
