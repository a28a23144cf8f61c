// beangen-build's whole run, in four steps over one BuildClass per
// description: collect the descriptions, make the class of each in memory,
// plan the output folder against its record, apply the plan. The run prints
// nothing: it returns what is to be said, and the program's main prints it.
// What it prints, and how, is written down in doc/protocol.md.
#ifndef BEANGEN_BUILD_RUN_H_
#define BEANGEN_BUILD_RUN_H_

#include <string>
#include <string_view>
#include <vector>

#include "build_options.h"
#include "build_plan.h"
#include "byte_stream.h"
#include "diagnostics.h"
#include "file_system.h"
#include "output_folder.h"

namespace beangen {

// The exit statuses beyond 0.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// What a run has to say: its exit status, its standard output, and its
// diagnostics, in order, in the form it was asked for.
struct BuildReport {
  int status = 0;
  std::string out;
  std::vector<Diagnostic> diagnostics;
  DiagnosticForm form = DiagnosticForm::kHuman;
};

// Returns whether `name`, a folder's, names one that --source-dir does not
// go into: a hidden folder, or a version control system's.
bool isLeftOutFolder(std::string_view name);

// Returns whether `name`, of anything but a folder, names a description
// below a --source-dir: *.txt, not hidden, no backup of darcs'.
bool isDescriptionName(std::string_view name);

// Collects the descriptions: the files named in `options`, then every
// description below each source folder, links followed (each folder once),
// folder by folder in byte order of the names, each read whole. One file named
// twice, by any paths, is one description. A description that cannot be read
// keeps its diagnostic. A source folder that cannot be listed adds its
// diagnostic to `*diagnostics` and returns false: then nothing may be made, as
// a class whose description went unseen would be taken for stale.
bool collectDescriptions(const BuildOptions& options, FileSystem& files,
                         std::vector<BuildClass>* classes,
                         std::vector<Diagnostic>* diagnostics);

// Makes the class of each description of `*classes` that was read, as a
// run and --list alike do. Then refuses every class that shares its file,
// or its file but for case, with another's: neither is made, and the later
// one says so; and every class named after a type that another's fields
// use, which it would hide in their package.
void makeClasses(const ClassSettings& settings,
                 std::vector<BuildClass>* classes);

// The plan of an output folder, and the stale classes it plans for.
struct FolderPlan {
  std::vector<StaleClass> stale;
  Plan plan;
};

// Opens `*folder` and takes its lock, reads its record, surveys it for
// `*classes` and plans it: stale classes go only where `remove_stale`.
// Returns false, with the fault in `*report`, where the folder cannot be
// opened or its record cannot be read: then nothing may change.
bool planClasses(OutputFolder* folder, bool remove_stale,
                 std::vector<BuildClass>* classes, FolderPlan* planned,
                 BuildReport* report);

// Carries out `planned` in `*folder`, and adds to `*report` each class it
// refused or could not write or remove, and where `verbose`, each it wrote
// or removed.
void applyPlan(OutputFolder* folder, const FolderPlan& planned,
               const std::vector<BuildClass>& classes, bool verbose,
               BuildReport* report);

// Runs beangen-build with `arguments` (after the program's name), each
// @FILE among them read through `files` (argument_file.h), on `files`.
// Returns its report: status 0 when every class is in place, 1 when
// a description or a file operation failed, 2 for a usage error.
BuildReport runBeangenBuild(const std::vector<std::string>& arguments,
                            std::string_view version, FileSystem& files);

// Prints `report`: its output on `out`, its diagnostics on `errors` in its
// form. Returns its status, or 1 where a write failed.
int printReport(const BuildReport& report, ByteSink& out, ByteSink& errors);

}  // namespace beangen

#endif  // BEANGEN_BUILD_RUN_H_
