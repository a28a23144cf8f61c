// beangen-build's command line.
#ifndef BEANGEN_BUILD_OPTIONS_H_
#define BEANGEN_BUILD_OPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace beangen {

// What beangen-build is asked to do.
struct BuildOptions {
  enum class Action { kBuild, kList, kHelp, kVersion };

  Action action = Action::kBuild;
  std::string directory;                   // -d: the output folder
  std::string stateFolder;                 // --state-dir: record and lock
  std::string packageName;                 // --package
  std::vector<std::string> imports;        // --import, in order
  bool itemConstructor = false;            // --item-constructor
  bool verbose = false;                    // --verbose
  std::vector<std::string> descriptions;   // the description files, in order
  std::vector<std::string> sourceFolders;  // --source-dir
};

// Reads the arguments after the program's name into `*options`. Returns
// an empty text, or what is wrong with them.
std::string parseBuildOptions(const std::vector<std::string>& arguments,
                              BuildOptions* options);

// The synopsis and the options, as --help prints them.
extern const std::string_view kBuildUsage;

}  // namespace beangen

#endif  // BEANGEN_BUILD_OPTIONS_H_
