#include "build_record.h"

#include <algorithm>

#include "diagnostics.h"
#include "java_names.h"

namespace beangen {
namespace {

constexpr std::string_view kHeading =
    "# beangen-build: the classes it wrote, after the line 'folder' and the "
    "path of the output folder from here, each after the SHA-256 of its "
    "bytes; 'busy' while a run changes it\n";
// The headings of earlier versions, without their line ends: 1.3's, whose
// record names no folder, and that of the versions before, whose lines of a
// path alone take any bytes.
constexpr std::string_view kHeading13 =
    "# beangen-build: the classes it wrote in this folder, each after the "
    "SHA-256 of the bytes it wrote";
constexpr std::string_view kHeading12 =
    "# beangen-build: the classes it wrote in this folder";

constexpr std::string_view kFolderWord = "folder ";
constexpr std::string_view kBusyWord = "busy ";

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Puts `digests` in byte order, each once, where they are not.
void sortDigests(std::vector<Digest>* digests) {
  if (std::adjacent_find(digests->begin(), digests->end(),
                         [](const Digest& a, const Digest& b) {
                           return !(a < b);
                         }) == digests->end()) {
    return;
  }
  std::sort(digests->begin(), digests->end());
  digests->erase(std::unique(digests->begin(), digests->end()), digests->end());
}

// Adds `from`'s digests and state to `into`, of the same path; the digests
// are then to be sorted.
void mergeInto(RecordEntry* into, const RecordEntry& from) {
  into->busy = into->busy || from.busy;
  into->any = into->any || from.any;
  into->digests.insert(into->digests.end(), from.digests.begin(),
                       from.digests.end());
}

// Returns whether `line` is a line of a class, as another folder's section
// keeps it: a digest or "busy", and a generated path.
bool isClassLine(std::string_view line) {
  Digest digest;
  if (startsWith(line, kBusyWord)) {
    return isGeneratedPath(line.substr(kBusyWord.size()));
  }
  size_t space = line.find(' ');
  return space != std::string_view::npos &&
         parseHex(line.substr(0, space), &digest) &&
         isGeneratedPath(line.substr(space + 1));
}

// Sorts `entries` by path and merges those of one path.
void sortEntries(std::vector<RecordEntry>* entries) {
  std::stable_sort(entries->begin(), entries->end(),
                   [](const RecordEntry& a, const RecordEntry& b) {
                     return a.path < b.path;
                   });
  std::vector<RecordEntry> sorted;
  sorted.reserve(entries->size());
  for (RecordEntry& entry : *entries) {
    if (!sorted.empty() && sorted.back().path == entry.path) {
      mergeInto(&sorted.back(), entry);
    } else {
      sorted.push_back(std::move(entry));
    }
  }
  for (RecordEntry& entry : sorted) sortDigests(&entry.digests);
  entries->swap(sorted);
}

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

bool isRecordStart(std::string_view bytes) {
  if (bytes.find_first_not_of('\0') == std::string_view::npos) return true;
  for (std::string_view heading : {kHeading, kHeading13, kHeading12}) {
    size_t common = std::min(bytes.size(), heading.size());
    if (bytes.substr(0, common) == heading.substr(0, common)) return true;
  }
  return false;
}

bool RecordEntry::wrote(const Digest& digest) const {
  if (any || std::binary_search(digests.begin(), digests.end(), digest)) {
    return true;
  }
  static const Digest kNothing = digestOf("");
  return busy && digest == kNothing;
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
    mergeInto(&entries_.back(), entry);
  } else {
    entries_.push_back(entry);
  }
  sortDigests(&entries_.back().digests);
}

void Record::sort() { sortEntries(&entries_); }

std::string RecordFile::text(const Record& classes) const {
  std::string text(kHeading);
  auto own = [&] {
    text += kFolderWord;
    text += folder;
    text += '\n';
    for (const RecordEntry& entry : classes.entries()) {
      for (const Digest& digest : entry.digests) {
        text += hexOf(digest);
        text += ' ';
        text += entry.path;
        text += '\n';
      }
      if (entry.busy && !entry.digests.empty()) {
        text += kBusyWord;
        text += entry.path;
        text += '\n';
      }
    }
  };
  bool written = false;
  for (const auto& [name, lines] : others) {
    if (!written && folder < name) {
      own();
      written = true;
    }
    text += kFolderWord;
    text += name;
    text += '\n';
    text += lines;
  }
  if (!written) own();
  return text;
}

RecordReader::RecordReader(std::string_view folder) {
  file_.folder = escaped(folder);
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
    std::string_view heading = line;
    if (!heading.empty() && heading.back() == '\r') heading.remove_suffix(1);
    if (line == kHeading.substr(0, kHeading.size() - 1)) return;
    as_written_ = false;
    if (heading == kHeading13) return;
    if (heading == kHeading12) {
      earliest_ = true;
      return;
    }
  }
  if (startsWith(line, kFolderWord)) {
    std::string name(line.substr(kFolderWord.size()));
    if (!name.empty() && name.back() == '\r') {
      name.pop_back();
      as_written_ = false;
    }
    if (!last_folder_.empty() && name <= last_folder_) as_written_ = false;
    last_folder_ = name.empty() ? std::string(1, '\0') : name;
    in_own_ = name == file_.folder;
    if (in_own_) {
      // Its classes again, after another folder's: merged at the end.
      if (file_.named && !file_.own.entries_.empty()) sorted_ = false;
      file_.named = true;
      other_ = nullptr;
    } else {
      other_ = &file_.others[name];
    }
    return;
  }
  if (!in_own_) {
    if (isClassLine(line)) {
      *other_ += line;
      *other_ += '\n';
    } else {
      as_written_ = false;
    }
    return;
  }
  if (last_folder_.empty()) as_written_ = false;  // no folder named yet
  takeOwn(line);
}

void RecordReader::takeOwn(std::string_view line) {
  RecordEntry entry;
  std::string_view path = line;
  size_t space = line.find(' ');
  if (startsWith(line, kBusyWord)) {
    path.remove_prefix(kBusyWord.size());
    entry.busy = true;
  } else if (space != std::string_view::npos) {
    Digest digest;
    if (!parseHex(line.substr(0, space), &digest)) {
      as_written_ = false;
      return;
    }
    entry.digests.push_back(digest);
    path.remove_prefix(space + 1);
  } else {
    // A path alone: any bytes, in a record of a version before 1.3 only.
    entry.any = true;
  }
  if (!isGeneratedPath(path) || (entry.any && !earliest_)) {
    if (!path.empty() && path.back() == '\r') {
      line.remove_suffix(1);
      takeOwn(line);
    }
    as_written_ = false;
    return;
  }
  std::vector<RecordEntry>& entries = file_.own.entries_;
  if (sorted_ && !entries.empty()) {
    RecordEntry& last = entries.back();
    if (last.path == path) {
      // A path again: in order where its digests rise, then "busy" once.
      if (entry.busy) {
        as_written_ = as_written_ && !last.busy && !last.digests.empty();
        last.busy = true;
      } else if (entry.any) {
        last.any = true;
      } else if (last.digests.empty() ||
                 last.digests.back() < entry.digests[0]) {
        as_written_ = as_written_ && !last.busy;
        last.digests.push_back(entry.digests[0]);
      } else if (last.digests.back() != entry.digests[0]) {
        as_written_ = false;
        digests_sorted_ = false;
        last.digests.push_back(entry.digests[0]);
        if (++unmerged_ >= merge_at_) merge();
      }
      return;
    }
    if (path < last.path) sorted_ = as_written_ = false;
  }
  if (entry.busy || entry.any) as_written_ = false;  // busy after a digest
  entry.path = std::string(path);
  entries.push_back(std::move(entry));
  if (!sorted_ && ++unmerged_ >= merge_at_) merge();
}

void RecordReader::merge() {
  std::vector<RecordEntry>& entries = file_.own.entries_;
  if (!sorted_) {
    sortEntries(&entries);
  } else {
    for (RecordEntry& entry : entries) sortDigests(&entry.digests);
  }
  // What is held after a merge, at least, comes before the next: each line
  // is sorted a number of times that grows with the logarithm of the lines.
  size_t held = entries.size();
  for (const RecordEntry& entry : entries) held += entry.digests.size();
  unmerged_ = 0;
  merge_at_ = std::max<size_t>(4096, held);
}

RecordFile RecordReader::finish(bool* as_written) {
  if (!partial_.empty()) {
    takeLine(partial_);
    as_written_ = false;  // no line end at the end
  }
  partial_.clear();
  if (!sorted_ || !digests_sorted_) merge();
  // A record that names no folder is an earlier version's, of the folder
  // it was found for.
  file_.old = last_folder_.empty();
  if (file_.old) file_.named = lines_ > 0;
  *as_written = as_written_ && lines_ > 0 && file_.named;
  return std::move(file_);
}

}  // namespace beangen
