#include "file_system.h"

#include <errno.h>

#include <algorithm>
#include <map>

#include "platform.h"

namespace beangen {
namespace {

// Passes on at most `most` bytes to `into`; past them, fails with
// kTooLarge.
class BoundedSink : public ByteSink {
 public:
  BoundedSink(ByteSink& into, uint64_t most) : into_(into), left_(most) {}

  IoResult write(const char* data, size_t size) override {
    if (size > left_) return IoResult{0, kTooLarge};
    IoResult result = into_.write(data, size);
    left_ -= result.count;
    return result;
  }

 private:
  ByteSink& into_;
  uint64_t left_;
};

// Reads the open file `fd`, of `size` bytes by the system's word, into
// `*into` and closes it; kTooLarge, and nothing read, where it holds more
// than `most` bytes (or grows past them while it is read).
int readOpen(int fd, uint64_t size, uint64_t most, ByteSink* into) {
  int error = kTooLarge;
  if (size <= most) {
    FdSource in(fd);
    BoundedSink bounded(*into, most);
    error = copyAll(in, bounded);
  }
  platform::closeFile(fd);
  return error;
}

// Collects a listing's entries.
class Entries : public platform::EntryReceiver {
 public:
  explicit Entries(std::vector<FolderEntry>* entries) : entries_(entries) {}

  void take(std::string_view name, const platform::EntryInfo& entry) override {
    entries_->push_back(
        FolderEntry{std::string(name), entry.kind,
                    FileId{entry.file.device, entry.file.index}});
  }

 private:
  std::vector<FolderEntry>* entries_;
};

// Collects a chain's entries.
class Chain : public platform::OwnershipReceiver {
 public:
  explicit Chain(std::vector<ChainEntry>* chain) : chain_(chain) {}

  void take(const platform::Ownership& entry) override {
    ChainEntry taken;
    taken.kind = entry.kind;
    taken.path = std::string(entry.path);
    taken.owner_id = entry.owner_id;
    taken.group_id = entry.group_id;
    taken.mode = entry.mode;
    taken.owner = std::string(entry.owner);
    taken.owner_name = std::string(entry.owner_name);
    for (size_t i = 0; i < entry.entry_count; ++i) {
      const platform::AccessEntry& access = entry.entries[i];
      taken.entries.push_back(ChainEntry::Access{
          access.allows, access.inherit_only, access.rights,
          std::string(access.who), std::string(access.name)});
    }
    chain_->push_back(std::move(taken));
  }

 private:
  std::vector<ChainEntry>* chain_;
};

// A folder of the machine's, with the folders below it that calls reached,
// each open by its path below it.
class MachineFolder : public Folder {
 public:
  MachineFolder(std::string path, int root) : path_(std::move(path)) {
    open_[""] = root;
  }
  ~MachineFolder() override {
    for (int lock : locks_) platform::unlock(lock);
    for (const auto& [path, folder] : open_) platform::closeFolder(folder);
  }

  int list(const std::string& path,
           std::vector<FolderEntry>* entries) override {
    int folder;
    if (int error = reachFolder(path, &folder)) return error;
    Entries receiver(entries);
    return platform::listFolderIn(folder, receiver);
  }

  int lock(const std::string& name) override {
    int folder;
    std::string file;
    if (int error = reach(name, &folder, &file)) return error;
    int lock;
    if (int error = platform::lockIn(folder, file.c_str(), &lock)) {
      return error;
    }
    locks_.push_back(lock);
    return 0;
  }

  int read(const std::string& path, uint64_t most, ByteSink* into) override {
    int folder, fd;
    std::string file;
    platform::FileInfo info;
    if (int error = reach(path, &folder, &file)) return error;
    if (int error = platform::openToReadIn(folder, file.c_str(), &fd, &info)) {
      return error;
    }
    return readOpen(fd, info.size, most, into);
  }

  int makeFolder(const std::string& path) override {
    // A folder reached before is the one to keep writing in, whatever
    // stands at its path now.
    if (open_.count(path) != 0) return 0;
    int folder, made;
    std::string name;
    if (int error = reach(path, &folder, &name)) return error;
    if (int error = platform::openFolderIn(folder, name.c_str(), true, &made)) {
      return error;
    }
    open_[path] = made;
    return 0;
  }

  int create(const std::string& path, std::string_view bytes) override {
    int folder, fd;
    std::string name;
    if (int error = reach(path, &folder, &name)) return error;
    if (int error = platform::createIn(folder, name.c_str(), &fd)) return error;
    FdSink out(fd);
    int error = bytes.empty() ? 0 : writeAll(out, bytes.data(), bytes.size());
    int closed = platform::closeFile(fd);
    return error != 0 ? error : closed;
  }

  int rename(const std::string& from, const std::string& to,
             Move how) override {
    int folder, to_folder;
    std::string from_name, to_name;
    if (int error = reach(from, &folder, &from_name)) return error;
    if (int error = reach(to, &to_folder, &to_name)) return error;
    // Only ever a file and the temporary file beside it.
    if (folder != to_folder) return EXDEV;
    return platform::renameIn(folder, from_name.c_str(), to_name.c_str(), how);
  }

  int link(const std::string& from, const std::string& to) override {
    int folder, to_folder;
    std::string from_name, to_name;
    if (int error = reach(from, &folder, &from_name)) return error;
    if (int error = reach(to, &to_folder, &to_name)) return error;
    if (folder != to_folder) return EXDEV;
    return platform::linkIn(folder, from_name.c_str(), to_name.c_str());
  }

  int remove(const std::string& path) override {
    int folder;
    std::string name;
    if (int error = reach(path, &folder, &name)) return error;
    return platform::removeIn(folder, name.c_str());
  }

  void flush(const std::vector<std::string>& paths,
             std::vector<int>* errors) override {
    // Every folder reached first, so that the flushes, many at once, only
    // read what is here.
    std::vector<std::string> names(paths.size());
    std::vector<platform::FlushTarget> flushed;
    std::vector<size_t> reached;
    errors->assign(paths.size(), 0);
    for (size_t i = 0; i < paths.size(); ++i) {
      platform::FlushTarget target;
      (*errors)[i] = reach(paths[i], &target.folder, &names[i]);
      if ((*errors)[i] != 0) continue;
      target.name = names[i].c_str();
      flushed.push_back(target);
      reached.push_back(i);
    }
    platform::flushFilesIn(flushed.data(), flushed.size());
    for (size_t k = 0; k < reached.size(); ++k) {
      (*errors)[reached[k]] = flushed[k].error;
    }
  }

  int flushFolder(const std::string& path) override {
    int folder;
    if (int error = reachFolder(path, &folder)) return error;
    return platform::flushFolderIn(folder);
  }

  int realPath(std::string* path) override {
    struct Receiver : platform::NameReceiver {
      explicit Receiver(std::string* into) : into(into) {}
      void take(std::string_view name) override { *into = std::string(name); }
      std::string* into;
    } receiver(path);
    return platform::realPathOf(open_[""], path_.c_str(), receiver);
  }

  int describe(const std::string& name, TrustUser* user,
               std::vector<ChainEntry>* chain) override {
    platform::RunningUser running;
    platform::runningUser(&running);
    user->id = running.id;
    user->group_id = running.group_id;
    user->sid = std::string(running.sid);
    user->administrators.clear();
    for (size_t i = 0; i < running.administrator_count; ++i) {
      user->administrators.emplace_back(running.administrators[i]);
    }
    Chain receiver(chain);
    return platform::describeChain(path_.c_str(), open_[""], name.c_str(),
                                   receiver);
  }

 private:
  // Puts the open folder `path` in `*folder`, opening each folder on the
  // way that is not open yet.
  int reachFolder(const std::string& path, int* folder) {
    auto known = open_.find(path);
    if (known != open_.end()) {
      *folder = known->second;
      return 0;
    }
    int above;
    std::string own;
    if (int error = reach(path, &above, &own)) return error;
    if (int error = platform::openFolderIn(above, own.c_str(), false, folder)) {
      return error;
    }
    open_[path] = *folder;
    return 0;
  }

  // Puts the open folder that holds `path` in `*folder` and the last name
  // in `*name`.
  int reach(const std::string& path, int* folder, std::string* name) {
    size_t slash = path.rfind('/');
    *name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return reachFolder(
        slash == std::string::npos ? std::string() : path.substr(0, slash),
        folder);
  }

  std::string path_;                 // the path it was opened by
  std::map<std::string, int> open_;  // by path below this folder
  std::vector<int> locks_;
};

// The machine's file system, through the platform's calls.
class MachineFileSystem : public FileSystem {
 public:
  int listFolder(const std::string& path, FileId* id,
                 std::vector<FolderEntry>* entries) override {
    Entries receiver(entries);
    platform::FileInfo info;
    int error = platform::listFolder(path.c_str(), &info, receiver);
    *id = FileId{info.device, info.index};
    return error;
  }

  int readFile(const std::string& path, uint64_t most, ByteSink* into,
               FileId* id) override {
    int fd;
    platform::FileInfo info;
    if (int error = platform::openToRead(path.c_str(), &fd, &info)) {
      return error;
    }
    *id = FileId{info.device, info.index};
    return readOpen(fd, info.size, most, into);
  }

  int openFolder(const std::string& path,
                 std::unique_ptr<Folder>* folder) override {
    if (int error = platform::makeFolders(path.c_str())) return error;
    int root;
    if (int error = platform::openFolder(path.c_str(), &root)) return error;
    *folder = std::make_unique<MachineFolder>(path, root);
    return 0;
  }
};

// Windows' rights that change an entry: delete or move it, change its
// access list or owner, its attributes, or take an entry out of a folder;
// and those that add to it: a file's contents, a folder's new entries.
constexpr uint32_t kWindowsChange = 0x00010000 | 0x00040000 | 0x00080000 |
                                    0x00000040 | 0x00000100 | 0x00000010 |
                                    0x10000000 | 0x40000000;
constexpr uint32_t kWindowsAdd = 0x00000002 | 0x00000004;

}  // namespace

bool isUnsupported(int error) {
  return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP ||
         error == ENOSYS;
}

Distrust trustFault(const TrustUser& user,
                    const std::vector<ChainEntry>& chain) {
  auto trusted = [&user](const std::string& sid) {
    return sid == user.sid ||
           std::find(user.administrators.begin(), user.administrators.end(),
                     sid) != user.administrators.end();
  };
  for (size_t at = 0; at < chain.size(); ++at) {
    const ChainEntry& entry = chain[at];
    bool folder = entry.kind == ChainEntry::Kind::kFolder;
    auto fault = [&](Distrust::Reason reason, std::string who,
                     std::string name = std::string()) {
      return Distrust{reason, at, entry.path, std::move(who), std::move(name)};
    };
    if (entry.owner.empty()) {
      if (entry.owner_id != user.id && entry.owner_id != 0) {
        return fault(Distrust::Reason::kOwner, std::to_string(entry.owner_id));
      }
      if (entry.kind == ChainEntry::Kind::kLink) continue;
      bool others = (entry.mode & 0002) != 0;
      bool own_group =
          entry.group_id == user.group_id && user.group_id == user.id;
      bool group = (entry.mode & 0020) != 0 && !own_group;
      bool sticky = folder && (entry.mode & 01000) != 0;
      if ((others || group) && !sticky) {
        return fault(
            Distrust::Reason::kWriter,
            others ? "others" : "group " + std::to_string(entry.group_id));
      }
      continue;
    }
    if (!trusted(entry.owner)) {
      return fault(Distrust::Reason::kOwner, entry.owner, entry.owner_name);
    }
    if (entry.entries.empty()) {
      return fault(Distrust::Reason::kWriter, "everyone");
    }
    for (const ChainEntry::Access& access : entry.entries) {
      if (!access.allows || access.inherit_only || trusted(access.who)) {
        continue;
      }
      if ((access.rights & kWindowsChange) != 0 ||
          (!folder && (access.rights & kWindowsAdd) != 0)) {
        return fault(Distrust::Reason::kWriter, access.who, access.name);
      }
    }
  }
  return Distrust();
}

std::string describeFileError(int error) {
  switch (error) {
    case kIsLink:
      return "a symbolic link is in the way, and beangen-build follows none "
             "in its output folder";
    case kIsSpecial:
      return "not a regular file (a pipe, device or socket)";
    case kTooLarge:
      return "too large";
    case kMoved:
      return "its folder was moved or replaced during the run";
    default:
      return platform::errorText(error);
  }
}

std::unique_ptr<FileSystem> openFileSystem() {
  return std::make_unique<MachineFileSystem>();
}

}  // namespace beangen
