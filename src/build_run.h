// beangen-build's whole run, in named steps: collect the descriptions, make
// the class of each in memory, plan the output folder against its record,
// apply the plan. The run prints nothing: it returns what is to be said, and
// the program's main prints it.
#ifndef BEANGEN_BUILD_RUN_H_
#define BEANGEN_BUILD_RUN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "build_options.h"
#include "byte_stream.h"
#include "class_reader.h"
#include "diagnostics.h"
#include "file_system.h"

namespace beangen {

// The exit statuses beyond 0.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// One description, and what beangen-build makes of it.
struct Entry {
  std::string file;   // as named, or as found below a source folder
  BufferSink source;  // its bytes, read once
  std::string className;
  uint64_t classNameOffset = 0;  // where the class name stands in `source`
  std::string path;              // its class's file below the output folder
  std::string text;  // that file's bytes: the header, then the class
  std::vector<Diagnostic> diagnostics;
  bool made = false;  // the class is made and may be written
};

// What every class gets from the settings.
struct Settings {
  std::string header;         // before each class
  std::string packageFolder;  // where each class goes below the output
  bool itemConstructor = false;
};

// What a run has to say: its exit status, its standard output, and its
// diagnostics, in order.
struct BuildReport {
  int status = 0;
  std::string out;
  std::vector<Diagnostic> diagnostics;
};

// Collects the descriptions: the files named in `options`, then every
// *.txt below each source folder (hidden files and folders, whose names
// start with '.', left out), each read whole. One file named twice, by any
// paths, is one description. A description that cannot be read keeps its
// diagnostic. A source folder that cannot be listed adds its diagnostic to
// `*diagnostics` and returns false: then nothing may be made, as a class
// whose description went unseen would be taken for stale.
bool collectDescriptions(const BuildOptions& options, FileSystem& files,
                         std::vector<Entry>* entries,
                         std::vector<Diagnostic>* diagnostics);

// Makes the class of `*entry`, which has been read, in memory: its name,
// path and text, or its diagnostics. Where `name_only`, only names it, from
// its first token, as --list does.
void makeClass(const Settings& settings, bool name_only, Entry* entry);

// Returns what is wrong with a description, in beangen-build's words, by
// the fault of `read`: "type 'int' has no field name after it", say.
std::string readFaultMessage(const ReadOutcome& read);

// Refuses every class that shares its file, or its file but for case, with
// another's: neither is made, and the later one says so.
void refuseSharedFiles(std::vector<Entry>* entries);

// Runs beangen-build with `arguments` (after the program's name) on
// `files`. Returns its report: status 0 when every class is in place, 1 when
// a description or a file operation failed, 2 for a usage error.
BuildReport runBeangenBuild(const std::vector<std::string>& arguments,
                            std::string_view version, FileSystem& files);

// Prints `report`: its output on `out`, its diagnostics on `errors`.
// Returns its status, or 1 where a write failed.
int printReport(const BuildReport& report, ByteSink& out, ByteSink& errors);

}  // namespace beangen

#endif  // BEANGEN_BUILD_RUN_H_
