#include "build_options.h"

namespace beangen {

const std::string_view kBuildUsage =
    "usage: beangen-build -d DIR [--state-dir FOLDER] [--package NAME]\n"
    "                     [--import NAME]... [--item-constructor] [--list]\n"
    "                     [--verbose] [--source-dir FOLDER]... [--]\n"
    "                     [DESCRIPTION]...\n"
    "       beangen-build --help | --version\n"
    "\n"
    "Writes DIR/PACKAGE/FOLDERS/CLASS.java for each class description, the\n"
    "class named by its first token, and removes the classes it wrote there\n"
    "before that the descriptions no longer make. Name at least one\n"
    "description or --source-dir.\n"
    "\n"
    "  -d, --directory DIR   the output folder\n"
    "  --state-dir FOLDER    keep the record of the classes written, and the\n"
    "                        lock, in FOLDER instead of DIR, so that DIR\n"
    "                        holds nothing but classes\n"
    "  --package NAME        write \"package NAME;\" before each class\n"
    "  --import NAME         write \"import NAME;\" before each class\n"
    "  --item-constructor    give a class with TextField or StringItem fields\n"
    "                        a constructor that takes them\n"
    "  --source-dir FOLDER   take every *.txt below FOLDER as a description\n"
    "  --list                write nothing; print the path below DIR of each\n"
    "                        class the descriptions make\n"
    "  --verbose             print \"wrote PATH\" and \"removed PATH\" for "
    "each\n"
    "                        class written or removed, its path below DIR\n"
    "  @FILE                 take the arguments FILE holds, written as javac\n"
    "                        reads them (see the manual), in its place\n"
    "  --help                print this help\n"
    "  --version             print the version\n";

std::string parseBuildOptions(const std::vector<std::string>& arguments,
                              BuildOptions* options) {
  using Action = BuildOptions::Action;
  // Takes the value of option `name`: after '=' in the same argument, or the
  // next argument.
  size_t i = 0;
  std::string missing;
  auto value = [&](std::string_view argument, std::string_view name,
                   std::string* into) {
    if (argument.size() > name.size() && argument[name.size()] == '=') {
      *into = std::string(argument.substr(name.size() + 1));
      return true;
    }
    if (i + 1 >= arguments.size()) {
      missing = "option '" + std::string(name) + "' needs a value";
      return false;
    }
    *into = arguments[++i];
    return true;
  };
  auto is = [](std::string_view argument, std::string_view name) {
    return argument == name || (argument.size() > name.size() &&
                                argument.substr(0, name.size()) == name &&
                                argument[name.size()] == '=');
  };
  bool names_only = false;
  for (; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (names_only || argument.empty() || argument[0] != '-') {
      options->descriptions.emplace_back(argument);
    } else if (argument == "--") {
      names_only = true;
    } else if (argument == "-d" || is(argument, "--directory")) {
      if (!value(argument, argument == "-d" ? "-d" : "--directory",
                 &options->directory)) {
        return missing;
      }
    } else if (is(argument, "--package")) {
      if (!value(argument, "--package", &options->packageName)) return missing;
    } else if (is(argument, "--import")) {
      options->imports.emplace_back();
      if (!value(argument, "--import", &options->imports.back())) {
        return missing;
      }
    } else if (is(argument, "--state-dir")) {
      if (!value(argument, "--state-dir", &options->stateFolder)) {
        return missing;
      }
    } else if (is(argument, "--source-dir")) {
      options->sourceFolders.emplace_back();
      if (!value(argument, "--source-dir", &options->sourceFolders.back())) {
        return missing;
      }
    } else if (argument == "--item-constructor") {
      options->itemConstructor = true;
    } else if (argument == "--verbose") {
      options->verbose = true;
    } else if (argument == "--list") {
      options->action = Action::kList;
    } else if (argument == "--help") {
      options->action = Action::kHelp;
      return "";
    } else if (argument == "--version") {
      options->action = Action::kVersion;
      return "";
    } else {
      return "unknown option '" + std::string(argument) +
             "' (a description whose name starts with '-' goes after '--')";
    }
  }
  if (options->directory.empty()) return "no output folder: give -d DIR";
  if (options->descriptions.empty() && options->sourceFolders.empty()) {
    // A forgotten argument would remove every class of the folder.
    return "no description: name description files, or a folder of them "
           "with --source-dir";
  }
  return "";
}

}  // namespace beangen
