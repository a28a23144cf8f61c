#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "build_run.h"
#include "fake_file_system.h"
#include "fake_streams.h"
#include "test_util.h"

namespace beangen {

extern const std::string_view kGoldenProtocol;
extern const std::string_view kDescriptionTable;

namespace {

// A section of the golden file: its kind, what follows it on its line, and
// its lines, each with its line end.
struct Section {
  std::string kind;
  std::string name;
  std::string body;
};

std::vector<Section> sectionsOf(std::string_view text) {
  std::vector<Section> sections;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.substr(0, 3) == "== ") {
      line.remove_prefix(3);
      size_t space = line.find(' ');
      sections.push_back(Section{std::string(line.substr(0, space)),
                                 space == std::string_view::npos
                                     ? std::string()
                                     : unescaped(line.substr(space + 1)),
                                 std::string()});
    } else if (!sections.empty()) {
      sections.back().body += std::string(line) + "\n";
    }
  }
  return sections;
}

TEST(ProtocolTest, PrintsTheGoldenRunsByteForByte) {
  std::vector<Section> sections = sectionsOf(kGoldenProtocol);
  ASSERT_GT(sections.size(), 10u);
  FakeFileSystem files;
  size_t runs = 0;
  for (size_t i = 0; i < sections.size(); ++i) {
    const Section& section = sections[i];
    if (section.kind == "file") {
      files.put(section.name, unescaped(section.body));
      continue;
    }
    ASSERT_EQ(section.kind, "run");
    ASSERT_LT(i + 3, sections.size());
    SCOPED_TRACE("run " + std::to_string(++runs));
    std::vector<std::string> arguments;
    std::string_view rest = section.body;
    while (!rest.empty()) {
      size_t end = rest.find('\n');
      arguments.push_back(unescaped(rest.substr(0, end)));
      rest.remove_prefix(end + 1);
    }
    BuildReport report = runBeangenBuild(arguments, "9.9.9", files);
    StringSink out;
    StringSink errors;
    int status = printReport(report, out, errors);
    ASSERT_EQ(sections[i + 1].kind, "stdout");
    EXPECT_EQ(out.bytes, sections[i + 1].body);
    ASSERT_EQ(sections[i + 2].kind, "stderr");
    EXPECT_EQ(errors.bytes, sections[i + 2].body);
    ASSERT_EQ(sections[i + 3].kind, "status");
    EXPECT_EQ(std::to_string(status) + "\n", sections[i + 3].body);
    i += 3;
  }
  EXPECT_EQ(runs, 6u);
}

TEST(ProtocolTest, FindsTheDescriptionsOfTheTable) {
  std::vector<Section> sections = sectionsOf(kDescriptionTable);
  ASSERT_GT(sections.size(), 2u);
  ASSERT_EQ(sections[0].kind, "tree");
  FakeFileSystem files;
  std::string_view rest = sections[0].body;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string line(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    size_t space = line.find(' ');
    std::string kind = line.substr(0, space);
    std::string path = line.substr(space + 1);
    if (kind == "file") {
      files.put(path, "D int d");
    } else if (kind == "folder") {
      files.put(path, "", FakeFileSystem::Kind::kFolder);
    } else {
      ASSERT_EQ(kind, "link");
      size_t target = path.find(' ');
      files.put(path.substr(0, target), path.substr(target + 1),
                FakeFileSystem::Kind::kLink);
    }
  }
  // The descriptions below `folder`, as --source-dir finds them.
  auto below = [&](const std::string& folder) {
    BuildOptions options;
    options.sourceFolders = {folder};
    std::vector<BuildClass> classes;
    std::vector<Diagnostic> diagnostics;
    EXPECT_TRUE(collectDescriptions(options, files, &classes, &diagnostics));
    std::string found;
    for (const BuildClass& one : classes) found += one.file + "\n";
    return found;
  };
  ASSERT_EQ(sections[1].kind, "found");
  EXPECT_EQ(below("src"), sections[1].body);
  // A Gradle task's source given as one folder, by a tree or a path, takes
  // what --source-dir takes.
  size_t folders = 0;
  for (size_t i = 2; i < sections.size(); ++i) {
    ASSERT_EQ(sections[i].kind, "source");
    const std::string& form = sections[i].name;
    for (std::string_view kind : {"tree ", "path "}) {
      if (form.substr(0, kind.size()) != kind) continue;
      EXPECT_EQ(below(form.substr(kind.size())), sections[i].body) << form;
      ++folders;
    }
  }
  EXPECT_EQ(folders, 2u);
}

}  // namespace
}  // namespace beangen
