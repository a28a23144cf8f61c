#include "build_run.h"

#include <errno.h>

#include <algorithm>
#include <map>
#include <set>

#include "argument_file.h"
#include "java_names.h"

namespace beangen {
namespace {

using Severity = Diagnostic::Severity;

// Returns a diagnostic about the whole file `file`, or the run where it is
// empty.
Diagnostic about(std::string file, std::string message,
                 Severity severity = Severity::kError) {
  return Diagnostic{std::move(file), Location(), severity, std::move(message)};
}

// Returns a diagnostic at the class name of `one`.
Diagnostic atClassName(const BuildClass& one, std::string message,
                       Severity severity = Severity::kError) {
  return Diagnostic{
      one.file, locationOf(one.source, one.made.nameAt, one.made.name.size()),
      severity, std::move(message)};
}

// Returns whether `name` ends with `end`.
bool endsWith(std::string_view name, std::string_view end) {
  return name.size() >= end.size() &&
         name.substr(name.size() - end.size()) == end;
}

// Adds the descriptions below the folder `folder` to `*paths`, folder by
// folder in byte order of the names, and the identity of each folder it
// goes into to `*seen`, going into none twice. Returns 0 or an error, with
// the folder that failed in `*failed`.
int findDescriptions(FileSystem& files, const std::string& folder,
                     std::set<FileId>* seen, std::vector<std::string>* paths,
                     std::string* failed) {
  std::vector<FolderEntry> found;
  FileId id;
  if (int error = files.listFolder(folder, &id, &found)) {
    *failed = folder;
    return error;
  }
  if (!seen->insert(id).second) return 0;  // a link back to a folder seen
  std::sort(found.begin(), found.end(),
            [](const FolderEntry& a, const FolderEntry& b) {
              return a.name < b.name;
            });
  for (const FolderEntry& entry : found) {
    std::string path = folder + "/" + entry.name;
    if (entry.kind == FolderEntry::Kind::kFolder) {
      if (isLeftOutFolder(entry.name) || seen->count(entry.id) != 0) continue;
      if (int error = findDescriptions(files, path, seen, paths, failed)) {
        return error;
      }
    } else if (isDescriptionName(entry.name)) {
      // A pipe or a dangling link too: it is said why it cannot be read.
      paths->push_back(path);
    }
  }
  return 0;
}

// Refuses every made class of `*classes` that shares its file, or its file
// but for case, with another's: neither is made, and the later one says so.
void refuseSharedFiles(std::vector<BuildClass>* classes) {
  std::map<std::string, BuildClass*> first_of;
  for (BuildClass& one : *classes) {
    if (!one.made.made) continue;
    auto [found, is_new] = first_of.emplace(foldedPath(one.made.path), &one);
    if (is_new) continue;
    BuildClass& first = *found->second;
    one.made.diagnostics.push_back(atClassName(
        one,
        first.made.path == one.made.path
            ? "class '" + one.made.name + "' is described twice: here and in " +
                  first.file
            : "class '" + one.made.name + "' and class '" + first.made.name +
                  "' in " + first.file +
                  " would share one file on a case-insensitive file system "
                  "(Windows, macOS)"));
    one.made.diagnostics.push_back(atClassName(
        first, "the other description of class '" + first.made.name + "'",
        Severity::kNote));
    one.made.made = false;
    first.made.made = false;
  }
}

// Refuses every made class of `*classes` whose name is that of a type that
// another's fields use: in the one package, the class would hide the type
// from the other, which then does not compile. The class is not made, and
// says so, with a note at the other's field.
void refuseHiddenTypes(std::vector<BuildClass>* classes) {
  std::map<std::string_view, std::pair<const BuildClass*, uint64_t>> users;
  for (const BuildClass& one : *classes) {
    if (!one.made.made) continue;
    for (const TypeUse& use : one.made.uses) {
      users.emplace(use.type, std::make_pair(&one, use.at));
    }
  }
  for (BuildClass& one : *classes) {
    if (!one.made.made) continue;
    auto found = users.find(one.made.name);
    if (found == users.end() || found->second.first == &one) continue;
    const BuildClass& user = *found->second.first;
    one.made.diagnostics.push_back(
        atClassName(one, "class '" + one.made.name + "' would hide the type " +
                             one.made.name + " that the fields of class '" +
                             user.made.name + "' in " + user.file +
                             " use, in the same package"));
    one.made.diagnostics.push_back(
        Diagnostic{user.file, locationOf(user.source, found->second.second),
                   Severity::kNote,
                   "a field of class '" + user.made.name +
                       "' that uses the type " + one.made.name});
    one.made.made = false;
  }
}

// Returns the diagnostic at `temporary`, the name of a temporary file that
// another's file holds, where `what` says what that stops.
Diagnostic temporaryTaken(const std::string& temporary,
                          const std::string& what) {
  return about(temporary,
               "another file has the name of beangen-build's temporary "
               "file, so " +
                   what + ": move it away");
}

// Returns why the folder refused the class `one`, as a diagnostic.
Diagnostic refusal(const OutputFolder& folder, const BuildClass& one) {
  std::string file = folder.fullPath(one.made.path);
  if (one.step == Step::kRefuseTemporary) {
    return temporaryTaken(folder.temporaryPath(one.made.path),
                          "the class beside it is not written");
  }
  if (one.step == Step::kRefuseBlocked) {
    return about(file, describeFileError(one.held.error));
  }
  if (one.step == Step::kRefuseChanged) {
    return about(file,
                 "changed since beangen-build wrote it, so the class of " +
                     one.file +
                     " does not replace it: to keep the change, move the "
                     "file out of the folder; to drop it, delete the file");
  }
  return about(file, "not written by beangen-build, so the class of " +
                         one.file +
                         " does not replace it: move the file away, or give "
                         "beangen-build an output folder of its own");
}

// Returns who, other than the user, owns or may change the entry that
// `distrust` names: "belongs to the user of id 1001", "may be written by
// every user", "may be changed by Everyone (S-1-1-0)".
std::string whoMayChange(const Distrust& distrust) {
  const std::string& who = distrust.who;
  bool sid = who.compare(0, 2, "S-") == 0;
  std::string named =
      distrust.name.empty() ? who : distrust.name + " (" + who + ")";
  if (distrust.reason == Distrust::Reason::kOwner) {
    return sid ? "belongs to " + named : "belongs to the user of id " + who;
  }
  if (who == "others") return "may be written by every user";
  if (who == "everyone") return "has no access list: every user may change it";
  if (sid) return "may be changed by " + named;
  return "may be written by the " + who.substr(0, 5) + " of id " +
         who.substr(6);
}

// Returns what a fault in the folder says.
Diagnostic folderFault(const FolderFault& fault) {
  std::string why = describeFileError(fault.error);
  const std::string kChoice =
      ": to keep the change, move the file out of the folder; to drop it, "
      "delete the file";
  switch (fault.action) {
    case FolderFault::Action::kOpen:
      return about(fault.path, "cannot open the output folder: " + why);
    case FolderFault::Action::kOpenState:
      return about(fault.path, "cannot open the state folder: " + why);
    case FolderFault::Action::kLock:
      return about(fault.path, "cannot lock the output folder: " + why);
    case FolderFault::Action::kRecord:
      return about(fault.path, "cannot write the record: " + why);
    case FolderFault::Action::kRecordTemporary:
      return about(fault.path,
                   "another file has the name of the temporary file of "
                   "beangen-build's record, so the record cannot be "
                   "written: move it away");
    case FolderFault::Action::kRemove:
      return about(fault.path,
                   "cannot remove the class that is no longer made: " + why +
                       "; it stays listed, for a later run");
    case FolderFault::Action::kWrite:
      return about(fault.path, "cannot write: " + why);
    case FolderFault::Action::kForeign:
      return about(fault.path,
                   "another file appeared there, so the class is not "
                   "written: move the file away, or give beangen-build an "
                   "output folder of its own");
    case FolderFault::Action::kTemporary:
      return temporaryTaken(fault.path, "the class beside it is not written");
    case FolderFault::Action::kChanged:
      return about(fault.path,
                   "changed while beangen-build ran, so its class does not "
                   "replace it" +
                       kChoice);
    case FolderFault::Action::kChangedStale:
      return about(fault.path,
                   "changed while beangen-build ran, so it is not removed, "
                   "though no description makes it any more" +
                       kChoice);
    case FolderFault::Action::kSetAside:
      return about(fault.path,
                   "a file saved in the place of the class beside it while "
                   "beangen-build ran was put out of the way by a newer one, "
                   "and is kept here: move it away");
    case FolderFault::Action::kTemporaryLeft:
      return about(fault.path,
                   "cannot remove beangen-build's temporary file: " + why +
                       "; a later run removes it");
    case FolderFault::Action::kLast:
      return about(fault.path,
                   "cannot make the changes in the folder last: " + why +
                       "; the record lists the classes there as it did "
                       "during the run");
    case FolderFault::Action::kUntrusted:
      return about(fault.path,
                   "another user could change the record there, so "
                   "beangen-build takes none and changes nothing: " +
                       fault.distrust.path + " " +
                       whoMayChange(fault.distrust) +
                       "; give --state-dir a folder that no other user can "
                       "change, nor any folder above it");
    case FolderFault::Action::kNone:
      break;
  }
  return about(fault.path, why);
}

}  // namespace

bool isLeftOutFolder(std::string_view name) {
  // Hidden folders, and the version control folders that Maven leaves out
  // by default and whose names do not start with a dot.
  static constexpr std::string_view kVersionControl[] = {
      "CVS", "RCS", "SCCS", "BitKeeper", "ChangeSet", "_darcs"};
  if (name.empty() || name[0] == '.') return true;
  return std::find(std::begin(kVersionControl), std::end(kVersionControl),
                   name) != std::end(kVersionControl);
}

bool isDescriptionName(std::string_view name) {
  constexpr std::string_view kDarcsBackup = "-darcs-backup";
  return name.size() > 4 && name[0] != '.' && endsWith(name, ".txt") &&
         name.substr(0, kDarcsBackup.size()) != kDarcsBackup;
}

bool collectDescriptions(const BuildOptions& options, FileSystem& files,
                         std::vector<BuildClass>* classes,
                         std::vector<Diagnostic>* diagnostics) {
  std::vector<std::string> paths = options.descriptions;
  std::set<FileId> seen_folders;
  for (std::string folder : options.sourceFolders) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string failed;
    if (int error =
            findDescriptions(files, folder, &seen_folders, &paths, &failed)) {
      diagnostics->push_back(
          about(failed, "cannot read the folder: " + describeFileError(error)));
      return false;
    }
  }
  std::set<FileId> seen;
  for (const std::string& path : paths) {
    BuildClass one;
    one.file = path;
    BufferSink source;
    FileId id;
    int error = files.readFile(path, kLongestDescription, &source, &id);
    if (error == 0 && !seen.insert(id).second) continue;  // named before
    if (error == kTooLarge) {
      one.made.diagnostics.push_back(about(path, tooLongDescriptionMessage()));
    } else if (error != 0) {
      one.made.diagnostics.push_back(
          about(path, "cannot read: " + describeFileError(error)));
    } else {
      one.source = std::string(source.bytes());
    }
    classes->push_back(std::move(one));
  }
  return true;
}

void makeClasses(const ClassSettings& settings,
                 std::vector<BuildClass>* classes) {
  for (BuildClass& one : *classes) {
    if (!one.made.diagnostics.empty()) continue;  // not read
    one.made = makeClass(one.file, one.source, settings);
  }
  refuseSharedFiles(classes);
  refuseHiddenTypes(classes);
}

bool planClasses(OutputFolder* folder, bool remove_stale,
                 std::vector<BuildClass>* classes, FolderPlan* planned,
                 BuildReport* report) {
  FolderFault opened = folder->open();
  if (opened.action != FolderFault::Action::kNone) {
    report->diagnostics.push_back(folderFault(opened));
    return false;
  }
  std::string record_path;
  if (int error = folder->readRecord(&record_path)) {
    report->diagnostics.push_back(about(
        record_path,
        "cannot read the record of the classes beangen-build wrote (" +
            describeFileError(error) +
            "): nothing is changed until it can be read; remove it to start "
            "afresh"));
    return false;
  }
  planned->stale = staleClasses(*classes, folder->record());
  folder->survey(classes, &planned->stale);
  planned->plan =
      planFolder(classes, &planned->stale, folder->record(), remove_stale);
  std::vector<std::string> others = folder->othersOnly();
  bool told = false;
  for (const BuildClass& one : *classes) {
    if (!refuses(one.step)) continue;
    report->diagnostics.push_back(refusal(*folder, one));
    if (one.step != Step::kRefuseOther || others.empty() || told) continue;
    // Its classes may be listed under another folder's name.
    std::string names;
    for (const std::string& name : others) {
      names += (names.empty() ? "" : ", ") + name;
    }
    report->diagnostics.push_back(
        about(folder->statePath(kRecordName),
              "the record lists the classes of the output folder " + names +
                  " from here, and none of this one's: give each output "
                  "folder a state folder of its own, or the same path from it",
              Severity::kNote));
    told = true;
  }
  for (const StaleClass& one : planned->stale) {
    if (one.step == StaleClass::Step::kRefuseTemporary) {
      report->diagnostics.push_back(temporaryTaken(
          folder->temporaryPath(one.entry->path),
          "the class beside it, which no description makes any more, is not "
          "removed"));
    }
    if (one.step != StaleClass::Step::kRefuseChanged) continue;
    report->diagnostics.push_back(about(
        folder->fullPath(one.entry->path),
        "changed since beangen-build wrote it, so it is not removed, though "
        "no description makes it any more: to keep the change, move the file "
        "out of the folder; to drop it, delete the file"));
  }
  return true;
}

void applyPlan(OutputFolder* folder, const FolderPlan& planned,
               const std::vector<BuildClass>& classes, bool verbose,
               BuildReport* report) {
  Applied applied = folder->apply(planned.plan, classes, planned.stale);
  for (const FolderFault& fault : applied.faults) {
    report->diagnostics.push_back(folderFault(fault));
  }
  if (!verbose) return;
  for (const std::string& path : applied.removed) {
    report->out += "removed " + path + "\n";
  }
  for (const std::string& path : applied.written) {
    report->out += "wrote " + path + "\n";
  }
}

BuildReport runBeangenBuild(const std::vector<std::string>& arguments,
                            std::string_view version, FileSystem& files) {
  BuildReport report;
  // Each @FILE stands for the arguments it holds.
  std::vector<std::string> expanded;
  if (!expandArgumentFiles(arguments, files, &expanded, &report.diagnostics)) {
    // Said in the form that the command line asks for.
    BuildOptions asked;
    parseBuildOptions(arguments, &asked);
    report.form = asked.diagnostics;
    report.status = kUsageError;
    return report;
  }
  BuildOptions options;
  std::string problem = parseBuildOptions(expanded, &options);
  report.form = options.diagnostics;
  if (!problem.empty()) {
    report.status = kUsageError;
    report.diagnostics.push_back(about("", problem));
    report.diagnostics.push_back(
        about("", "try 'beangen-build --help'", Severity::kNote));
    return report;
  }
  switch (options.action) {
    case BuildOptions::Action::kHelp:
      report.out = buildUsage();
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
  ClassSettings settings{classHeader(options.packageName, options.imports),
                         packageFolder(options.packageName),
                         options.itemConstructor};
  bool listing = options.action == BuildOptions::Action::kList;

  // Every description is read before the output folder is locked, so that
  // a slow source holds no other build.
  std::vector<BuildClass> classes;
  if (!collectDescriptions(options, files, &classes, &report.diagnostics)) {
    report.status = kFailed;
    return report;
  }
  makeClasses(settings, &classes);
  bool all_made = true;
  for (const BuildClass& one : classes) {
    all_made = all_made && one.made.made;
    report.diagnostics.insert(report.diagnostics.end(),
                              one.made.diagnostics.begin(),
                              one.made.diagnostics.end());
    if (listing && one.made.made) report.out += one.made.path + "\n";
  }
  if (!listing) {
    // A class whose description failed is kept: it cannot be told from a
    // stale one.
    OutputFolder folder(files, options.directory, options.stateFolder);
    FolderPlan planned;
    if (planClasses(&folder, all_made, &classes, &planned, &report)) {
      applyPlan(&folder, planned, classes, options.verbose, &report);
    }
  }
  for (const Diagnostic& diagnostic : report.diagnostics) {
    if (diagnostic.severity == Severity::kError) report.status = kFailed;
  }
  return report;
}

int printReport(const BuildReport& report, ByteSink& out, ByteSink& errors) {
  std::string said = formatDiagnostics(report.diagnostics, report.form);
  int said_error = writeAll(errors, said.data(), said.size());
  int out_error = writeAll(out, report.out.data(), report.out.size());
  if (out_error != 0) {
    std::string line = formatDiagnostics(
        {about("", "cannot write the output: " + describeFileError(out_error))},
        report.form);
    writeAll(errors, line.data(), line.size());
    return kFailed;
  }
  return said_error != 0 && report.status == 0 ? kFailed : report.status;
}

}  // namespace beangen
