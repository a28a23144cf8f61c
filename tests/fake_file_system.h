// A file system in memory for beangen-build's tests: the descriptions on one
// side, the output folder on the other, every call counted, and any call
// made to fail, or to be the last before the process is killed.
#ifndef BEANGEN_TESTS_FAKE_FILE_SYSTEM_H_
#define BEANGEN_TESTS_FAKE_FILE_SYSTEM_H_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "file_system.h"

namespace beangen {

class FakeFileSystem : public FileSystem {
 public:
  enum class Kind { kFile, kFolder, kLink, kSpecial };

  struct Node {
    Kind kind = Kind::kFile;
    std::string bytes;
    std::string name;  // as created, where the folder ignores case
    bool unreadable = false;
    size_t more = 0;  // bytes the file has beyond `bytes`, too many to hold
  };

  // An output folder that tells names apart by case, or one that does not
  // (as on Windows and macOS).
  explicit FakeFileSystem(bool ignores_case = false)
      : ignores_case_(ignores_case) {}

  // Descriptions, by the paths they are given by. A path of `kind` kFolder
  // is listed with what is below it.
  void addSource(const std::string& path, const std::string& bytes,
                 Kind kind = Kind::kFile);
  // Makes `alias` a second path of the description at `path`.
  void addAlias(const std::string& alias, const std::string& path);

  // The output folder's entries, by their paths below it; folders on the
  // way are made.
  void put(const std::string& path, const std::string& bytes,
           Kind kind = Kind::kFile);
  // Returns the entry at `path`, or null.
  const Node* at(const std::string& path) const;
  // Returns the paths of the output folder's files (not its folders), in
  // order, as created.
  std::vector<std::string> files() const;

  // Call `call` (counting from 1) fails with `error`, having done nothing,
  // but for create(), which leaves half its file.
  void failCall(size_t call, int error) {
    fail_call_ = call;
    fail_error_ = error;
  }
  // Every call after call `last` fails and does nothing, as after a kill.
  void stopAfter(size_t last) { stop_after_ = last; }

  size_t calls() const { return calls_; }
  bool locked() const { return locked_; }

  int listFolder(const std::string& path,
                 std::vector<FolderEntry>* entries) override;
  int readFile(const std::string& path, ByteSink* into, FileId* id) override;
  int openFolder(const std::string& path) override;
  int lock(const std::string& name) override;
  int read(const std::string& path, size_t most, ByteSink* into) override;
  int makeFolder(const std::string& path) override;
  int create(const std::string& path, std::string_view bytes) override;
  int rename(const std::string& from, const std::string& to,
             bool replace) override;
  int remove(const std::string& path) override;

 private:
  struct Source {
    Kind kind;
    std::string bytes;
    uint64_t index;
  };

  // Counts a call; returns the error it is to fail with, or 0.
  int count();
  // Returns the key of `path` in nodes_.
  std::string key(const std::string& path) const;
  // Returns the error of the folders on the way to `path`, or 0.
  int checkParents(const std::string& path) const;

  bool ignores_case_;
  std::map<std::string, Source> sources_;
  std::map<std::string, Node> nodes_;
  std::vector<std::string> order_;  // keys of files as created
  bool open_ = false;
  bool locked_ = false;
  size_t calls_ = 0;
  size_t fail_call_ = 0;
  int fail_error_ = 0;
  size_t stop_after_ = SIZE_MAX;
};

}  // namespace beangen

#endif  // BEANGEN_TESTS_FAKE_FILE_SYSTEM_H_
