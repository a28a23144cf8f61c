#include "class_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace beangen {
namespace {

// Locates a name by its place alone, so that a visit sees places.
struct PlaceLocator {
  NamePlace at(NamePlace place) const { return place; }
};

TEST(FieldListTest, VisitsEveryFieldWithItsPlaceAndLength) {
  // Names that follow one another, names placed elsewhere, and lengths past
  // what a record holds, over blocks of every size.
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
    size_t i = 0;
    fields.forEach(
        PlaceLocator(), [&](FieldType type, NamePlace at, uint64_t size) {
          ASSERT_LT(i, kCount);
          EXPECT_EQ(type, static_cast<FieldType>(i % kFieldTypeCount));
          EXPECT_EQ(at, names[i].place) << i;
          EXPECT_EQ(size, names[i].size) << i;
          ++i;
        });
    EXPECT_EQ(i, kCount);
  }
}

TEST(FieldListTest, RunsOfPushesKeepTheirFieldsWithTheOthers) {
  // Runs cut at every block's end, then single pushes of names elsewhere.
  for (size_t block : {size_t{4}, size_t{32}, size_t{4096}}) {
    SCOPED_TRACE(block);
    FieldList fields(block);
    std::vector<NameRef> names;
    NamePlace place = 0;
    for (size_t round = 0; round < 50; ++round) {
      NameRef first{place + 1000, 3};
      ASSERT_TRUE(fields.push(FieldType::kInt, first));
      names.push_back(first);
      place = first.place + first.size;
      FieldList::Run run = fields.beginRun(place);
      for (size_t k = 0; k < round && run.hasRoom(); ++k) {
        FieldList::push(&run, FieldType::kTextField, k + 1);
        names.push_back(NameRef{place, k + 1});
        place += k + 1;
      }
      fields.endRun(run, place);
    }
    ASSERT_EQ(fields.size(), names.size());
    size_t i = 0;
    fields.forEach(PlaceLocator(), [&](FieldType, NamePlace at, uint64_t size) {
      EXPECT_EQ(at, names[i].place) << i;
      EXPECT_EQ(size, names[i].size) << i;
      ++i;
    });
    EXPECT_EQ(i, names.size());
  }
}

TEST(FieldListTest, VisitsEveryNameKeptInAnArena) {
  for (size_t chunk : {size_t{64}, size_t{256}, platform::kHugePage}) {
    SCOPED_TRACE(chunk);
    NameArena arena(chunk);
    FieldList fields(16);
    std::vector<std::string> names;
    for (size_t size = 1; size <= 150; ++size) {
      names.push_back(std::string(size, static_cast<char>('a' + size % 26)));
    }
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
