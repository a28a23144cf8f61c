/*
 * Checks that bytes put in the arena are found unchanged at their offsets, whether a name is
 * stored at once or built piece by piece, and whether or not it fits in a chunk.
 */
#include "arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace beangen {
namespace {

// Names of every length from 1 to 150.
std::vector<std::string> someNames() {
  std::vector<std::string> names;
  for (size_t size = 1; size <= 150; ++size) {
    std::string name;
    // The first letter moves on with the length, so neighbouring names differ: size 3 gives "def",
    // size 4 gives "efgh".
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
    std::vector<NameOffset> offsets;
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i];
      NameOffset offset;
      if (i % 2 == 0) {
        ASSERT_TRUE(arena.store(name.data(), name.size(), &offset));
      } else {
        // Built a byte at a time, with a dropped name before it.
        ASSERT_TRUE(arena.append("dropped", 7));
        arena.drop();
        for (char c : name) ASSERT_TRUE(arena.append(&c, 1));
        ASSERT_EQ(arena.open(), name);
        arena.keep(&offset);
      }
      offsets.push_back(offset);
    }
    // Read back only after every name is in, so that a later name which moved or overwrote an
    // earlier one shows.
    for (size_t i = 0; i < names.size(); ++i) {
      ASSERT_EQ(std::string(arena.at(offsets[i]), names[i].size()), names[i]);
      if (i > 0) {
        // Offsets rise in the order of keeping, even across chunks.
        EXPECT_GT(offsets[i], offsets[i - 1]);
      }
    }
  }
}

TEST(NameArenaTest, ANameLongerThanAChunkGrowsWhole) {
  NameArena arena(64);
  NameOffset first;
  // A name kept before the long one shows that its growth leaves earlier offsets true.
  ASSERT_TRUE(arena.store("x", 1, &first));
  std::string long_name;
  for (int i = 0; i < 100000; ++i) {
    char c = static_cast<char>('a' + i % 26);
    long_name += c;
    ASSERT_TRUE(arena.append(&c, 1));
  }
  NameOffset offset;
  arena.keep(&offset);
  EXPECT_EQ(std::string(arena.at(offset), long_name.size()), long_name);
  EXPECT_EQ(std::string(arena.at(first), 1), "x");
  NameOffset after;
  ASSERT_TRUE(arena.store("y", 1, &after));
  EXPECT_EQ(std::string(arena.at(after), 1), "y");
}

}  // namespace
}  // namespace beangen
