#include "build_run.h"

#include <algorithm>
#include <map>
#include <set>

#include "build_plan.h"
#include "class_reader.h"
#include "field_types.h"
#include "java_file.h"
#include "java_names.h"
#include "output_folder.h"
#include "platform.h"
#include "scanner.h"

namespace beangen {
namespace {

using Severity = Diagnostic::Severity;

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

// Returns the type tokens as a diagnostic lists them.
std::string typeList() {
  std::string list;
  for (const FieldTypeRow& row : kFieldTypes) {
    if (!list.empty()) list += ", ";
    list += row.typeToken;
  }
  return list;
}

// Returns a diagnostic about the whole file `file`, or the run where it is
// empty.
Diagnostic about(std::string file, std::string message) {
  return Diagnostic{std::move(file), Location(), Severity::kError,
                    std::move(message)};
}

// Returns a diagnostic at byte `offset` of the description of `entry`.
Diagnostic at(const Entry& entry, uint64_t offset, std::string message,
              Severity severity = Severity::kError) {
  return Diagnostic{entry.file, locationOf(entry.source.bytes(), offset),
                    severity, std::move(message)};
}

// Finds where the tokens of a description start, one after another, split
// at whitespace as beangen splits them.
class TokenCursor {
 public:
  explicit TokenCursor(std::string_view bytes) : bytes_(bytes) {}

  // Returns where token `index` (from 0, at least the last one asked for)
  // starts, or the end of the bytes where there are fewer.
  uint64_t offsetOf(size_t index) {
    for (;;) {
      while (at_ < bytes_.size() && isWhitespace(bytes_[at_])) ++at_;
      if (token_ == index || at_ == bytes_.size()) return at_;
      while (at_ < bytes_.size() && !isWhitespace(bytes_[at_])) ++at_;
      ++token_;
    }
  }

  // Returns the token that starts at `offset`.
  std::string_view tokenAt(uint64_t offset) const {
    size_t end = offset;
    while (end < bytes_.size() && !isWhitespace(bytes_[end])) ++end;
    return bytes_.substr(offset, end - offset);
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  size_t token_ = 0;
};

}  // namespace

std::string readFaultMessage(const ReadOutcome& read) {
  std::string token = quoted(read.faultToken());
  switch (read.fault.kind) {
    case ReadFault::Kind::kNoClassName:
      return "empty description: no class name";
    case ReadFault::Kind::kNoFields:
      return "class '" + token + "' has no fields";
    case ReadFault::Kind::kInvalidType:
      return "invalid type '" + token + "' (types: " + typeList() + ")";
    case ReadFault::Kind::kNoName:
      return "type '" + token + "' has no field name after it";
    case ReadFault::Kind::kOutOfMemory:
      return "out of memory";
    case ReadFault::Kind::kReadError:
      return std::string("cannot read: ") +
             platform::errorText(read.fault.error);
    case ReadFault::Kind::kNone:
      break;
  }
  return std::string();
}

namespace {

// Returns what is wrong with the class name `name`, or an empty text.
std::string classNameFault(std::string_view name) {
  NameFault fault = checkClassName(name);
  if (fault != NameFault::kNone) {
    return "class name '" + quoted(name) + "' is " +
           std::string(describeNameFault(fault));
  }
  if (name.size() > kLongestClassName) {
    return "class name '" + quoted(name) + "' is too long: at most " +
           std::to_string(kLongestClassName) +
           " bytes, so that its file and the temporary file beside it fit "
           "a file name";
  }
  return std::string();
}

// Returns the name a field's accessors take after "set" and "get": its own,
// a first letter a to z made a capital.
std::string accessorName(std::string_view name) {
  std::string capital(name);
  if (!capital.empty() && capital[0] >= 'a' && capital[0] <= 'z') {
    capital[0] = static_cast<char>(capital[0] - 32);
  }
  return capital;
}

// Adds to `*entry` a diagnostic for each field of `description` whose name
// is no Java name or whose accessors clash with another's or Object's.
void checkFields(const ClassDescription& description, Entry* entry) {
  TokenCursor tokens(entry->source.bytes());
  struct First {
    size_t index;
    std::string_view name;
  };
  std::map<std::string, First> by_accessor;
  size_t index = 0;
  description.fields.forEach(description.names.locator(), [&](FieldType,
                                                              const char* bytes,
                                                              uint64_t size) {
    std::string_view name(bytes, size);
    size_t field = index++;
    // The class name, then a type and a name for each field.
    auto nameAt = [&](size_t i) { return tokens.offsetOf(2 + 2 * i); };
    NameFault fault = checkFieldName(name);
    if (fault != NameFault::kNone) {
      entry->diagnostics.push_back(
          at(*entry, nameAt(field),
             "field name '" + quoted(name) + "' is " +
                 std::string(describeNameFault(fault))));
      return;
    }
    std::string accessor = accessorName(name);
    if (accessor == "Class") {
      entry->diagnostics.push_back(
          at(*entry, nameAt(field),
             "field '" + std::string(name) +
                 "' would have the accessor getClass, which every Java "
                 "object has already"));
      return;
    }
    auto [found, is_new] = by_accessor.emplace(accessor, First{field, name});
    if (is_new) return;
    const First& first = found->second;
    uint64_t first_at = nameAt(first.index);
    uint64_t here = nameAt(field);
    entry->diagnostics.push_back(
        at(*entry, here,
           first.name == name
               ? "field '" + quoted(name) + "' is declared twice"
               : "fields '" + quoted(first.name) + "' and '" + quoted(name) +
                     "' would both have the accessors set" + accessor +
                     " and get" + accessor));
    entry->diagnostics.push_back(
        at(*entry, first_at, "the first field '" + quoted(first.name) + "'",
           Severity::kNote));
  });
}

// Puts the class name of `*entry`, its first token, in `*name`, as --list
// names it without reading further. Returns false, with a diagnostic, where
// it names no class.
bool nameClass(Entry* entry, std::string* name) {
  TokenCursor tokens(entry->source.bytes());
  entry->classNameOffset = tokens.offsetOf(0);
  *name = std::string(tokens.tokenAt(entry->classNameOffset));
  std::string fault = name->empty() ? "empty description: no class name"
                                    : classNameFault(*name);
  if (fault.empty()) return true;
  entry->diagnostics.push_back(at(*entry, entry->classNameOffset, fault));
  return false;
}

// Reads the description of `*entry`, checks its names, and writes its class
// file to entry->text; puts the class name in `*name`. Returns false, with
// the diagnostics, where any of that fails.
bool writeClass(const Settings& settings, Entry* entry, std::string* name) {
  std::string_view source = entry->source.bytes();
  BytesSource in(source);
  ReadOutcome read = readClassDescription(in, readerSizesFor(source.size()));
  if (!read.ok()) {
    entry->diagnostics.push_back(
        read.fault.kind == ReadFault::Kind::kOutOfMemory
            ? about(entry->file, readFaultMessage(read))
            : at(*entry, read.fault.offset, readFaultMessage(read)));
    return false;
  }
  const ClassDescription& description = read.description;
  entry->classNameOffset = read.classNameOffset;
  *name = std::string(description.text(description.className));
  std::string fault = classNameFault(*name);
  if (!fault.empty()) {
    entry->diagnostics.push_back(at(*entry, entry->classNameOffset, fault));
  }
  checkFields(description, entry);
  if (!entry->diagnostics.empty()) return false;
  BufferSink text;
  Output out(text, (64 << 10) - Output::kSlack);
  if (out.allocated()) {
    writeJavaFile(description, settings.header, settings.itemConstructor, out);
  }
  if (!out.allocated() || !out.flush()) {
    entry->diagnostics.push_back(about(entry->file, "out of memory"));
    return false;
  }
  entry->text = std::string(text.bytes());
  return true;
}

// Adds the folder's *.txt files to `*paths`, and those of its folders, in
// byte order of their names; hidden ones, whose names start with '.', left
// out. Returns 0 or an error, with the folder that failed in `*failed`.
int findDescriptions(FileSystem& files, const std::string& folder,
                     std::vector<std::string>* paths, std::string* failed) {
  std::vector<FolderEntry> found;
  if (int error = files.listFolder(folder, &found)) {
    *failed = folder;
    return error;
  }
  std::sort(found.begin(), found.end(),
            [](const FolderEntry& a, const FolderEntry& b) {
              return a.name < b.name;
            });
  constexpr std::string_view kExtension = ".txt";
  for (const FolderEntry& entry : found) {
    if (entry.name.empty() || entry.name[0] == '.') continue;
    std::string path = folder + "/" + entry.name;
    if (entry.folder) {
      if (int error = findDescriptions(files, path, paths, failed)) {
        return error;
      }
    } else if (entry.name.size() > kExtension.size() &&
               entry.name.compare(entry.name.size() - kExtension.size(),
                                  kExtension.size(), kExtension) == 0) {
      paths->push_back(path);
    }
  }
  return 0;
}

// Returns what the plan's refusal of `found`, the class of `entry`, says.
Diagnostic refusal(const OutputFolder& folder, const FolderClass& found,
                   const Entry& entry) {
  std::string file = folder.fullPath(found.path);
  if (found.found == Found::kBlocked) {
    return about(file, describeFileError(found.error));
  }
  return about(file, "not written by beangen-build, so the class of " +
                         entry.file +
                         " does not replace it: move the file away, or give "
                         "beangen-build an output folder of its own");
}

// Returns what a fault in the folder says.
Diagnostic folderFault(const OutputFolder& folder, const FolderFault& fault) {
  std::string file = folder.fullPath(fault.path);
  std::string why = describeFileError(fault.error);
  switch (fault.action) {
    case FolderFault::Action::kOpen:
      return about(file, "cannot open the output folder: " + why);
    case FolderFault::Action::kLock:
      return about(file, "cannot lock the output folder: " + why);
    case FolderFault::Action::kRecord:
      return about(file, "cannot write the record: " + why);
    case FolderFault::Action::kRemove:
      return about(file, "cannot remove the class that is no longer made: " +
                             why + "; it stays listed, for a later run");
    case FolderFault::Action::kWrite:
      return about(file, "cannot write: " + why);
    case FolderFault::Action::kForeign:
      return about(file,
                   "another file appeared there, so the class is not "
                   "written: move the file away, or give beangen-build an "
                   "output folder of its own");
    case FolderFault::Action::kNone:
      break;
  }
  return about(file, why);
}

// Writes the classes of `entries` into the output folder of `options`, as
// planned against its record. Adds what it did to `*report`.
void placeClasses(const BuildOptions& options, std::vector<Entry>& entries,
                  bool remove_stale, FileSystem& files, BuildReport* report) {
  OutputFolder folder(files, options.directory);
  FolderFault opened = folder.open();
  if (opened.action != FolderFault::Action::kNone) {
    report->diagnostics.push_back(folderFault(folder, opened));
    return;
  }
  std::vector<std::string> recorded;
  if (int error = folder.readRecord(&recorded)) {
    report->diagnostics.push_back(about(
        folder.fullPath(std::string(kRecordName)),
        "cannot read the record of the classes beangen-build wrote (" +
            describeFileError(error) +
            "): nothing is changed until it can be read; remove it to start "
            "afresh"));
    return;
  }
  std::vector<FolderClass> classes;
  std::vector<std::string_view> bytes;
  std::vector<const Entry*> owners;
  for (const Entry& entry : entries) {
    if (!entry.made) continue;
    classes.push_back(folder.survey(entry.path, entry.text));
    bytes.push_back(entry.text);
    owners.push_back(&entry);
  }
  Plan plan = planFolder(classes, recorded, remove_stale);
  for (size_t i = 0; i < classes.size(); ++i) {
    if (plan.steps[i] == Step::kRefuse) {
      report->diagnostics.push_back(refusal(folder, classes[i], *owners[i]));
    }
  }
  Applied applied = folder.apply(plan, classes, bytes);
  for (const FolderFault& fault : applied.faults) {
    report->diagnostics.push_back(folderFault(folder, fault));
  }
  if (options.verbose) {
    for (const std::string& path : applied.removed) {
      report->out += "removed " + path + "\n";
    }
    for (const std::string& path : applied.written) {
      report->out += "wrote " + path + "\n";
    }
  }
}

}  // namespace

bool collectDescriptions(const BuildOptions& options, FileSystem& files,
                         std::vector<Entry>* entries,
                         std::vector<Diagnostic>* diagnostics) {
  std::vector<std::string> paths = options.descriptions;
  for (std::string folder : options.sourceFolders) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string failed;
    if (int error = findDescriptions(files, folder, &paths, &failed)) {
      diagnostics->push_back(
          about(failed, "cannot read the folder: " + describeFileError(error)));
      return false;
    }
  }
  std::set<FileId> seen;
  for (const std::string& path : paths) {
    Entry entry;
    entry.file = path;
    FileId id;
    int error = files.readFile(path, &entry.source, &id);
    if (error == 0 && !seen.insert(id).second) continue;  // named before
    if (error != 0) {
      entry.diagnostics.push_back(
          about(path, "cannot read: " + describeFileError(error)));
    }
    entries->push_back(std::move(entry));
  }
  return true;
}

void makeClass(const Settings& settings, bool name_only, Entry* entry) {
  std::string name;
  bool named =
      name_only ? nameClass(entry, &name) : writeClass(settings, entry, &name);
  if (!named) return;
  entry->className = std::move(name);
  entry->path = settings.packageFolder + entry->className + ".java";
  entry->made = true;
}

void refuseSharedFiles(std::vector<Entry>* entries) {
  std::map<std::string, Entry*> first_of;
  for (Entry& entry : *entries) {
    if (!entry.made) continue;
    auto [found, is_new] = first_of.emplace(foldedPath(entry.path), &entry);
    if (is_new) continue;
    Entry& first = *found->second;
    entry.diagnostics.push_back(
        at(entry, entry.classNameOffset,
           first.path == entry.path
               ? "class '" + entry.className +
                     "' is described twice: here and in " + first.file
               : "class '" + entry.className + "' and class '" +
                     first.className + "' in " + first.file +
                     " would share one file on a case-insensitive file system "
                     "(Windows, macOS)"));
    entry.diagnostics.push_back(
        at(first, first.classNameOffset,
           "the other description of class '" + first.className + "'",
           Severity::kNote));
    entry.made = false;
    first.made = false;
  }
}

BuildReport runBeangenBuild(const std::vector<std::string>& arguments,
                            std::string_view version, FileSystem& files) {
  BuildReport report;
  BuildOptions options;
  std::string problem = parseBuildOptions(arguments, &options);
  if (!problem.empty()) {
    report.status = kUsageError;
    report.diagnostics.push_back(about("", problem));
    report.diagnostics.push_back(Diagnostic{"", Location(), Severity::kNote,
                                            "try 'beangen-build --help'"});
    return report;
  }
  switch (options.action) {
    case BuildOptions::Action::kHelp:
      report.out = std::string(kBuildUsage);
      return report;
    case BuildOptions::Action::kVersion:
      report.out = "beangen-build " + std::string(version) + "\n";
      return report;
    case BuildOptions::Action::kBuild:
    case BuildOptions::Action::kList:
      break;
  }
  // Only Java names reach the header and the folders.
  std::string fault = settingsFault(options.packageName, options.imports);
  if (!fault.empty()) {
    report.status = kUsageError;
    report.diagnostics.push_back(about("", fault));
    return report;
  }
  Settings settings{classHeader(options.packageName, options.imports),
                    packageFolder(options.packageName),
                    options.itemConstructor};

  // Every description is read before the output folder is locked, so that
  // a slow source holds no other build.
  std::vector<Entry> entries;
  if (!collectDescriptions(options, files, &entries, &report.diagnostics)) {
    report.status = kFailed;
    return report;
  }
  bool listing = options.action == BuildOptions::Action::kList;
  for (Entry& entry : entries) {
    if (entry.diagnostics.empty()) makeClass(settings, listing, &entry);
  }
  refuseSharedFiles(&entries);
  bool all_made = true;
  for (const Entry& entry : entries) {
    all_made = all_made && entry.made;
    report.diagnostics.insert(report.diagnostics.end(),
                              entry.diagnostics.begin(),
                              entry.diagnostics.end());
  }
  if (listing) {
    for (const Entry& entry : entries) {
      if (entry.made) report.out += entry.path + "\n";
    }
  } else {
    // A class whose description failed is kept: it cannot be told from a
    // stale one.
    placeClasses(options, entries, all_made, files, &report);
  }
  for (const Diagnostic& diagnostic : report.diagnostics) {
    if (diagnostic.severity == Severity::kError) report.status = kFailed;
  }
  return report;
}

int printReport(const BuildReport& report, ByteSink& out, ByteSink& errors) {
  std::string said;
  for (const Diagnostic& diagnostic : report.diagnostics) {
    said += formatDiagnostic(diagnostic);
  }
  int said_error = writeAll(errors, said.data(), said.size());
  int out_error = writeAll(out, report.out.data(), report.out.size());
  if (out_error != 0) {
    std::string line = formatDiagnostic(
        about("", "cannot write the output: " + describeFileError(out_error)));
    writeAll(errors, line.data(), line.size());
    return kFailed;
  }
  return said_error != 0 && report.status == 0 ? kFailed : report.status;
}

}  // namespace beangen
