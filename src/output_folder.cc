#include "output_folder.h"

#include <errno.h>

#include <cstring>

#include "byte_stream.h"
#include "java_names.h"
#include "platform.h"

namespace beangen {
namespace {

// The folder's own files: its record and lock, and the temporary record.
constexpr std::string_view kRecordName = ".beangen-build.list";
constexpr std::string_view kLockName = ".beangen-build.lock";
constexpr std::string_view kRecordHeading =
    "# beangen-build: the classes it wrote in this folder\n";
// Written before a file's own name for its temporary file.
constexpr std::string_view kTemporaryPrefix = ".";
constexpr std::string_view kTemporarySuffix = ".beangen-tmp";

// Returns the temporary file of `path`: .NAME.beangen-tmp beside it.
std::string temporaryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t name = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, name) + std::string(kTemporaryPrefix) +
         path.substr(name) + std::string(kTemporarySuffix);
}

// Reads the whole file `path` into `*sink`. Returns 0 or an errno.
int readWhole(const std::string& path, BufferSink* sink) {
  int written = 0;
  int error = readFile(path.c_str(), [&](std::string_view piece) {
    written = sink->write(piece.data(), piece.size()).error;
    return written == 0;
  });
  return error != 0 ? error : written;
}

// Returns whether the file `path` holds exactly `bytes`.
bool holds(const std::string& path, std::string_view bytes) {
  bool same = true;
  int error = readFile(path.c_str(), [&](std::string_view piece) {
    same = piece.size() <= bytes.size() &&
           std::memcmp(piece.data(), bytes.data(), piece.size()) == 0;
    bytes.remove_prefix(same ? piece.size() : 0);
    return same;
  });
  return error == 0 && same && bytes.empty();
}

// Writes `bytes` to the new file `path`. Returns 0 or an errno; on an
// error the file may be left, part written.
int writeNew(const std::string& path, std::string_view bytes) {
  int fd;
  int error = platform::createNew(path.c_str(), &fd);
  if (error == EEXIST) {
    // A file left by a run killed before its sweep: never ours to read.
    platform::removeFile(path.c_str());
    error = platform::createNew(path.c_str(), &fd);
  }
  if (error != 0) return error;
  FdSink sink(fd);
  error = bytes.empty() ? 0 : writeAll(sink, bytes.data(), bytes.size());
  int closed = platform::closeFile(fd);
  return error != 0 ? error : closed;
}

// Writes `bytes` to `path` through its temporary file. Returns 0 or an
// errno, and then leaves no temporary file.
int replaceWith(const std::string& path, std::string_view bytes) {
  std::string temporary = temporaryOf(path);
  int error = writeNew(temporary, bytes);
  if (error == 0)
    error = platform::replaceFile(temporary.c_str(), path.c_str());
  if (error != 0) platform::removeFile(temporary.c_str());
  return error;
}

}  // namespace

bool isClassPath(std::string_view path) {
  constexpr std::string_view kExtension = ".java";
  if (path.size() <= kExtension.size() ||
      path.substr(path.size() - kExtension.size()) != kExtension) {
    return false;
  }
  path.remove_suffix(kExtension.size());
  for (;;) {
    size_t slash = path.find('/');
    if (checkClassName(path.substr(0, slash)) != NameFault::kNone) {
      return false;
    }
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

int OutputFolder::open(std::string* failed) {
  *failed = path_;
  if (int error = platform::makeFolders(path_.c_str())) return error;
  *failed = fullPath(std::string(kLockName));
  return platform::lockFile(failed->c_str());
}

std::vector<std::string> OutputFolder::recorded() const {
  std::vector<std::string> paths;
  BufferSink text;
  if (readWhole(recordPath(), &text) != 0) return paths;
  std::string_view rest = text.bytes();
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (isClassPath(line)) paths.emplace_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return paths;
}

int OutputFolder::record(const std::vector<std::string>& paths) {
  std::string text(kRecordHeading);
  for (const std::string& path : paths) text += path + "\n";
  std::string record = recordPath();
  if (holds(record, text)) return 0;
  return replaceWith(record, text);
}

void OutputFolder::sweep(const std::string& path) {
  platform::removeFile(temporaryOf(fullPath(path)).c_str());
}

int OutputFolder::remove(const std::string& path) {
  int error = platform::removeFile(fullPath(path).c_str());
  return error == ENOENT ? 0 : error;
}

int OutputFolder::write(const std::string& path, std::string_view bytes,
                        bool* written) {
  *written = false;
  std::string full = fullPath(path);
  if (holds(full, bytes)) return 0;
  int error = makeFoldersOf(path);
  if (error == 0) error = replaceWith(full, bytes);
  if (error != 0) {
    // An older class would be compiled as if it were this one.
    platform::removeFile(full.c_str());
    return error;
  }
  *written = true;
  return 0;
}

std::string OutputFolder::fullPath(const std::string& path) const {
  if (!path_.empty() && path_.back() == '/') return path_ + path;
  return path_ + "/" + path;
}

std::string OutputFolder::recordPath() const {
  return fullPath(std::string(kRecordName));
}

int OutputFolder::makeFoldersOf(const std::string& path) {
  for (size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (made_.count(folder) != 0) continue;
    if (int error = platform::makeFolders(fullPath(folder).c_str())) {
      return error;
    }
    made_.insert(folder);
  }
  return 0;
}

}  // namespace beangen
