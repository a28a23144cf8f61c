// Built with assertions where the library is built without them, and
// without where it has them (tests/CMakeLists.txt): the arena, the field
// list and the description that the library makes and fills are the ones
// this file's inline code reads and fills, whatever NDEBUG says on either
// side.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "arena.h"
#include "class_description.h"
#include "class_reader.h"
#include "fake_streams.h"

namespace beangen {
namespace {

// A description of `count` fields, names of every length from 1 to 40.
std::string manyFields(size_t count) {
  std::string text = "Many";
  for (size_t i = 0; i < count; ++i) {
    text += i % 2 == 0 ? " int " : " String ";
    text += std::string(1 + i % 40, static_cast<char>('a' + i % 26));
  }
  return text;
}

// Returns the fields of `description` as "TYPE NAME" lines, walked here.
std::string walked(const ClassDescription& description) {
  std::string text;
  description.fields.forEach(
      description.names.locator(),
      [&](FieldType type, const char* name, uint64_t size) {
        text += std::string(rowOf(type).typeToken) + " " +
                std::string(name, size) + "\n";
      });
  return text;
}

TEST(LayoutTest, ADescriptionTheLibraryReadIsReadHere) {
  // Small chunks and blocks: the library's slow paths, and jumps.
  const std::string kInput = manyFields(3000);
  MemorySource in(kInput, 977);
  ReadOutcome read = readClassDescription(in, ReaderSizes{4096, 256, 64});
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.description.fieldCount(), 3000u);
  EXPECT_EQ(read.description.text(read.description.className), "Many");
  std::string expected;
  for (size_t i = 0; i < 3000; ++i) {
    expected += std::string(i % 2 == 0 ? "int " : "String ") +
                std::string(1 + i % 40, static_cast<char>('a' + i % 26)) + "\n";
  }
  EXPECT_EQ(walked(read.description), expected);
  // Moved by the library's constructors.
  ClassDescription moved(std::move(read.description));
  EXPECT_EQ(walked(moved), expected);
}

TEST(LayoutTest, ADescriptionTheLibraryMadeIsFilledHere) {
  ClassDescription description(256, 64);
  std::string expected;
  std::vector<std::string> names;
  for (size_t i = 0; i < 2000; ++i) {
    names.push_back(std::string(1 + i % 70, static_cast<char>('a' + i % 26)) +
                    std::string(NameArena::kSlack, '#'));
  }
  // Inline here, around the library's store and push.
  bool appended = description.appendFast([&](auto& append) {
    for (size_t i = 0; i < names.size(); ++i) {
      std::string_view name(names[i].data(), 1 + i % 70);
      if (!append(FieldType::kString, name)) return false;
      expected += "String " + std::string(name) + "\n";
    }
    return true;
  });
  ASSERT_TRUE(appended);
  EXPECT_EQ(walked(description), expected);
  NameOffset offset;
  ASSERT_TRUE(description.names.store("after", 5, &offset));
  EXPECT_EQ(std::string(description.names.at(offset), 5), "after");
}

}  // namespace
}  // namespace beangen
