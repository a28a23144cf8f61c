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
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const RecordEntry& a, const RecordEntry& b) {
                     return a.path < b.path;
                   });
  std::vector<RecordEntry> sorted;
  sorted.swap(entries_);
  for (RecordEntry& entry : sorted) add(entry);
}

std::string Record::text() const {
  std::string text(kHeading);
  for (const RecordEntry& entry : entries_) {
    if (entry.digests.empty()) text += entry.path + "\n";
    for (const Digest& digest : entry.digests) {
      text += hexOf(digest) + " " + entry.path + "\n";
    }
  }
  return text;
}

IoResult RecordReader::write(const char* data, size_t size) {
  hash_.write(data, size);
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
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  RecordEntry entry;
  size_t space = line.find(' ');
  if (space != std::string_view::npos) {
    Digest digest;
    if (!parseHex(line.substr(0, space), &digest)) return;
    entry.digests.push_back(digest);
    line.remove_prefix(space + 1);
  }
  if (!isGeneratedPath(line)) return;
  // The same line again and again is taken once.
  std::vector<RecordEntry>& entries = record_.entries_;
  if (!entries.empty() && entries.back().path == line &&
      entries.back().digests == entry.digests) {
    return;
  }
  entry.path = std::string(line);
  entries.push_back(std::move(entry));
  if (entries.size() >= merge_at_) {
    record_.sort();
    merge_at_ = std::max(merge_at_, 2 * entries.size());
  }
}

Record RecordReader::finish(Digest* digest) {
  if (!partial_.empty()) takeLine(partial_);
  partial_.clear();
  record_.sort();
  *digest = hash_.finish();
  return std::move(record_);
}

}  // namespace beangen
