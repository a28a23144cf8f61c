// beangen-build's output folder: the class files it writes there, each
// written whole or not at all, and its record of them, which tells which
// classes are stale. One run at a time holds the folder.
#ifndef BEANGEN_OUTPUT_FOLDER_H_
#define BEANGEN_OUTPUT_FOLDER_H_

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace beangen {

// Returns whether `path` is a path that beangen-build writes below its
// output folder: Java names joined by '/', the last with ".java" after it.
// Nothing else in a record is ever touched.
bool isClassPath(std::string_view path);

class OutputFolder {
 public:
  // The folder at `path`, which need not exist yet.
  explicit OutputFolder(std::string path) : path_(std::move(path)) {}

  // Makes the folder and its parents, and takes its lock, waiting while
  // another run holds it. Returns 0, or the errno of what failed, with its
  // path in `*failed`.
  int open(std::string* failed);

  // Returns the class paths of the folder's record, in order; empty where
  // there is no record.
  std::vector<std::string> recorded() const;

  // Records `paths` as the classes the folder holds, if the record says
  // otherwise. Returns 0 or an errno.
  int record(const std::vector<std::string>& paths);

  // Removes the temporary file of `path` that a killed run may have left.
  void sweep(const std::string& path);

  // Removes the class file at `path`. Returns 0 (also where it is gone
  // already) or an errno.
  int remove(const std::string& path);

  // Writes `bytes` to the class file at `path`, unless it holds exactly
  // them: a temporary file, moved into place once complete. Sets `*written`
  // when it wrote. Returns 0, or an errno; then neither the temporary file
  // nor an older class file is left.
  int write(const std::string& path, std::string_view bytes, bool* written);

  // Returns the full path of `path`, below the folder.
  std::string fullPath(const std::string& path) const;

  // Returns the full path of the folder's record.
  std::string recordPath() const;

 private:
  // Makes the folders of `path` below the output folder.
  int makeFoldersOf(const std::string& path);

  std::string path_;
  std::set<std::string> made_;  // folders known to be there
};

}  // namespace beangen

#endif  // BEANGEN_OUTPUT_FOLDER_H_
