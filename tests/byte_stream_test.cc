#include "byte_stream.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "memory_stream.h"

namespace beangen {
namespace {

// Answers each write with the next scripted result: a count to take (0 for
// a write that moves nothing) or an error. After the script it takes all.
class ScriptedSink : public ByteSink {
 public:
  explicit ScriptedSink(std::vector<IoResult> script)
      : script_(std::move(script)) {}
  IoResult write(const char* data, size_t size) override {
    if (calls_ >= 100) ADD_FAILURE() << "still writing after 100 calls";
    IoResult result{size, 0};
    if (calls_ < script_.size()) result = script_[calls_];
    ++calls_;
    if (result.error != 0) return IoResult{0, result.error};
    if (result.count > size) result.count = size;
    bytes.append(data, result.count);
    return result;
  }
  std::string bytes;
  size_t calls_ = 0;

 private:
  std::vector<IoResult> script_;
};

TEST(WriteAllTest, CarriesOnThroughShortAndInterruptedWrites) {
  ScriptedSink sink({{3, 0}, {0, EINTR}, {1, 0}, {0, EINTR}, {0, EINTR}});
  EXPECT_EQ(writeAll(sink, "public class", 12), 0);
  EXPECT_EQ(sink.bytes, "public class");
}

TEST(WriteAllTest, StopsAtTheFirstError) {
  ScriptedSink sink({{4, 0}, {0, ENOSPC}});
  EXPECT_EQ(writeAll(sink, "public class", 12), ENOSPC);
  EXPECT_EQ(sink.bytes, "publ");
  EXPECT_EQ(sink.calls_, 2u);
}

TEST(WriteAllTest, AWriteThatMovesNothingIsAnErrorNotALoop) {
  ScriptedSink sink({{5, 0}, {0, 0}});
  EXPECT_EQ(writeAll(sink, "public class", 12), EIO);
  EXPECT_EQ(sink.calls_, 2u);
}

TEST(OutputTest, KeepsTheFirstWriteErrorAndDropsTheRest) {
  ScriptedSink sink({{0, EPIPE}, {0, EBADF}});
  Output out(sink);
  out << "abc";
  EXPECT_FALSE(out.flush());
  out << "def";
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), EPIPE);
  EXPECT_EQ(sink.calls_, 1u);
}

TEST(OutputTest, EveryCapacityGivesTheSameBytes) {
  // Texts and single bytes across every flush boundary, a full buffer
  // before each byte included.
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    expected += std::string(i % 11, static_cast<char>('a' + i % 26));
    expected += static_cast<char>('0' + i % 10);
  }
  for (size_t capacity : {1, 2, 3, 5, 7, 64, 1 << 18}) {
    SCOPED_TRACE(capacity);
    StringSink sink;
    Output out(sink, capacity);
    ASSERT_TRUE(out.allocated());
    for (int i = 0; i < 40; ++i) {
      out << std::string(i % 11, static_cast<char>('a' + i % 26));
      out << static_cast<char>('0' + i % 10);
    }
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(sink.bytes, expected);
  }
}

TEST(OutputTest, ReservesRoomOnlyWithinItsCapacity) {
  StringSink sink;
  Output out(sink, 8);
  out << "abcde";
  char* to = out.reserve(4);  // flushes the five bytes first
  ASSERT_NE(to, nullptr);
  EXPECT_EQ(sink.bytes, "abcde");
  std::memcpy(to, "fghi", 4);
  out.commit(to + 4);
  EXPECT_EQ(out.reserve(9), nullptr);
  EXPECT_TRUE(out.flush());
  EXPECT_EQ(sink.bytes, "abcdefghi");
}

// Fails with EINTR before every read that returns bytes.
class InterruptingSource : public ByteSource {
 public:
  explicit InterruptingSource(std::string_view bytes) : in_(bytes, 2) {}
  IoResult read(char* buffer, size_t capacity) override {
    interrupt_ = !interrupt_;
    if (interrupt_) return IoResult{0, EINTR};
    return in_.read(buffer, capacity);
  }

 private:
  MemorySource in_;
  bool interrupt_ = false;
};

TEST(ReadRetryingTest, RetriesInterruptedReads) {
  InterruptingSource in("Point");
  char buffer[8];
  std::string read;
  for (;;) {
    IoResult result = readRetrying(in, buffer, sizeof buffer);
    ASSERT_EQ(result.error, 0);
    if (result.count == 0) break;
    read.append(buffer, result.count);
  }
  EXPECT_EQ(read, "Point");
}

}  // namespace
}  // namespace beangen
