#include "arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "class_description.h"

namespace beangen {
namespace {

// Names of every length from 1 to 150, some of them built in pieces.
std::vector<std::string> someNames() {
  std::vector<std::string> names;
  for (size_t size = 1; size <= 150; ++size) {
    std::string name;
    for (size_t i = 0; i < size; ++i)
      name += static_cast<char>('a' + (size + i) % 26);
    names.push_back(name);
  }
  return names;
}

TEST(NameArenaTest, KeptNamesStayWhereTheyWereKept) {
  for (size_t chunk :
       {size_t{64}, size_t{128}, size_t{4096}, platform::kHugePage}) {
    SCOPED_TRACE(chunk);
    NameArena arena(chunk);
    std::vector<std::string> names = someNames();
    std::vector<NamePlace> places;
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i];
      NamePlace place;
      if (i % 3 == 0) {
        ASSERT_TRUE(arena.store(name.data(), name.size(), &place));
      } else if (i % 3 == 1) {
        std::string padded = name + std::string(NameArena::kSlack, '#');
        ASSERT_TRUE(arena.storePadded(padded.data(), name.size(), &place));
      } else {
        // Built a byte at a time, with a dropped name before it.
        ASSERT_TRUE(arena.append("dropped", 7));
        arena.drop();
        for (char c : name) ASSERT_TRUE(arena.append(&c, 1));
        ASSERT_EQ(arena.open(), name);
        arena.keep(&place);
      }
      places.push_back(place);
    }
    for (size_t i = 0; i < names.size(); ++i) {
      ASSERT_EQ(std::string(arena.at(places[i]), names[i].size()), names[i]);
      if (i > 0) {
        EXPECT_GT(places[i], places[i - 1]);
      }
    }
  }
}

TEST(NameArenaTest, ANameLongerThanAChunkGrowsInOnePlace) {
  NameArena arena(64);
  NamePlace first;
  ASSERT_TRUE(arena.store("x", 1, &first));
  std::string long_name;
  for (int i = 0; i < 100000; ++i) {
    char c = static_cast<char>('a' + i % 26);
    long_name += c;
    ASSERT_TRUE(arena.append(&c, 1));
  }
  NamePlace place;
  arena.keep(&place);
  EXPECT_EQ(std::string(arena.at(place), long_name.size()), long_name);
  EXPECT_EQ(std::string(arena.at(first), 1), "x");
  // The chunks the name outgrew are freed: what is held is the first chunk
  // and one chunk of less than twice the name.
  EXPECT_LT(arena.bytesHeld(), 64 + 2 * long_name.size() + 64);
}

TEST(FieldListTest, FindsEveryNameByIndex) {
  // Names that follow one another, names placed elsewhere and lengths past
  // what a record holds, over blocks and checkpoints.
  const uint64_t kSizes[] = {
      1, 2, 31, 32, 1000, (1 << 29) - 2, (1 << 29) - 1, uint64_t{5} << 30};
  const size_t kCount = 10000;
  for (size_t block :
       {size_t{4}, size_t{16}, size_t{64}, platform::kHugePage}) {
    SCOPED_TRACE(block);
    FieldList fields(block);
    std::vector<NameRef> names;
    NamePlace place = 7;
    for (size_t i = 0; i < kCount; ++i) {
      if (i % 7 == 3) place += 100 + i;  // a name that starts elsewhere
      NameRef name{place, kSizes[i % 8]};
      place += name.size;
      names.push_back(name);
      ASSERT_TRUE(
          fields.push(static_cast<FieldType>(i % kFieldTypeCount), name));
    }
    ASSERT_EQ(fields.size(), kCount);
    for (size_t i = 0; i < kCount; ++i) {
      ASSERT_EQ(fields.type(i), static_cast<FieldType>(i % kFieldTypeCount));
      ASSERT_EQ(fields.name(i).place, names[i].place) << i;
      ASSERT_EQ(fields.name(i).size, names[i].size) << i;
    }
  }
}

TEST(FieldListTest, VisitsEveryFieldWithItsName) {
  for (size_t chunk : {size_t{64}, size_t{256}, platform::kHugePage}) {
    SCOPED_TRACE(chunk);
    NameArena arena(chunk);
    FieldList fields(16);
    std::vector<std::string> names = someNames();
    for (size_t i = 0; i < names.size(); ++i) {
      NameRef name{0, names[i].size()};
      ASSERT_TRUE(arena.store(names[i].data(), names[i].size(), &name.place));
      ASSERT_TRUE(
          fields.push(static_cast<FieldType>(i % kFieldTypeCount), name));
    }
    size_t i = 0;
    fields.forEach(
        arena.locator(), [&](FieldType type, const char* name, uint64_t size) {
          ASSERT_LT(i, names.size());
          EXPECT_EQ(type, static_cast<FieldType>(i % kFieldTypeCount));
          EXPECT_EQ(std::string(name, size), names[i]);
          ++i;
        });
    EXPECT_EQ(i, names.size());
  }
}

}  // namespace
}  // namespace beangen
