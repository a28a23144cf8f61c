#include "java_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "test_util.h"

namespace beangen {

extern const std::string_view kDownloadNames;

namespace {

struct NameCase {
  std::string name;
  NameFault asClass;
  NameFault asField;
  NameFault asPackage;
  NameFault asImport;
};

constexpr NameFault kOk = NameFault::kNone;
constexpr NameFault kNotName = NameFault::kNotIdentifier;
constexpr NameFault kKeyword = NameFault::kKeyword;
constexpr NameFault kDevice = NameFault::kDeviceName;
constexpr NameFault kNotAscii = NameFault::kNotAscii;

const NameCase kNameCases[] = {
    {"Person", kOk, kOk, kOk, kOk},
    {"_x$9", kOk, kOk, kOk, kOk},
    {"$", kOk, kOk, kOk, kOk},
    {"org.example.app", kNotName, kNotName, kOk, kOk},
    {"javax.microedition.lcdui.*", kNotName, kNotName, kNotName, kOk},
    {"*", kNotName, kNotName, kNotName, kNotName},
    {"a.*.b", kNotName, kNotName, kNotName, kNotName},
    {"", kNotName, kNotName, kNotName, kNotName},
    {"3x", kNotName, kNotName, kNotName, kNotName},
    {"a-b", kNotName, kNotName, kNotName, kNotName},
    {"org..app", kNotName, kNotName, kNotName, kNotName},
    {"org.", kNotName, kNotName, kNotName, kNotName},
    {".org", kNotName, kNotName, kNotName, kNotName},
    {"org/app", kNotName, kNotName, kNotName, kNotName},
    {"..", kNotName, kNotName, kNotName, kNotName},
    {"a b", kNotName, kNotName, kNotName, kNotName},
    {"x(){}//", kNotName, kNotName, kNotName, kNotName},
    {"class", kKeyword, kKeyword, kKeyword, kKeyword},
    {"org.int.x", kNotName, kNotName, kKeyword, kKeyword},
    {"_", kKeyword, kKeyword, kKeyword, kKeyword},
    {"true", kKeyword, kKeyword, kKeyword, kKeyword},
    {"null", kKeyword, kKeyword, kKeyword, kKeyword},
    // Names that may name a field but no type.
    {"var", kKeyword, kOk, kKeyword, kKeyword},
    {"record", kKeyword, kOk, kKeyword, kKeyword},
    {"yield", kKeyword, kOk, kKeyword, kKeyword},
    {"Class", kOk, kOk, kOk, kOk},
    {"CON", kDevice, kOk, kDevice, kDevice},
    {"con", kDevice, kOk, kDevice, kDevice},
    {"Nul", kDevice, kOk, kDevice, kDevice},
    {"org.aux.x", kNotName, kNotName, kDevice, kDevice},
    {"COM1", kDevice, kOk, kDevice, kDevice},
    {"lpt9", kDevice, kOk, kDevice, kDevice},
    {"COM10", kOk, kOk, kOk, kOk},
    {"CONSOLE", kOk, kOk, kOk, kOk},
    // Letters and digits beyond ASCII: in field names, not in file names.
    {"caf\xc3\xa9", kNotAscii, kOk, kNotName, kNotName},
    {"\xe5\x90\x8d\xe5\x89\x8d", kNotAscii, kOk, kNotName, kNotName},
    {"\xcf\x80", kNotAscii, kOk, kNotName, kNotName},
    {"\xe2\x82\xac", kNotAscii, kOk, kNotName, kNotName},  // the euro sign
    {"a\xd9\xa1", kNotAscii, kOk, kNotName, kNotName},     // a, Arabic 1
    {"\xd9\xa1", kNotName, kNotName, kNotName, kNotName},  // no digit first
    {"a\xcc\x81", kNotAscii, kOk, kNotName, kNotName},     // a combining mark
    // What Java would ignore in a name, and bytes that are not UTF-8.
    {"a\xe2\x80\x8b"
     "b",
     kNotName, kNotName, kNotName, kNotName},
    {"a\xe2\x80\xae"
     "b",
     kNotName, kNotName, kNotName, kNotName},
    {"a\x7f", kNotName, kNotName, kNotName, kNotName},
    {"a\xff", kNotName, kNotName, kNotName, kNotName},
    {"\xc0\xaf", kNotName, kNotName, kNotName, kNotName},       // overlong
    {"a\xed\xa0\x80", kNotName, kNotName, kNotName, kNotName},  // surrogate
    {"a\xc3", kNotName, kNotName, kNotName, kNotName},          // cut short
    {"a\xf4\x90\x80\x80", kNotName, kNotName, kNotName, kNotName},
};

TEST(JavaNamesTest, ChecksClassFieldPackageAndImportNames) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkClassName(c.name), c.asClass);
    EXPECT_EQ(checkFieldName(c.name), c.asField);
    EXPECT_EQ(checkPackageName(c.name), c.asPackage);
    EXPECT_EQ(checkImportName(c.name), c.asImport);
  }
}

TEST(JavaNamesTest, HeaderAndFolderOfThePackage) {
  EXPECT_EQ(classHeader("org.example", {"java.util.List", "javax.x.*"}),
            "package org.example;\nimport java.util.List;\n"
            "import javax.x.*;\n\n");
  EXPECT_EQ(classHeader("", {"java.util.List"}), "import java.util.List;\n\n");
  EXPECT_EQ(classHeader("org", {}), "package org;\n\n");
  EXPECT_EQ(classHeader("", {}), "");
  EXPECT_EQ(packageFolder("org.example.app"), "org/example/app/");
  EXPECT_EQ(packageFolder(""), "");
}

TEST(JavaNamesTest, FileNamesOfAnyClassNameByTheSharedTable) {
  size_t rows = 0;
  std::string_view rest = kDownloadNames;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string_view::npos) << line;
    std::string name = unescaped(line.substr(0, tab));
    std::string expected = unescaped(line.substr(tab + 1));
    SCOPED_TRACE(line.substr(0, tab));
    std::string fault;
    std::string file = javaFileNameOf(name, &fault);
    if (expected.compare(0, 9, "refused: ") == 0) {
      EXPECT_EQ(file, "");
      EXPECT_EQ(fault, expected.substr(9));
    } else {
      EXPECT_EQ(file, expected);
      EXPECT_EQ(fault, "");
      EXPECT_LE(file.size(), kLongestFileName);
    }
    ++rows;
  }
  EXPECT_GE(rows, 20u);
}

}  // namespace
}  // namespace beangen
