#include "build_record.h"

#include <algorithm>

#include "java_names.h"

namespace beangen {
namespace {

constexpr std::string_view kHeading =
    "# beangen-build: the classes it wrote in this folder, each after the "
    "SHA-256 of the bytes it wrote\n";

}  // namespace

bool isGeneratedPath(std::string_view path) {
  if (path.size() <= kJavaExtension.size() ||
      path.substr(path.size() - kJavaExtension.size()) != kJavaExtension) {
    return false;
  }
  path.remove_suffix(kJavaExtension.size());
  for (;;) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    size_t longest =
        slash == std::string_view::npos ? kLongestClassName : kLongestFileName;
    if (part.size() > longest || checkClassName(part) != NameFault::kNone) {
      return false;
    }
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

bool RecordEntry::wrote(const Digest& digest) const {
  return digests.empty() ||
         std::find(digests.begin(), digests.end(), digest) != digests.end();
}

const RecordEntry* Record::find(std::string_view path) const {
  auto found =
      std::lower_bound(entries_.begin(), entries_.end(), path,
                       [](const RecordEntry& entry, std::string_view p) {
                         return entry.path < p;
                       });
  return found != entries_.end() && found->path == path ? &*found : nullptr;
}

void Record::add(const std::string& path, const Digest& digest) {
  add(RecordEntry{path, {digest}});
}

void Record::add(const RecordEntry& entry) {
  if (!entries_.empty() && entries_.back().path == entry.path) {
    RecordEntry& last = entries_.back();
    if (last.digests.empty()) return;  // any bytes already
    if (entry.digests.empty()) {
      last.digests.clear();
      return;
    }
    for (const Digest& digest : entry.digests) {
      if (!last.wrote(digest)) last.digests.push_back(digest);
    }
    return;
  }
  entries_.push_back(entry);
}

void Record::sort() {
  std::sort(entries_.begin(), entries_.end(),
            [](const RecordEntry& a, const RecordEntry& b) {
              return a.path < b.path;
            });
  std::vector<RecordEntry> sorted;
  sorted.swap(entries_);
  for (RecordEntry& entry : sorted) add(entry);
  // Digests in byte order: the same lines give the same record.
  for (RecordEntry& entry : entries_) {
    std::sort(entry.digests.begin(), entry.digests.end());
  }
}

std::string Record::text(const Record& added) const {
  std::string text(kHeading);
  auto append = [&](const RecordEntry& entry) {
    if (entry.digests.empty()) text += entry.path + "\n";
    for (const Digest& digest : entry.digests) {
      text += hexOf(digest);
      text += ' ';
      text += entry.path;
      text += '\n';
    }
  };
  auto mine = entries_.begin();
  auto theirs = added.entries_.begin();
  while (mine != entries_.end() || theirs != added.entries_.end()) {
    if (theirs == added.entries_.end() ||
        (mine != entries_.end() && mine->path < theirs->path)) {
      append(*mine++);
    } else if (mine == entries_.end() || theirs->path < mine->path) {
      append(*theirs++);
    } else {
      Record both;
      both.add(*mine++);
      both.add(*theirs++);
      both.sort();
      append(both.entries_[0]);
    }
  }
  return text;
}

IoResult RecordReader::write(const char* data, size_t size) {
  std::string_view rest(data, size);
  for (;;) {
    size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;
    if (partial_.empty()) {
      takeLine(rest.substr(0, end));
    } else {
      partial_.append(rest.substr(0, end));
      takeLine(partial_);
      partial_.clear();
    }
    rest.remove_prefix(end + 1);
  }
  // A line longer than any a record holds is dropped, not gathered.
  if (partial_.size() + rest.size() <= 2 * kLongestFileName + 100) {
    partial_.append(rest);
  } else {
    partial_ = "#";
  }
  return IoResult{size, 0};
}

void RecordReader::takeLine(std::string_view line) {
  if (lines_++ == 0) {
    as_written_ = line == kHeading.substr(0, kHeading.size() - 1);
    if (as_written_) return;
  }
  RecordEntry entry;
  size_t space = line.find(' ');
  std::string_view path = line;
  if (space != std::string_view::npos) {
    Digest digest;
    if (!parseHex(line.substr(0, space), &digest)) {
      as_written_ = false;
      return;
    }
    entry.digests.push_back(digest);
    path.remove_prefix(space + 1);
  }
  if (!isGeneratedPath(path)) {
    if (!path.empty() && path.back() == '\r') {
      line.remove_suffix(1);
      takeLine(line);
    }
    as_written_ = false;
    return;
  }
  std::vector<RecordEntry>& entries = record_.entries_;
  if (sorted_ && !entries.empty()) {
    RecordEntry& last = entries.back();
    if (last.path == path) {
      // A path again: in order where its digests rise.
      bool rising = !last.digests.empty() && !entry.digests.empty() &&
                    last.digests.back() < entry.digests[0];
      as_written_ = as_written_ && rising;
      record_.add(RecordEntry{std::string(path), std::move(entry.digests)});
      return;
    }
    if (path < last.path) sorted_ = as_written_ = false;
  }
  entry.path = std::string(path);
  entries.push_back(std::move(entry));
  if (!sorted_ && entries.size() >= merge_at_) {
    record_.sort();
    merge_at_ = std::max(merge_at_, 2 * entries.size());
  }
}

Record RecordReader::finish(bool* as_written) {
  if (!partial_.empty()) {
    takeLine(partial_);
    as_written_ = false;  // no line end at the end
  }
  partial_.clear();
  if (!sorted_) record_.sort();
  *as_written = as_written_ && lines_ > 0;
  return std::move(record_);
}

}  // namespace beangen
