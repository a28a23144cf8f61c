#include "java_names.h"

#include <gtest/gtest.h>

#include <string>

#include "output_folder.h"

namespace beangen {
namespace {

struct NameCase {
  std::string name;
  NameFault asClass;
  NameFault asPackage;
  NameFault asImport;
};

constexpr NameFault kOk = NameFault::kNone;
constexpr NameFault kNotName = NameFault::kNotIdentifier;
constexpr NameFault kKeyword = NameFault::kKeyword;
constexpr NameFault kDevice = NameFault::kDeviceName;

const NameCase kNameCases[] = {
    {"Person", kOk, kOk, kOk},
    {"_x$9", kOk, kOk, kOk},
    {"$", kOk, kOk, kOk},
    {"org.example.app", kNotName, kOk, kOk},
    {"javax.microedition.lcdui.*", kNotName, kNotName, kOk},
    {"*", kNotName, kNotName, kNotName},
    {"a.*.b", kNotName, kNotName, kNotName},
    {"", kNotName, kNotName, kNotName},
    {"3x", kNotName, kNotName, kNotName},
    {"a-b", kNotName, kNotName, kNotName},
    {"org..app", kNotName, kNotName, kNotName},
    {"org.", kNotName, kNotName, kNotName},
    {".org", kNotName, kNotName, kNotName},
    {"org/app", kNotName, kNotName, kNotName},
    {"..", kNotName, kNotName, kNotName},
    {"caf\xc3\xa9", kNotName, kNotName, kNotName},
    {"a b", kNotName, kNotName, kNotName},
    {"class", kKeyword, kKeyword, kKeyword},
    {"org.int.x", kNotName, kKeyword, kKeyword},
    {"_", kKeyword, kKeyword, kKeyword},
    {"var", kKeyword, kKeyword, kKeyword},
    {"true", kKeyword, kKeyword, kKeyword},
    {"Class", kOk, kOk, kOk},
    {"CON", kDevice, kDevice, kDevice},
    {"con", kDevice, kDevice, kDevice},
    {"Nul", kDevice, kDevice, kDevice},
    {"org.aux.x", kNotName, kDevice, kDevice},
    {"COM1", kDevice, kDevice, kDevice},
    {"lpt9", kDevice, kDevice, kDevice},
    {"COM10", kOk, kOk, kOk},
    {"CONSOLE", kOk, kOk, kOk},
};

TEST(JavaNamesTest, ChecksClassPackageAndImportNames) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkClassName(c.name), c.asClass);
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

TEST(OutputFolderTest, TouchesOnlyPathsItCouldHaveWritten) {
  // A record's lines are trusted only where they are class paths: a damaged
  // or hostile record names nothing outside the folder.
  const std::pair<std::string, bool> kCases[] = {
      {"Person.java", true},
      {"org/example/Person.java", true},
      {"../Person.java", false},
      {"org/../Person.java", false},
      {"/etc/Person.java", false},
      {"org//Person.java", false},
      {"org\\Person.java", false},
      {"Person.java.bak", false},
      {".java", false},
      {"Person", false},
      {"org/class/Person.java", false},
      {"CON.java", false},
      {"org/Person.java\r", false},
  };
  for (const auto& [path, expected] : kCases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(isGeneratedPath(path), expected);
  }
}

}  // namespace
}  // namespace beangen
