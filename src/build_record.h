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
  std::string text() const;

 private:
  friend class RecordReader;

  std::vector<RecordEntry> entries_;
};

// Reads a record's text in pieces, as a sink, in time and memory that grow
// with its distinct lines: a line that names no generated path or holds no
// digest is left out, lines of one path are merged, and the same line many
// times is one.
class RecordReader : public ByteSink {
 public:
  IoResult write(const char* data, size_t size) override;

  // Returns the record read, and in `*digest` the digest of its text, so
  // that a run knows whether the record it would write is this one.
  Record finish(Digest* digest);

 private:
  void takeLine(std::string_view line);

  Record record_;
  std::string partial_;  // a line cut by a piece's end
  Sha256 hash_;
  size_t merge_at_ = 4096;  // merge when the entries reach this many
};

}  // namespace beangen

#endif  // BEANGEN_BUILD_RECORD_H_
