// beangen-build's record of the classes it wrote in its output folders: for
// each folder, named by its path from the state folder that holds the
// record, each class's path below the folder and the SHA-256 of the bytes
// written there, so that a file that was changed since is neither replaced
// nor removed, and a record taken to another folder is obeyed by none but
// its own. One line per class, sorted by folder, then path:
//
//   # beangen-build: the classes it wrote in each output folder ...
//   folder .
//   9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08
//   org/x/A.java busy org/x/A.java
//
// A class is busy while a run changes its file: the file holds the bytes of
// any of its digests, or is missing or empty, and the temporary file beside
// it is the run's. A record of 1.3 names no folder; one of an earlier
// version also has lines of a path alone, which take any bytes.
#ifndef BEANGEN_BUILD_RECORD_H_
#define BEANGEN_BUILD_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "digest.h"

namespace beangen {

// The record's and the lock's files, in the state folder.
constexpr std::string_view kRecordName = ".beangen-build.list";
constexpr std::string_view kLockName = ".beangen-build.lock";

// A record larger than this is no record of beangen-build's: a million
// classes with paths of 100 bytes.
constexpr uint64_t kLongestRecord = uint64_t{200} << 20;

// The name of the output folder that is the state folder itself.
constexpr std::string_view kThisFolder = ".";

// Returns whether `path` is a path that beangen-build writes below its
// output folder: package parts and a class name that fit a file name,
// joined by '/', the last with ".java" after it. No other line of a record
// is taken.
bool isGeneratedPath(std::string_view path);

// Returns whether `bytes` could be the start of a record's text that a run
// was writing when it stopped, or what a crash left of it: empty, NUL bytes
// alone, or the start of a heading of any version's.
bool isRecordStart(std::string_view bytes);

// A class of the record.
struct RecordEntry {
  std::string path;
  // The digests of the bytes beangen-build wrote there, in byte order, each
  // once.
  std::vector<Digest> digests;
  bool busy = false;  // a run was changing the file
  bool any = false;   // an earlier version's line: any bytes are its

  // Returns whether a file of `digest` there is beangen-build's: one of the
  // digests, any bytes for an earlier version's line, and no bytes at all
  // while the class is busy.
  bool wrote(const Digest& digest) const;

  bool operator==(const RecordEntry& other) const {
    return path == other.path && digests == other.digests &&
           busy == other.busy && any == other.any;
  }
};

// The classes of one output folder.
class Record {
 public:
  // Returns the class of `path`, or null.
  const RecordEntry* find(std::string_view path) const;
  const std::vector<RecordEntry>& entries() const { return entries_; }

  // Adds the class of `path` with `digest`, beside any the record has
  // there. Until sort() is called, find() sees no entry added out of order.
  void add(const std::string& path, const Digest& digest);
  // Adds `entry` as it is, or its digests and state beside those of its
  // path.
  void add(const RecordEntry& entry);
  // Sorts the entries by path and merges those of one path.
  void sort();

  bool operator==(const Record& other) const {
    return entries_ == other.entries_;
  }

 private:
  friend class RecordReader;

  std::vector<RecordEntry> entries_;
};

// A state folder's record: the classes of the output folder a run is for,
// and the lines of the other folders that share the state folder, kept as
// they are.
struct RecordFile {
  std::string folder;  // the run's, escaped
  Record own;
  std::map<std::string, std::string> others;  // lines, by escaped folder
  bool named = false;  // the record had a section of the run's folder
  bool old = false;    // of an earlier version, which named no folder

  // Returns the record's text with `own` as the run's folder's classes:
  // the heading, then each folder's line and its classes, in byte order of
  // the folders' names. No line of a path alone, nor an earlier version's
  // class that holds no digest, is written.
  std::string text(const Record& classes) const;
  std::string text() const { return text(own); }
};

// Reads a record's text in pieces, as a sink, in time and memory that grow
// with its lines, each path's digests sorted once: a line that names no
// generated path or holds no digest is left out, lines of one path are
// merged, and the same line many times is one. A record as beangen-build
// writes it is read in one pass. Lines before a folder's line, as a record
// of an earlier version has them, are of the run's folder; a line of a path
// alone counts only under the heading of a version before 1.3.
class RecordReader : public ByteSink {
 public:
  // Reads for the output folder `folder`, by its name from the state folder
  // (kThisFolder for the state folder itself), unescaped.
  explicit RecordReader(std::string_view folder = kThisFolder);

  IoResult write(const char* data, size_t size) override;

  // Returns the record read; in `*as_written`, whether its text is the one
  // RecordFile::text() gives, so that it need not be written again.
  RecordFile finish(bool* as_written);

 private:
  void takeLine(std::string_view line);
  void takeOwn(std::string_view line);
  // Sorts and merges the entries where they are out of order, and each
  // entry's digests.
  void merge();

  RecordFile file_;
  std::string partial_;  // a line cut by a piece's end
  uint64_t lines_ = 0;
  bool earliest_ = false;         // under the heading of a version before 1.3
  bool in_own_ = true;            // lines go to the run's folder
  std::string* other_ = nullptr;  // else to this folder's lines
  std::string last_folder_;       // the last folder's name, for order
  bool as_written_ = true;        // every line so far as text() writes it
  bool sorted_ = true;            // the entries in order, each path once
  bool digests_sorted_ = true;    // and each entry's digests
  size_t unmerged_ = 0;           // lines taken out of order since a merge
  size_t merge_at_ = 4096;        // merged when they reach this many
};

}  // namespace beangen

#endif  // BEANGEN_BUILD_RECORD_H_
