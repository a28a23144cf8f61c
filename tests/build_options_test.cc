#include "build_options.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace beangen {
namespace {

TEST(BuildOptionsTest, PrintsItsUsageFromTheTable) {
  EXPECT_EQ(
      buildUsage(),
      "usage: beangen-build -d DIR [--state-dir FOLDER] [--package NAME]\n"
      "                     [--import NAME]... [--item-constructor]\n"
      "                     [--source-dir FOLDER]... [--list] [--verbose]\n"
      "                     [--diagnostics FORM] [--] [DESCRIPTION]...\n"
      "       beangen-build --help | --version\n"
      "\n"
      "Writes DIR/PACKAGE/FOLDERS/CLASS.java for each class description, the\n"
      "class named by its first token, and removes the classes it wrote "
      "there\n"
      "before that the descriptions no longer make. Name at least one\n"
      "description or --source-dir.\n"
      "\n"
      "  -d, --directory DIR   the output folder\n"
      "  --state-dir FOLDER    keep the record of the classes written, and "
      "the\n"
      "                        lock, in FOLDER instead of DIR, so that DIR\n"
      "                        holds nothing but classes\n"
      "  --package NAME        write \"package NAME;\" before each class\n"
      "  --import NAME         write \"import NAME;\" before each class\n"
      "  --item-constructor    give a class with TextField or StringItem "
      "fields\n"
      "                        a constructor that takes them\n"
      "  --source-dir FOLDER   take every *.txt below FOLDER as a "
      "description\n"
      "  --list                write nothing; print the path below DIR of "
      "each\n"
      "                        class a run would write\n"
      "  --verbose             print \"wrote PATH\" and \"removed PATH\" for "
      "each\n"
      "                        class written or removed, its path below DIR\n"
      "  --diagnostics FORM    write the diagnostics for people (human, the\n"
      "                        default) or for programs (json: one object a "
      "line)\n"
      "  --help                print this help\n"
      "  --version             print the version\n"
      "  --                    every argument after it is a description\n");
}

TEST(BuildOptionsTest, TheTableHasEachOptionOnce) {
  std::set<BuildOptionId> ids;
  std::set<std::string_view> names;
  for (const BuildOptionRow& row : kBuildOptions) {
    EXPECT_TRUE(ids.insert(row.id).second) << row.name;
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_EQ(&optionRow(row.id), &row);
    // A value is named exactly where the option takes one.
    EXPECT_EQ(row.value.empty(), row.kind == OptionValue::kNone) << row.name;
    EXPECT_EQ(row.choices.empty(), row.kind != OptionValue::kChoice)
        << row.name;
    EXPECT_FALSE(row.summary.empty()) << row.name;
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(BuildOptionId::kNamesOnly) + 1);
}

// Returns the options that `arguments` give, or "fault: " and what is wrong
// with them, as one line of text to compare whole.
std::string parsed(const std::vector<std::string>& arguments) {
  BuildOptions options;
  std::string problem = parseBuildOptions(arguments, &options);
  std::string text;
  if (!problem.empty()) text = "fault: " + problem + "; ";
  text += "action " + std::to_string(static_cast<int>(options.action)) +
          ", d " + options.directory + ", state " + options.stateFolder +
          ", package " + options.packageName + ", imports";
  for (const std::string& name : options.imports) text += " " + name;
  text += ", sources";
  for (const std::string& name : options.sourceFolders) text += " " + name;
  text += ", descriptions";
  for (const std::string& name : options.descriptions) text += " " + name;
  if (options.itemConstructor) text += ", items";
  if (options.verbose) text += ", verbose";
  if (options.diagnostics == DiagnosticForm::kJson) text += ", json";
  return text;
}

TEST(BuildOptionsTest, ParsesEachOptionOfTheTable) {
  struct ParseCase {
    std::vector<std::string> arguments;
    std::string parsed;
  };
  const ParseCase kCases[] = {
      {{"-d", "gen", "--state-dir", "st", "--package", "p.q", "--import", "a.*",
        "--import=b.C", "--item-constructor", "--source-dir", "s",
        "--source-dir=t", "--verbose", "--diagnostics", "json", "A.txt"},
       "action 0, d gen, state st, package p.q, imports a.* b.C, sources s t, "
       "descriptions A.txt, items, verbose, json"},
      {{"--directory=gen", "--list", "--diagnostics=human", "--", "-x.txt",
        "--list"},
       "action 1, d gen, state , package , imports, sources, descriptions "
       "-x.txt --list"},
      {{"--version", "--bogus"},
       "action 3, d , state , package , imports, sources, descriptions"},
      {{"-d", "gen", "--help"},
       "action 2, d gen, state , package , imports, sources, descriptions"},
      // The short name takes its value after it, never after '='.
      {{"-d=gen", "A.txt"},
       "fault: unknown option '-d=gen' (a description whose name starts "
       "with '-' goes after '--'); action 0, d , state , package , imports, "
       "sources, descriptions"},
      {{"-d", "gen", "--verbose=yes", "A.txt"},
       "fault: unknown option '--verbose=yes' (a description whose name "
       "starts with '-' goes after '--'); action 0, d gen, state , package , "
       "imports, sources, descriptions"},
      {{"A.txt", "--package"},
       "fault: option '--package' needs a value; action 0, d , state , "
       "package , imports, sources, descriptions A.txt"},
      {{"-d", "gen", "--diagnostics=xml", "A.txt"},
       "fault: option '--diagnostics' takes 'human' or 'json', not 'xml'; "
       "action 0, d gen, state , package , imports, sources, descriptions"},
      // The form is taken after a fault, and a fault stops the rest.
      {{"--bogus", "--help", "-d", "gen", "--diagnostics", "json"},
       "fault: unknown option '--bogus' (a description whose name starts "
       "with '-' goes after '--'); action 0, d , state , package , imports, "
       "sources, descriptions, json"},
      {{"A.txt"},
       "fault: no output folder: give -d DIR; action 0, d , state , package "
       ", imports, sources, descriptions A.txt"},
      {{"-d", "gen"},
       "fault: no description: name description files, or a folder of them "
       "with --source-dir; action 0, d gen, state , package , imports, "
       "sources, descriptions"},
  };
  for (const ParseCase& c : kCases) {
    SCOPED_TRACE(c.parsed);
    EXPECT_EQ(parsed(c.arguments), c.parsed);
  }
}

}  // namespace
}  // namespace beangen
