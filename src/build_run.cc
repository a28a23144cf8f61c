#include "build_run.h"

#include <algorithm>
#include <map>
#include <set>

#include "build_options.h"
#include "class_file.h"
#include "class_reader.h"
#include "diagnostics.h"
#include "field_types.h"
#include "java_names.h"
#include "output_folder.h"
#include "platform.h"

namespace beangen {
namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;
// The longest class name a class file holds: 65535 bytes.
constexpr size_t kLongestClassName = 65535;

// What every class gets from the settings.
struct Settings {
  std::string header;         // before each class
  std::string packageFolder;  // where each class goes below the output
  bool itemConstructor = false;
};

// The class of one description, once made.
struct Made {
  bool ok = false;
  std::string path;  // below the output folder: org/example/Person.java
  std::string name;  // the class name
  BufferSink bytes;  // the header and the class
};

// Swallows what is written to it: the reader's usage texts, which
// beangen-build says in diagnostics of its own.
class DiscardingSink : public ByteSink {
 public:
  IoResult write(const char*, size_t size) override {
    return IoResult{size, 0};
  }
};

// Returns the power of two from `least` to `most` nearest above `size`.
size_t powerOfTwoFor(uint64_t size, size_t least, size_t most) {
  size_t chosen = least;
  while (chosen < most && chosen < size) chosen *= 2;
  return chosen;
}

// The reader's buffers for a description of `size` bytes: small for the
// usual small file, so that a thousand descriptions take no more than a
// thousand small allocations; the tool's own sizes for a large one.
ReaderSizes readerSizesFor(uint64_t size) {
  const ReaderSizes kLargest;
  ReaderSizes sizes;
  sizes.read =
      std::min<uint64_t>(std::max<uint64_t>(size, 4096), kLargest.read);
  sizes.arenaChunk =
      powerOfTwoFor(size + 2 * NameArena::kSlack, 4096, kLargest.arenaChunk);
  sizes.fieldBlock = powerOfTwoFor(size, 4096, kLargest.fieldBlock);
  return sizes;
}

// Returns the text of `types` as a diagnostic lists them.
std::string typeList() {
  std::string list;
  for (const FieldTypeRow& row : kFieldTypes) {
    if (!list.empty()) list += ", ";
    list += row.typeToken;
  }
  return list;
}

// Reports what `fault` says of the description `file`.
void reportFault(const std::string& file, const ReadFault& fault,
                 Diagnostics& diagnostics) {
  switch (fault.kind) {
    case ReadFault::Kind::kNone:
      return;
    case ReadFault::Kind::kReadError:
      diagnostics.about(file, std::string("cannot read: ") +
                                  platform::errorText(fault.error));
      return;
    case ReadFault::Kind::kOutOfMemory:
      diagnostics.about(file, "out of memory");
      return;
    case ReadFault::Kind::kNoClassName:
    case ReadFault::Kind::kNoFields:
    case ReadFault::Kind::kInvalidType:
    case ReadFault::Kind::kNoName:
      break;
  }
  // The token at fault, read again from the file, and where it stands.
  Location location;
  std::string token;
  bool located = locate(file, fault.offset, &location, &token,
                        std::min<uint64_t>(fault.size, kQuotedBytes + 1)) == 0;
  std::string message;
  switch (fault.kind) {
    case ReadFault::Kind::kNoClassName:
      message = "empty description: no class name";
      break;
    case ReadFault::Kind::kNoFields:
      message = "class '" + quoted(token) + "' has no fields";
      break;
    case ReadFault::Kind::kInvalidType:
      message =
          "invalid type '" + quoted(token) + "' (types: " + typeList() + ")";
      break;
    case ReadFault::Kind::kNoName:
      message = "type '" + quoted(token) + "' has no field name after it";
      break;
    case ReadFault::Kind::kNone:
    case ReadFault::Kind::kReadError:
    case ReadFault::Kind::kOutOfMemory:
      return;
  }
  if (located) {
    diagnostics.at(file, location, "error", message);
  } else {
    diagnostics.about(file, message);
  }
}

// Reports, at the class name of `file`, `message`.
void reportAtClassName(const std::string& file, std::string_view severity,
                       const std::string& message, Diagnostics& diagnostics) {
  uint64_t offset;
  Location location;
  if (firstToken(file, &offset) == 0 && locate(file, offset, &location) == 0) {
    diagnostics.at(file, location, severity, message);
  } else {
    diagnostics.about(file, message);
  }
}

// Returns whether `name`, the class name of `file`, may name a class file;
// else reports why not.
bool namesAClass(const std::string& file, std::string_view name,
                 Diagnostics& diagnostics) {
  NameFault fault = checkClassName(name);
  if (fault == NameFault::kNone && name.size() <= kLongestClassName) {
    return true;
  }
  std::string_view why = fault != NameFault::kNone ? describeNameFault(fault)
                                                   : "too long for a class";
  reportAtClassName(file, "error",
                    "class name '" + quoted(name) + "' is " + std::string(why),
                    diagnostics);
  return false;
}

// Makes the class of the description `file` in memory, with its header and
// its constructors. Reports what is wrong with it.
Made make(const std::string& file, const Settings& settings,
          Diagnostics& diagnostics) {
  Made made;
  int fd;
  uint64_t size = 0;
  int error = platform::openToRead(file.c_str(), &fd);
  if (error == 0 && (error = platform::fileSize(fd, &size)) != 0) {
    platform::closeFile(fd);
  }
  if (error != 0) {
    diagnostics.about(
        file, std::string("cannot read: ") + platform::errorText(error));
    return made;
  }
  DiscardingSink discarded;
  Output usage_text(discarded, 64);
  FdSource in(fd);
  ReadOutcome read =
      usage_text.allocated()
          ? readClassDescription(in, usage_text, readerSizesFor(size))
          : ReadOutcome{ReadFault{ReadFault::Kind::kOutOfMemory, 0, 0, 0},
                        ClassDescription()};
  platform::closeFile(fd);
  if (!read.ok()) {
    reportFault(file, read.fault, diagnostics);
    return made;
  }
  const ClassDescription& description = read.description;
  std::string_view name = description.text(description.className);
  if (!namesAClass(file, name, diagnostics)) return made;
  Output out(made.bytes, (64 << 10) - Output::kSlack);
  if (out.allocated()) {
    writeClassFile(description, settings.header, settings.itemConstructor, out);
  }
  if (!out.allocated() || !out.flush()) {
    diagnostics.about(file, "out of memory");
    return made;
  }
  made.name = std::string(name);
  made.path = settings.packageFolder + made.name + ".java";
  made.ok = true;
  return made;
}

// Names the class of the description `file` by its first token alone, as
// --list does, without reading further. Reports what keeps it from naming
// one.
Made name(const std::string& file, const Settings& settings,
          Diagnostics& diagnostics) {
  Made made;
  uint64_t offset;
  std::string token;
  if (int error = firstToken(file, &offset, &token, kLongestClassName + 1)) {
    diagnostics.about(
        file, std::string("cannot read: ") + platform::errorText(error));
    return made;
  }
  if (token.empty()) {
    reportFault(file, ReadFault{ReadFault::Kind::kNoClassName, offset, 0, 0},
                diagnostics);
    return made;
  }
  if (!namesAClass(file, token, diagnostics)) return made;
  made.name = token;
  made.path = settings.packageFolder + made.name + ".java";
  made.ok = true;
  return made;
}

// Returns `path` with ASCII letters in lower case: two classes whose files
// are equal so share one file where case is not told apart.
std::string folded(std::string path) {
  for (char& c : path) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return path;
}

// Fails every class that shares its file, or its file but for case, with
// another: neither is written, and both are reported.
void failSharedFiles(const std::vector<std::string>& files,
                     std::vector<Made>& made, Diagnostics& diagnostics) {
  std::map<std::string, size_t> first_of;
  for (size_t i = 0; i < made.size(); ++i) {
    if (!made[i].ok) continue;
    auto [found, is_new] = first_of.emplace(folded(made[i].path), i);
    if (is_new) continue;
    Made& first = made[found->second];
    const std::string& first_file = files[found->second];
    if (first.path == made[i].path) {
      reportAtClassName(files[i], "error",
                        "class '" + made[i].name +
                            "' is described twice: here and in " + first_file,
                        diagnostics);
    } else {
      reportAtClassName(files[i], "error",
                        "class '" + made[i].name + "' and class '" +
                            first.name + "' in " + first_file +
                            " would share one file where case is not told "
                            "apart (Windows, macOS)",
                        diagnostics);
    }
    reportAtClassName(first_file, "note",
                      "the other description of class '" + first.name + "'",
                      diagnostics);
    made[i].ok = false;
    first.ok = false;
  }
}

// A folder's entries, as the platform gives them.
class FolderEntries : public platform::NameList {
 public:
  struct Entry {
    std::string name;
    bool folder;
  };

  void add(std::string_view name, bool folder) override {
    entries.push_back(Entry{std::string(name), folder});
  }

  std::vector<Entry> entries;
};

// Adds every file named *.txt below `folder` to `*files`, in byte order of
// their paths. Returns 0 or an errno, with the folder that failed in
// `*failed`.
int findDescriptions(const std::string& folder, std::vector<std::string>* files,
                     std::string* failed) {
  FolderEntries found;
  if (int error = platform::listFolder(folder.c_str(), found)) {
    *failed = folder;
    return error;
  }
  std::sort(found.entries.begin(), found.entries.end(),
            [](const FolderEntries::Entry& a, const FolderEntries::Entry& b) {
              return a.name < b.name;
            });
  constexpr std::string_view kExtension = ".txt";
  for (const FolderEntries::Entry& entry : found.entries) {
    std::string path = folder + "/" + entry.name;
    if (entry.folder) {
      if (int error = findDescriptions(path, files, failed)) return error;
    } else if (entry.name.size() > kExtension.size() &&
               entry.name.compare(entry.name.size() - kExtension.size(),
                                  kExtension.size(), kExtension) == 0) {
      files->push_back(path);
    }
  }
  return 0;
}

// Prints `line` and a line end on `out`.
void printLine(ByteSink& out, const std::string& line) {
  std::string text = line + "\n";
  writeAll(out, text.data(), text.size());
}

}  // namespace

int runBeangenBuild(const std::vector<std::string>& arguments,
                    std::string_view version, ByteSink& out, ByteSink& errors) {
  Diagnostics diagnostics(errors);
  BuildOptions options;
  std::string problem = parseBuildOptions(arguments, &options);
  if (!problem.empty()) {
    diagnostics.general(problem);
    printLine(errors, "Try 'beangen-build --help'.");
    return kUsageError;
  }
  switch (options.action) {
    case BuildOptions::Action::kHelp:
      writeAll(out, kBuildUsage.data(), kBuildUsage.size());
      return 0;
    case BuildOptions::Action::kVersion:
      printLine(out, "beangen-build " + std::string(version));
      return 0;
    case BuildOptions::Action::kBuild:
    case BuildOptions::Action::kList:
      break;
  }

  // Only Java names reach the header and the folders.
  std::string fault = settingsFault(options.packageName, options.imports);
  if (!fault.empty()) {
    diagnostics.general(fault);
    return kUsageError;
  }
  Settings settings{classHeader(options.packageName, options.imports),
                    packageFolder(options.packageName),
                    options.itemConstructor};

  // Every description, or nothing: a class whose description went unseen
  // would be taken for stale.
  std::vector<std::string> files = options.descriptions;
  for (std::string folder : options.sourceFolders) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string failed;
    if (int error = findDescriptions(folder, &files, &failed)) {
      diagnostics.about(failed, std::string("cannot read the folder: ") +
                                    platform::errorText(error));
      return kFailed;
    }
  }

  OutputFolder folder(options.directory);
  bool listing = options.action == BuildOptions::Action::kList;
  if (!listing) {
    std::string failed;
    if (int error = folder.open(&failed)) {
      diagnostics.about(failed, std::string("cannot open the output folder: ") +
                                    platform::errorText(error));
      return kFailed;
    }
  }

  std::vector<Made> made;
  made.reserve(files.size());
  for (const std::string& file : files) {
    made.push_back(listing ? name(file, settings, diagnostics)
                           : make(file, settings, diagnostics));
  }
  failSharedFiles(files, made, diagnostics);
  int status = 0;
  std::vector<std::string> paths;
  for (const Made& one : made) {
    if (one.ok) {
      paths.push_back(one.path);
    } else {
      status = kFailed;
    }
  }
  if (listing) {
    for (const std::string& path : paths) printLine(out, path);
    return status;
  }

  // The record first lists every class this run may write, so that a run
  // killed at any point leaves nothing unlisted; then the stale classes go,
  // the classes are written, and the record lists what is there.
  std::vector<std::string> recorded = folder.recorded();
  std::set<std::string> made_paths(paths.begin(), paths.end());
  std::set<std::string> recorded_paths(recorded.begin(), recorded.end());
  std::vector<std::string> every = recorded;
  for (const std::string& path : paths) {
    if (recorded_paths.count(path) == 0) every.push_back(path);
  }
  if (int error = folder.record(every)) {
    diagnostics.about(folder.recordPath(), std::string("cannot write: ") +
                                               platform::errorText(error));
    return kFailed;
  }
  for (const std::string& path : every) folder.sweep(path);
  for (const std::string& path : recorded) {
    if (made_paths.count(path) != 0) continue;
    if (int error = folder.remove(path)) {
      diagnostics.about(folder.fullPath(path),
                        std::string("cannot remove the stale class: ") +
                            platform::errorText(error));
      status = kFailed;
    } else if (options.verbose) {
      printLine(out, "removed " + path);
    }
  }
  for (const Made& one : made) {
    if (!one.ok) continue;
    bool written = false;
    if (int error = folder.write(one.path, one.bytes.bytes(), &written)) {
      diagnostics.about(
          folder.fullPath(one.path),
          std::string("cannot write: ") + platform::errorText(error));
      status = kFailed;
    } else if (written && options.verbose) {
      printLine(out, "wrote " + one.path);
    }
  }
  if (int error = folder.record(paths)) {
    diagnostics.about(folder.recordPath(), std::string("cannot write: ") +
                                               platform::errorText(error));
    status = kFailed;
  }
  return status;
}

}  // namespace beangen
