#include "class_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace beangen {
namespace {

// A name as a test appends it, with the arena's slack of readable bytes
// after it.
struct PaddedName {
  explicit PaddedName(std::string text)
      : bytes(text + std::string(NameArena::kSlack, '#')), size(text.size()) {}
  std::string_view view() const { return std::string_view(bytes.data(), size); }
  std::string bytes;
  size_t size;
};

// Returns the fields of `description` as "TYPE NAME" texts, in order.
std::vector<std::string> visit(const ClassDescription& description) {
  std::vector<std::string> seen;
  description.fields.forEach(
      description.names.locator(),
      [&](FieldType type, const char* name, uint64_t size) {
        seen.push_back(std::string(rowOf(type).typeToken) + " " +
                       std::string(name, size));
      });
  return seen;
}

TEST(ClassDescriptionTest, FastAndPlainAppendsKeepEveryFieldInOrder) {
  // Runs of short names cut by every chunk's and block's end, names too long
  // for the fast way, and names stored apart between runs, which make the
  // next name's offset jump.
  for (size_t chunk : {size_t{64}, size_t{256}, platform::kHugePage}) {
    for (size_t block : {size_t{4}, size_t{32}, size_t{4096}}) {
      SCOPED_TRACE(std::to_string(chunk) + ", " + std::to_string(block));
      ClassDescription description(chunk, block);
      std::vector<std::string> expected;
      for (size_t round = 0; round < 40; ++round) {
        NameRef apart;
        ASSERT_TRUE(description.names.store("gap", 3, &apart.offset));
        std::string plain = "plain" + std::to_string(round);
        NameRef ref{0, plain.size()};
        ASSERT_TRUE(
            description.names.store(plain.data(), plain.size(), &ref.offset));
        ASSERT_TRUE(description.fields.push(FieldType::kString, ref));
        expected.push_back("String " + plain);
        bool appended = description.appendFast([&](auto& append) {
          for (size_t k = 0; k < round; ++k) {
            size_t length = k % 5 == 4 ? 40 + k : 1 + k % 7;
            PaddedName name(std::string(length, static_cast<char>('a' + k)));
            FieldType type = static_cast<FieldType>(k % kFieldTypeCount);
            if (!append(type, name.view())) return false;
            expected.push_back(std::string(rowOf(type).typeToken) + " " +
                               std::string(name.view()));
          }
          return true;
        });
        ASSERT_TRUE(appended);
      }
      EXPECT_EQ(description.fieldCount(), expected.size());
      EXPECT_EQ(visit(description), expected);
    }
  }
}

TEST(ClassDescriptionTest, RecordsHoldNamesOfEveryLength) {
  // Names around the longest a record holds, 2^29 - 2 bytes, in one chunk
  // of 2 GiB that is never touched beyond its first page: the field list
  // counts lengths, the arena is only asked where names start.
  const uint64_t kRecordMost = (uint64_t{1} << 29) - 2;
  const uint64_t kSizes[] = {
      1, kRecordMost, 5, kRecordMost + 1, 31, kRecordMost + 2, 7, 2, 3};
  if (sizeof(void*) < 8) GTEST_SKIP() << "no 2 GiB of address space";
  ClassDescription description(size_t{1} << 31, 16);
  NameOffset first;
  if (!description.names.store("x", 1, &first)) {
    GTEST_SKIP() << "no 2 GiB of address space for the chunk";
  }
  const char* base = description.names.at(first);
  std::vector<uint64_t> starts;
  NameOffset offset = first;
  for (size_t i = 0; i < std::size(kSizes); ++i) {
    if (i % 3 == 2) offset += 1;  // a name that does not follow
    starts.push_back(offset - first);
    ASSERT_TRUE(
        description.fields.push(FieldType::kInt, NameRef{offset, kSizes[i]}));
    offset += kSizes[i];
  }
  size_t i = 0;
  description.fields.forEach(
      description.names.locator(),
      [&](FieldType, const char* name, uint64_t size) {
        ASSERT_LT(i, starts.size());
        EXPECT_EQ(static_cast<uint64_t>(name - base), starts[i]) << i;
        EXPECT_EQ(size, kSizes[i]) << i;
        ++i;
      });
  EXPECT_EQ(i, starts.size());
}

}  // namespace
}  // namespace beangen
