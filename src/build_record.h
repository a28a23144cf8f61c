// beangen-build's record of the classes it wrote in its output folder: for
// each, its path below the folder and the SHA-256 of the bytes it wrote
// there, so that a file that was changed since is neither replaced nor
// removed. One line per class, sorted by path:
//
//   # beangen-build: the classes it wrote in this folder ...
//   9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08
//   org/x/A.java
//
// A path stands on two lines while a run writes its file, which then holds
// the bytes of either. A line of a path alone, as earlier versions wrote
// it, takes the file as beangen-build's whatever its bytes.
#ifndef BEANGEN_BUILD_RECORD_H_
#define BEANGEN_BUILD_RECORD_H_

#include <cstddef>
#include <cstdint>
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

// Returns whether `path` is a path that beangen-build writes below its
// output folder: package parts and a class name that fit a file name,
// joined by '/', the last with ".java" after it. No other line of a record
// is taken.
bool isGeneratedPath(std::string_view path);

// A class of the record.
struct RecordEntry {
  std::string path;
  // The digests of the bytes beangen-build wrote there, in order; none for
  // a line of an earlier version, which takes any bytes.
  std::vector<Digest> digests;

  // Returns whether beangen-build wrote a file of `digest` there.
  bool wrote(const Digest& digest) const;

  bool operator==(const RecordEntry& other) const {
    return path == other.path && digests == other.digests;
  }
};

class Record {
 public:
  // Returns the class of `path`, or null.
  const RecordEntry* find(std::string_view path) const;
  const std::vector<RecordEntry>& entries() const { return entries_; }

  // Adds the class of `path` with `digest`, beside any the record has
  // there. Until sort() is called, find() sees no entry added out of order.
  void add(const std::string& path, const Digest& digest);
  // Adds `entry` as it is, or its digests beside those of its path.
  void add(const RecordEntry& entry);
  // Sorts the entries by path and merges those of one path.
  void sort();

  // Returns the record's text.
  std::string text() const { return text(Record()); }
  // Returns the text of this record with `added`'s entries, without a copy
  // of either.
  std::string text(const Record& added) const;

  bool operator==(const Record& other) const {
    return entries_ == other.entries_;
  }

 private:
  friend class RecordReader;

  std::vector<RecordEntry> entries_;
};

// Reads a record's text in pieces, as a sink, in time and memory that grow
// with its distinct lines: a line that names no generated path or holds no
// digest is left out, lines of one path are merged, and the same line many
// times is one. A record as beangen-build writes it is read in one pass.
class RecordReader : public ByteSink {
 public:
  IoResult write(const char* data, size_t size) override;

  // Returns the record read; in `*as_written`, whether its text is the one
  // text() gives, so that it need not be written again.
  Record finish(bool* as_written);

 private:
  void takeLine(std::string_view line);

  Record record_;
  std::string partial_;  // a line cut by a piece's end
  uint64_t lines_ = 0;
  bool as_written_ = true;  // every line so far as text() writes it
  bool sorted_ = true;      // the entries are in order, each path once
  size_t merge_at_ = 4096;  // where not, merge when they reach this many
};

}  // namespace beangen

#endif  // BEANGEN_BUILD_RECORD_H_
