#include "file_system.h"

#include <errno.h>

#include <map>

#include "platform.h"

namespace beangen {
namespace {

// Reads the open file `fd`, of `size` bytes by the system's word, into
// `*into` and closes it; kTooLarge, and nothing read, where it holds more
// than `most` bytes.
int readOpen(int fd, uint64_t size, uint64_t most, ByteSink* into) {
  int error = kTooLarge;
  if (size <= most) {
    FdSource in(fd);
    error = copyAll(in, *into);
  }
  platform::closeFile(fd);
  return error;
}

// The machine's file system, through the platform's calls. Folders below
// the output folder stay open once reached, each by its path.
class MachineFileSystem : public FileSystem {
 public:
  ~MachineFileSystem() override {
    for (const auto& [path, folder] : folders_) platform::closeFolder(folder);
  }

  int listFolder(const std::string& path,
                 std::vector<FolderEntry>* entries) override {
    struct Receiver : platform::NameReceiver {
      void take(std::string_view name, bool folder) override {
        entries->push_back(FolderEntry{std::string(name), folder});
      }
      std::vector<FolderEntry>* entries;
    } receiver;
    receiver.entries = entries;
    return platform::listFolder(path.c_str(), receiver);
  }

  int readFile(const std::string& path, ByteSink* into, FileId* id) override {
    int fd;
    platform::FileInfo info;
    if (int error = platform::openToRead(path.c_str(), &fd, &info)) {
      return error;
    }
    *id = FileId{info.device, info.index};
    return readOpen(fd, info.size, UINT64_MAX, into);
  }

  int openFolder(const std::string& path) override {
    if (int error = platform::makeFolders(path.c_str())) return error;
    int root;
    if (int error = platform::openFolder(path.c_str(), &root)) return error;
    folders_[""] = root;
    return 0;
  }

  int lock(const std::string& name) override {
    int folder;
    std::string file;
    if (int error = reach(name, &folder, &file)) return error;
    return platform::lockIn(folder, file.c_str());
  }

  int read(const std::string& path, size_t most, ByteSink* into) override {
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
    int folder, made;
    std::string name;
    if (int error = reach(path, &folder, &name)) return error;
    if (int error = platform::openFolderIn(folder, name.c_str(), true, &made)) {
      return error;
    }
    folders_[path] = made;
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
             bool replace) override {
    int folder, to_folder;
    std::string from_name, to_name;
    if (int error = reach(from, &folder, &from_name)) return error;
    if (int error = reach(to, &to_folder, &to_name)) return error;
    // Only ever a temporary file moved onto the file beside it.
    if (folder != to_folder) return EXDEV;
    return platform::renameIn(folder, from_name.c_str(), to_name.c_str(),
                              replace);
  }

  int remove(const std::string& path) override {
    int folder;
    std::string name;
    if (int error = reach(path, &folder, &name)) return error;
    return platform::removeIn(folder, name.c_str());
  }

 private:
  // Puts the open folder that holds `path` in `*folder`, opening each folder
  // on the way that is not open yet, and the last name in `*name`.
  int reach(const std::string& path, int* folder, std::string* name) {
    size_t slash = path.rfind('/');
    std::string parent =
        slash == std::string::npos ? std::string() : path.substr(0, slash);
    *name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    auto known = folders_.find(parent);
    if (known != folders_.end()) {
      *folder = known->second;
      return 0;
    }
    if (parent.empty()) return EBADF;  // the output folder is not open
    int above;
    std::string own;
    if (int error = reach(parent, &above, &own)) return error;
    if (int error = platform::openFolderIn(above, own.c_str(), false, folder)) {
      return error;
    }
    folders_[parent] = *folder;
    return 0;
  }

  std::map<std::string, int> folders_;  // by path below the output folder
};

}  // namespace

std::unique_ptr<FileSystem> openFileSystem() {
  return std::make_unique<MachineFileSystem>();
}

}  // namespace beangen
