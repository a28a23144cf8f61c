// beangen-build's command line: its options, in one table, from which the
// parsing and --help's usage are made, and against which the manual and the
// shell completions are checked.
#ifndef BEANGEN_BUILD_OPTIONS_H_
#define BEANGEN_BUILD_OPTIONS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"

namespace beangen {

// What beangen-build is asked to do.
struct BuildOptions {
  enum class Action { kBuild, kList, kHelp, kVersion };

  Action action = Action::kBuild;
  std::string directory;             // -d: the output folder
  std::string stateFolder;           // --state-dir: record and lock
  std::string packageName;           // --package
  std::vector<std::string> imports;  // --import, in order
  bool itemConstructor = false;      // --item-constructor
  bool verbose = false;              // --verbose
  DiagnosticForm diagnostics = DiagnosticForm::kHuman;  // --diagnostics
  std::vector<std::string> descriptions;   // the description files, in order
  std::vector<std::string> sourceFolders;  // --source-dir
};

// Each of beangen-build's options.
enum class BuildOptionId : uint8_t {
  kDirectory,
  kStateDir,
  kPackage,
  kImport,
  kItemConstructor,
  kSourceDir,
  kList,
  kVerbose,
  kDiagnostics,
  kHelp,
  kVersion,
  kNamesOnly,  // --: every argument after it is a description
};

// What an option's value is, for the completions: none, a folder, a name
// that nothing completes, or one of a few words.
enum class OptionValue : uint8_t { kNone, kFolder, kName, kChoice };

// One option, as the usage, the manual and the completions show it.
struct BuildOptionRow {
  BuildOptionId id;
  std::string_view name;       // "--directory"
  std::string_view shortName;  // "-d", or empty
  std::string_view value;      // the value's name in the usage, "DIR"
  OptionValue kind;
  bool repeats;              // may be given again, each adding a value
  bool required;             // a run needs it (shown without brackets)
  bool alone;                // the usage's second form: nothing else runs
  std::string_view choices;  // kChoice: the words, parted by spaces
  std::string_view summary;  // a few words, as the completions show it
  std::string_view help;     // what --help says of it, lines parted by \n
};

inline constexpr BuildOptionRow kBuildOptions[] = {
    {BuildOptionId::kDirectory, "--directory", "-d", "DIR",
     OptionValue::kFolder, false, true, false, "", "the output folder",
     "the output folder"},
    {BuildOptionId::kStateDir, "--state-dir", "", "FOLDER",
     OptionValue::kFolder, false, false, false, "",
     "the folder of the record and the lock",
     "keep the record of the classes written, and the\n"
     "lock, in FOLDER instead of DIR, so that DIR\n"
     "holds nothing but classes"},
    {BuildOptionId::kPackage, "--package", "", "NAME", OptionValue::kName,
     false, false, false, "", "the package of the classes",
     "write \"package NAME;\" before each class"},
    {BuildOptionId::kImport, "--import", "", "NAME", OptionValue::kName, true,
     false, false, "", "an import before each class",
     "write \"import NAME;\" before each class"},
    {BuildOptionId::kItemConstructor, "--item-constructor", "", "",
     OptionValue::kNone, false, false, false, "",
     "a constructor that takes the item fields",
     "give a class with TextField or StringItem fields\n"
     "a constructor that takes them"},
    {BuildOptionId::kSourceDir, "--source-dir", "", "FOLDER",
     OptionValue::kFolder, true, false, false, "",
     "every *.txt below this folder",
     "take every *.txt below FOLDER as a description"},
    {BuildOptionId::kList, "--list", "", "", OptionValue::kNone, false, false,
     false, "", "print the path of each class, write nothing",
     "write nothing; print the path below DIR of each\n"
     "class a run would write"},
    {BuildOptionId::kVerbose, "--verbose", "", "", OptionValue::kNone, false,
     false, false, "", "print each class written or removed",
     "print \"wrote PATH\" and \"removed PATH\" for each\n"
     "class written or removed, its path below DIR"},
    {BuildOptionId::kDiagnostics, "--diagnostics", "", "FORM",
     OptionValue::kChoice, false, false, false, "human json",
     "the form of the diagnostics",
     "write the diagnostics for people (human, the\n"
     "default) or for programs (json: one object a line)"},
    {BuildOptionId::kHelp, "--help", "", "", OptionValue::kNone, false, false,
     true, "", "print the usage", "print this help"},
    {BuildOptionId::kVersion, "--version", "", "", OptionValue::kNone, false,
     false, true, "", "print the version", "print the version"},
    {BuildOptionId::kNamesOnly, "--", "", "", OptionValue::kNone, false, false,
     false, "", "every argument after it is a description",
     "every argument after it is a description"},
};

// Returns the row of `id`.
const BuildOptionRow& optionRow(BuildOptionId id);

// Reads the arguments after the program's name into `*options`. Returns
// an empty text, or what is wrong with them: the first fault, though the
// arguments after it are still read for --diagnostics, so that a program
// that asks for its form gets it even for a usage error.
std::string parseBuildOptions(const std::vector<std::string>& arguments,
                              BuildOptions* options);

// Returns the synopsis and the options, as --help prints them.
std::string buildUsage();

}  // namespace beangen

#endif  // BEANGEN_BUILD_OPTIONS_H_
