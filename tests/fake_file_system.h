// A file system in memory for beangen-build's tests: one tree of files,
// folders, links and pipes, by full paths ("A.txt", "gen/org/x/A.java");
// every call counted and logged, and any call made to fail, or to be the
// last before the process is killed, or to be followed by a change of the
// test's (a folder swapped, a file saved by an editor, say). Open folders
// follow their folders wherever they are moved, as the machine's do. It may
// lack what some file systems lack (a move that refuses to replace, hard
// links), and the machine may stop: then only what was flushed lasts.
#ifndef BEANGEN_TESTS_FAKE_FILE_SYSTEM_H_
#define BEANGEN_TESTS_FAKE_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "file_system.h"

namespace beangen {

class FakeFileSystem : public FileSystem {
 public:
  enum class Kind { kFile, kFolder, kLink, kSpecial };

  struct Node {
    Kind kind = Kind::kFile;
    std::string bytes;  // a file's; a link's target, a full path
    std::string name;   // the full path as created, where case is ignored
    bool unreadable = false;
    uint64_t more = 0;  // bytes the file has beyond `bytes`, too many to hold
    uint64_t id = 0;
    // Who owns it and may write it, as a POSIX system tells it; a mode of 0
    // is 0755 for a folder, 0644 for anything else.
    uint64_t owner_id = kUser;
    uint64_t group_id = kUser;
    uint32_t mode = 0;
  };

  // The ids of the user that runs, and of its group.
  static constexpr uint64_t kUser = 1000;

  // A file system that tells names apart by case, or one that does not (as
  // on Windows and macOS).
  explicit FakeFileSystem(bool ignores_case = false);

  // Puts a node at `path`, making the folders on the way; a link's `bytes`
  // are its target. What is put lasts, as if it was flushed.
  void put(const std::string& path, const std::string& bytes,
           Kind kind = Kind::kFile);
  // Makes `alias` a second path of the file at `path` (a hard link).
  void addAlias(const std::string& alias, const std::string& path);
  // Moves `from`, and all below it, to `to`.
  void move(const std::string& from, const std::string& to);
  // Gives the node at `path` the owner `owner_id`, the group `group_id`
  // and the mode `mode`.
  void own(const std::string& path, uint64_t owner_id, uint32_t mode,
           uint64_t group_id = kUser);
  // The folders above the tree's own, from the root down: by default the
  // root alone, root's and of mode 0755.
  std::vector<ChainEntry>& above() { return above_; }
  // Returns the node at `path`, or null.
  Node* at(const std::string& path);
  const Node* at(const std::string& path) const;
  // Returns the paths of the files below `folder` (not its folders), in
  // order, as created, without `folder`'s own prefix.
  std::vector<std::string> files(const std::string& folder) const;

  // Call `call` (counting from 1) fails with `error`, having done nothing,
  // but for create(), which leaves half its file.
  void failCall(size_t call, int error) {
    fail_call_ = call;
    fail_error_ = error;
  }
  // Every call after call `last` fails and does nothing, as after a kill.
  void stopAfter(size_t last) { stop_after_ = last; }
  // Runs `change` once call `call` is done.
  void afterCall(size_t call, std::function<void()> change) {
    change_call_ = call;
    change_ = std::move(change);
  }
  // Every rename() as `how` fails with `error` (EINVAL, say, as on FAT
  // through FUSE), and so does every link() where `links` is not 0 (EPERM).
  void lack(Move how, int error) { lacks_[static_cast<size_t>(how)] = error; }
  void lackLinks(int error) { link_error_ = error; }
  // Stops the machine: only what was flushed lasts. Each file holds the
  // bytes it held when last flushed, none where it never was; where
  // `keep_names`, every folder keeps its entries as they are, else each
  // goes back to those it had when last flushed (the two ends of what a
  // system may keep).
  void crash(bool keep_names);

  size_t calls() const { return calls_; }
  // Each call, in order, as a line: what it was, then its paths.
  const std::vector<std::string>& log() const { return log_; }
  // The calls that changed a folder: files made, moved or removed.
  size_t changes() const { return changes_; }
  // Whether a folder holds the lock now, and how many times it was taken.
  bool locked() const { return locked_; }
  size_t locks() const { return locks_; }

  int listFolder(const std::string& path, FileId* id,
                 std::vector<FolderEntry>* entries) override;
  int readFile(const std::string& path, uint64_t most, ByteSink* into,
               FileId* id) override;
  int openFolder(const std::string& path,
                 std::unique_ptr<Folder>* folder) override;

 private:
  class FakeFolder;
  friend class FakeFolder;

  // Counts and logs the call `what`; returns the error it is to fail with,
  // or 0.
  int count(std::string what);
  // Runs the change due after the call just made.
  void changed();
  // Adds the node at `path` to `*chain`.
  void describeNode(const std::string& path,
                    std::vector<ChainEntry>* chain) const;
  // Returns the key of `path` in nodes_.
  std::string key(const std::string& path) const;
  // Returns the full path of the node `id`, or "" where it is gone.
  std::string pathOf(uint64_t id) const;
  // Returns the node that the source path `path` reaches, links followed,
  // or null; its full path in `*reached`.
  const Node* follow(const std::string& path, std::string* reached) const;

  bool ignores_case_;
  std::map<std::string, Node> nodes_;
  std::vector<std::string> order_;          // keys of files as created
  std::map<std::string, Node> lasting_;     // the entries that last
  std::map<uint64_t, std::string> synced_;  // the bytes that last, by file
  uint64_t next_id_ = 1;
  bool locked_ = false;
  size_t locks_ = 0;
  int lacks_[3] = {0, 0, 0};
  int link_error_ = 0;
  std::vector<std::string> log_;
  size_t calls_ = 0;
  size_t changes_ = 0;
  size_t fail_call_ = 0;
  int fail_error_ = 0;
  size_t stop_after_ = SIZE_MAX;
  size_t change_call_ = 0;
  std::function<void()> change_;
  std::vector<ChainEntry> above_;
};

}  // namespace beangen

#endif  // BEANGEN_TESTS_FAKE_FILE_SYSTEM_H_
