#include "file_system.h"

#include <errno.h>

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

// A folder of the machine's, with the folders below it that calls reached,
// each open by its path below it.
class MachineFolder : public Folder {
 public:
  MachineFolder(int root, std::string path) : path_(std::move(path)) {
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
    std::vector<platform::FlushTarget> targets(paths.size());
    errors->assign(paths.size(), 0);
    std::vector<size_t> reached;
    for (size_t i = 0; i < paths.size(); ++i) {
      (*errors)[i] = reach(paths[i], &targets[i].folder, &names[i]);
      if ((*errors)[i] != 0) continue;
      targets[i].name = names[i].c_str();
      reached.push_back(i);
    }
    std::vector<platform::FlushTarget> flushed;
    flushed.reserve(reached.size());
    for (size_t i : reached) flushed.push_back(targets[i]);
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

  std::string path_;                 // as it was opened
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
    *folder = std::make_unique<MachineFolder>(root, path);
    return 0;
  }
};

}  // namespace

bool isUnsupported(int error) {
  return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP ||
         error == ENOSYS;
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
