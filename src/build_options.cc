#include "build_options.h"

#include <algorithm>

namespace beangen {
namespace {

// The usage's columns: its synopsis is wrapped before kUsageWidth, and each
// option's help starts at kHelpColumn.
constexpr size_t kUsageWidth = 79;
constexpr size_t kHelpColumn = 24;

constexpr std::string_view kProgram = "beangen-build";

constexpr std::string_view kWhatItDoes =
    "Writes DIR/PACKAGE/FOLDERS/CLASS.java for each class description, the\n"
    "class named by its first token, and removes the classes it wrote there\n"
    "before that the descriptions no longer make. Name at least one\n"
    "description or --source-dir.\n";

// Returns the row whose name, or short name, `argument` is, or that takes
// its value after '=' in `argument`; else null.
const BuildOptionRow* rowOf(std::string_view argument) {
  for (const BuildOptionRow& row : kBuildOptions) {
    if (argument == row.name ||
        (!row.shortName.empty() && argument == row.shortName)) {
      return &row;
    }
    if (!row.value.empty() && argument.size() > row.name.size() &&
        argument.substr(0, row.name.size()) == row.name &&
        argument[row.name.size()] == '=') {
      return &row;
    }
  }
  return nullptr;
}

// Returns the words of `choices`, parted by spaces.
std::vector<std::string_view> wordsOf(std::string_view choices) {
  std::vector<std::string_view> words;
  while (!choices.empty()) {
    size_t space = choices.find(' ');
    words.push_back(choices.substr(0, space));
    if (space == std::string_view::npos) break;
    choices.remove_prefix(space + 1);
  }
  return words;
}

// Returns what a wrong value of `row`, one of a few words, says.
std::string wrongChoice(const BuildOptionRow& row, std::string_view value) {
  std::vector<std::string_view> words = wordsOf(row.choices);
  std::string text = "option '" + std::string(row.name) + "' takes ";
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += "'" + std::string(words[i]) + "'";
  }
  return text + ", not '" + quoted(value) + "'";
}

// Returns the words of the synopsis's first form, each option as it is
// written: "-d DIR", "[--import NAME]...", "[--]", "[DESCRIPTION]...".
std::vector<std::string> synopsisWords() {
  std::vector<std::string> words;
  for (const BuildOptionRow& row : kBuildOptions) {
    if (row.alone) continue;
    std::string word(row.shortName.empty() ? row.name : row.shortName);
    if (!row.value.empty()) word += " " + std::string(row.value);
    if (!row.required) word = "[" + word + "]";
    if (row.repeats) word += "...";
    words.push_back(word);
  }
  words.push_back("[DESCRIPTION]...");
  return words;
}

}  // namespace

const BuildOptionRow& optionRow(BuildOptionId id) {
  for (const BuildOptionRow& row : kBuildOptions) {
    if (row.id == id) return row;
  }
  return kBuildOptions[0];
}

std::string buildUsage() {
  const std::string kFirst = "usage: " + std::string(kProgram);
  std::string usage = kFirst;
  size_t line_start = 0;
  for (const std::string& word : synopsisWords()) {
    if (usage.size() - line_start + 1 + word.size() >= kUsageWidth) {
      usage += "\n";
      line_start = usage.size();
      usage += std::string(kFirst.size(), ' ');
    }
    usage += " " + word;
  }
  usage += "\n" + std::string(kFirst.size() - kProgram.size(), ' ') +
           std::string(kProgram);
  std::string_view separator = " ";
  for (const BuildOptionRow& row : kBuildOptions) {
    if (!row.alone) continue;
    usage += std::string(separator) + std::string(row.name);
    separator = " | ";
  }
  usage += "\n\n" + std::string(kWhatItDoes) + "\n";
  for (const BuildOptionRow& row : kBuildOptions) {
    std::string line = "  ";
    if (!row.shortName.empty()) line += std::string(row.shortName) + ", ";
    line += row.name;
    if (!row.value.empty()) line += " " + std::string(row.value);
    std::string_view help = row.help;
    for (;;) {
      size_t end = help.find('\n');
      line.resize(std::max(line.size() + 2, kHelpColumn), ' ');
      usage += line + std::string(help.substr(0, end)) + "\n";
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
      line.clear();
    }
  }
  return usage;
}

std::string parseBuildOptions(const std::vector<std::string>& arguments,
                              BuildOptions* options) {
  using Action = BuildOptions::Action;
  // The first fault; after it the arguments are read for --diagnostics
  // alone.
  std::string problem;
  bool names_only = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (names_only || argument.empty() || argument[0] != '-') {
      if (problem.empty()) options->descriptions.emplace_back(argument);
      continue;
    }
    const BuildOptionRow* row = rowOf(argument);
    if (row == nullptr) {
      if (problem.empty()) {
        problem = "unknown option '" + std::string(argument) +
                  "' (a description whose name starts with '-' goes after "
                  "'--')";
      }
      continue;
    }
    // The value: after '=' in the same argument, or the next argument.
    std::string value;
    if (!row->value.empty()) {
      std::string_view written =
          argument == row->shortName ? row->shortName : row->name;
      if (argument.size() > written.size()) {
        value = std::string(argument.substr(written.size() + 1));
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        if (problem.empty()) {
          problem = "option '" + std::string(written) + "' needs a value";
        }
        continue;
      }
      if (row->kind == OptionValue::kChoice) {
        std::vector<std::string_view> words = wordsOf(row->choices);
        if (std::find(words.begin(), words.end(), value) == words.end()) {
          if (problem.empty()) problem = wrongChoice(*row, value);
          continue;
        }
      }
    }
    if (row->id == BuildOptionId::kDiagnostics) {
      options->diagnostics =
          value == "json" ? DiagnosticForm::kJson : DiagnosticForm::kHuman;
      continue;
    }
    if (!problem.empty()) continue;
    switch (row->id) {
      case BuildOptionId::kDirectory:
        options->directory = value;
        break;
      case BuildOptionId::kStateDir:
        options->stateFolder = value;
        break;
      case BuildOptionId::kPackage:
        options->packageName = value;
        break;
      case BuildOptionId::kImport:
        options->imports.push_back(value);
        break;
      case BuildOptionId::kSourceDir:
        options->sourceFolders.push_back(value);
        break;
      case BuildOptionId::kItemConstructor:
        options->itemConstructor = true;
        break;
      case BuildOptionId::kVerbose:
        options->verbose = true;
        break;
      case BuildOptionId::kList:
        options->action = Action::kList;
        break;
      case BuildOptionId::kDiagnostics:
        break;
      case BuildOptionId::kHelp:
        options->action = Action::kHelp;
        return "";
      case BuildOptionId::kVersion:
        options->action = Action::kVersion;
        return "";
      case BuildOptionId::kNamesOnly:
        names_only = true;
        break;
    }
  }
  if (!problem.empty()) return problem;
  if (options->directory.empty()) return "no output folder: give -d DIR";
  if (options->descriptions.empty() && options->sourceFolders.empty()) {
    // A forgotten argument would remove every class of the folder.
    return "no description: name description files, or a folder of them "
           "with --source-dir";
  }
  return "";
}

}  // namespace beangen
