/*
 * Drives the write loop, the buffered Output and the retrying read against in-memory fakes. A
 * scripted write is a pair of bytes taken and error number, so {0, EINTR} fails without progress.
 * The write tests then look at the bytes that reached the sink or at the count of calls, which
 * shows when the code gave up.
 */
#include "byte_stream.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_streams.h"

namespace beangen {
namespace {

TEST(WriteAllTest, CarriesOnThroughShortAndInterruptedWrites) {
  // The script takes only 4 of the 12 bytes, 3 and then 1; writeAll has to go on asking until the
  // other 8 are out too.
  ScriptedSink sink({{3, 0}, {0, EINTR}, {1, 0}, {0, EINTR}, {0, EINTR}});
  EXPECT_EQ(writeAll(sink, "public class", 12), 0);
  EXPECT_EQ(sink.bytes, "public class");
}

TEST(WriteAllTest, StopsAtTheFirstError) {
  ScriptedSink sink({{4, 0}, {0, ENOSPC}});
  EXPECT_EQ(writeAll(sink, "public class", 12), ENOSPC);
  EXPECT_EQ(sink.bytes, "publ");
  EXPECT_EQ(sink.calls, 2u);
}

TEST(WriteAllTest, AWriteThatMovesNothingIsAnErrorNotALoop) {
  ScriptedSink sink({{5, 0}, {0, 0}});
  EXPECT_EQ(writeAll(sink, "public class", 12), EIO);
  EXPECT_EQ(sink.calls, 2u);
}

TEST(OutputTest, KeepsTheFirstWriteErrorAndDropsTheRest) {
  ScriptedSink sink({{0, EPIPE}, {0, EBADF}});
  Output out(sink);
  out << "abc";
  EXPECT_FALSE(out.flush());
  out << "def";
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), EPIPE);
  // The second flush must not reach the sink: if it did, the count would be 2.
  EXPECT_EQ(sink.calls, 1u);
}

TEST(OutputTest, EveryCapacityGivesTheSameBytes) {
  // Texts and single bytes across every flush boundary, a full buffer
  // before each byte included.
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    expected += std::string(i % 11, static_cast<char>('a' + i % 26));
    expected += static_cast<char>('0' + i % 10);
  }
  // The loop makes 226 bytes from texts of 0 to 10 bytes. Up to capacity 7 a single text can
  // exceed the whole buffer; 1 << 18 holds everything until the final flush.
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
