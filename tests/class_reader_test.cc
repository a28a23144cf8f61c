#include "class_reader.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "test_util.h"

namespace beangen {
namespace {

using std::string_literals::operator""s;

struct ReadCase {
  std::string name;
  std::string input;
  std::string printed;  // what the reader prints
  // For a description with fields: the class name, then type and name of
  // each field in turn.
  std::vector<std::string> tokens;
};

// Every row is read whole and cut into chunks of several sizes, so that a
// token split across two reads is taken whole.
const size_t kChunks[] = {1, 2, 3, 5, 64, SIZE_MAX};

const std::string kLong200(200, 'q');
const std::string kLong300 = "n" + std::string(299, 'x');

const ReadCase kReadCases[] = {
    {"EmptyInput", "", "Error. Usage: ", {}},
    {"OnlyWhitespace", " \t\n\v\f\r \r\n", "Error. Usage: ", {}},
    {"ClassNameAlone", "Point", "", {}},
    {"ClassNameAloneWithTrailingSpace", "  Point \n\n", "", {}},
    {"TypeWithoutName", "Point int", "Error. Usage: ", {}},
    {"OddTokenCount", "Point int x String", "Error. Usage: ", {}},
    {"TypeWithoutNameThenWhitespace",
     "Point int x int\n\t ",
     "Error. Usage: ",
     {}},
    {"NameInTypePosition",
     "Point x int",
     "Invalid type: x\nError. Usage: ",
     {}},
    {"WrongCaseAfterGoodPairs",
     "Point int x Int y",
     "Invalid type: Int\nError. Usage: ",
     {}},
    {"LowerCaseString",
     "P string s",
     "Invalid type: string\nError. Usage: ",
     {}},
    {"BadTypeStopsBeforeOddCount",
     "P textfield",
     "Invalid type: textfield\nError. Usage: ",
     {}},
    {"OnePair", "Point int x", "", {"Point", "int", "x"}},
    {"TwoPairsOnOneLine",
     "Point int x int y",
     "",
     {"Point", "int", "x", "int", "y"}},
    {"OneTokenPerLine",
     "Point\nint\nx\nint\ny\n",
     "",
     {"Point", "int", "x", "int", "y"}},
    {"AllSixWhitespaceBytes",
     "\v\f Point\r\nint\tx \f\v String\r\r\ny\t\n",
     "",
     {"Point", "int", "x", "String", "y"}},
    {"AllFourTypes",
     "Person int age String name TextField nameField "
     "StringItem label",
     "",
     {"Person", "int", "age", "String", "name", "TextField", "nameField",
      "StringItem", "label"}},
    {"AnyTokenAsNames",
     "3x int int String ;; TextField {}",
     "",
     {"3x", "int", "int", "String", ";;", "TextField", "{}"}},
    {"DuplicateNames", "D int a int a", "", {"D", "int", "a", "int", "a"}},
    {"HighBytesAreNotWhitespace",
     "C\xa0 int \x85\xa0name\xff",
     "",
     {"C\xa0", "int", "\x85\xa0name\xff"}},
    {"NulInsideTokens",
     "C\0x int n\0m\0 String \0"s,
     "",
     {"C\0x"s, "int", "n\0m\0"s, "String", "\0"s}},
    {"NulInRejectedType",
     "C in\0t x"s,
     "Invalid type: in\0t\nError. Usage: "s,
     {}},
    {"TokensLongerThan127Bytes",
     kLong200 + " StringItem " + kLong300,
     "",
     {kLong200, "StringItem", kLong300}},
    {"LongRejectedType",
     "C " + kLong200 + " x",
     "Invalid type: " + kLong200 + "\nError. Usage: ",
     {}},
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, ReadsTheDescriptionAndPrintsOnlyItsErrors) {
  const ReadCase& c = GetParam();
  for (const BufferSizes& sizes : allBufferSizes()) {
    for (size_t chunk : kChunks) {
      SCOPED_TRACE(describeSizes(sizes) + ", chunk " + std::to_string(chunk));
      std::string printed_text;
      ClassDescription description =
          describe(c.input, &printed_text, chunk, sizes);
      EXPECT_EQ(printed_text, c.printed);
      if (c.tokens.empty()) {
        EXPECT_EQ(description.fieldCount, 0);
        continue;
      }
      ASSERT_EQ(description.fieldCount,
                static_cast<int32_t>(c.tokens.size() / 2));
      EXPECT_EQ(description.text(description.className), c.tokens[0]);
      for (size_t i = 0; i < c.tokens.size() / 2; ++i) {
        EXPECT_EQ(typeTokenOf(description.fieldType(i)), c.tokens[1 + 2 * i]);
        EXPECT_EQ(description.fieldName(i), c.tokens[2 + 2 * i]);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           return info.param.name;
                         });

// Serves its chunks in order, then ends the input, or fails with `error`.
// An empty chunk stands for a read interrupted by a signal (EINTR). Reading
// past the last chunk counts as a fault of the reader when `strict`, and
// reading again after the end or an error always does.
class ScriptedSource : public ByteSource {
 public:
  ScriptedSource(std::vector<std::string> chunks, int error, bool strict)
      : chunks_(std::move(chunks)), error_at_end_(error), strict_(strict) {}

  IoResult read(char* buffer, size_t capacity) override {
    if (pending_.empty()) {
      if (next_ == chunks_.size()) {
        if (strict_) ADD_FAILURE() << "read past the last chunk";
        if (ended_) ADD_FAILURE() << "read again after the end of input";
        ended_ = true;
        return IoResult{0, error_at_end_};
      }
      pending_ = chunks_[next_++];
      if (pending_.empty()) return IoResult{0, EINTR};
    }
    size_t n = pending_.copy(buffer, capacity);
    pending_.remove_prefix(n);
    return IoResult{n, 0};
  }

 private:
  std::vector<std::string> chunks_;
  size_t next_ = 0;
  std::string_view pending_;
  bool ended_ = false;
  int error_at_end_;
  bool strict_;
};

// Reads a description from `in` with `sizes`; returns its field count and
// stores what was printed and the fault.
int32_t readFrom(ByteSource& in, const BufferSizes& sizes,
                 std::string* printed_text, ReadFault* fault) {
  StringSink sink;
  Output out(sink, sizes.output);
  int32_t count = readClassDescription(in, out, sizes, fault).fieldCount;
  out.flush();
  *printed_text = sink.bytes;
  return count;
}

TEST(ReaderTest, StopsReadingAtTheFirstFault) {
  for (const char* chunk : {"P bad ", "P int x bad\n"}) {
    SCOPED_TRACE(chunk);
    ScriptedSource in({chunk}, 0, /*strict=*/true);
    std::string printed_text;
    ReadFault fault;
    EXPECT_EQ(readFrom(in, BufferSizes(), &printed_text, &fault), 0);
    EXPECT_EQ(printed_text, "Invalid type: bad\nError. Usage: ");
  }
}

TEST(ReaderTest, GivesBackWhatFollowsARejectedType) {
  // As `head` does: a command after this one on the same file reads on
  // from just after the token that stopped the reader.
  const std::string kInput = "Point int x " + std::string(5000, ' ') +
                             "bad y\n" + std::string(3000, 'z');
  const size_t kAfterBad = kInput.find("bad") + 3;
  for (const BufferSizes& sizes : allBufferSizes()) {
    for (size_t chunk : kChunks) {
      SCOPED_TRACE(describeSizes(sizes) + ", chunk " + std::to_string(chunk));
      MemorySource in(kInput, chunk);
      std::string printed_text;
      ReadFault fault;
      readFrom(in, sizes, &printed_text, &fault);
      EXPECT_EQ(printed_text, "Invalid type: bad\nError. Usage: ");
      EXPECT_EQ(in.position(), kAfterBad);
    }
  }
}

TEST(ReaderTest, ReadErrorIsNotTheEndOfInput) {
  // Each of these would be a description or a usage error at a clean end;
  // some fail inside a token, cut where the read buffer ends.
  const std::vector<std::vector<std::string>> kInputs = {
      {},
      {"Point"},
      {"Point int"},
      {"Point int", " x"},
      {"Point int x"},
      {"Point int x "},
      {"Point int x Str"},
      {"Point int x ", "String"},
  };
  for (const BufferSizes& sizes : allBufferSizes()) {
    for (const std::vector<std::string>& chunks : kInputs) {
      SCOPED_TRACE(describeSizes(sizes) + ", " + std::to_string(chunks.size()) +
                   " chunks: " + (chunks.empty() ? "" : chunks.back()));
      ScriptedSource in(chunks, EIO, /*strict=*/false);
      std::string printed_text;
      ReadFault fault;
      EXPECT_EQ(readFrom(in, sizes, &printed_text, &fault), 0);
      EXPECT_EQ(printed_text, "");
      EXPECT_EQ(fault.readError, EIO);
      EXPECT_FALSE(fault.outOfMemory);
    }
  }
}

TEST(ReaderTest, RetriesInterruptedReads) {
  // An interrupted read before each piece, tokens cut between them.
  ScriptedSource in({"", "Poi", "", "nt Str", "", "ing", "", " x "}, 0,
                    /*strict=*/false);
  StringSink sink;
  RunResult run = runOn(in, sink);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(sink.bytes, runOn("Point String x").out);
}

TEST(ReaderTest, AsksForNoMoreInputAfterItsEnd) {
  // At a terminal, each read after the end would wait for another Ctrl-D.
  const std::vector<std::vector<std::string>> kInputs = {
      {}, {" \n"}, {"Point"}, {"Point int"}, {"Point int x"}, {"Point int x\n"},
  };
  for (const BufferSizes& sizes : allBufferSizes()) {
    for (const std::vector<std::string>& chunks : kInputs) {
      ScriptedSource in(chunks, 0, /*strict=*/false);
      std::string printed_text;
      ReadFault fault;
      readFrom(in, sizes, &printed_text, &fault);
    }
  }
}

// Serves `count` spaces, then `rest`, without holding the spaces.
class SpacesThen : public ByteSource {
 public:
  SpacesThen(size_t count, std::string_view rest)
      : spaces_(count), rest_(rest) {}
  IoResult read(char* buffer, size_t capacity) override {
    if (spaces_ > 0) {
      size_t n = std::min(capacity, spaces_);
      std::memset(buffer, ' ', n);
      spaces_ -= n;
      return IoResult{n, 0};
    }
    return rest_.read(buffer, capacity);
  }

 private:
  size_t spaces_;
  MemorySource rest_;
};

TEST(ReaderTest, KeepsNoWhitespace) {
  // Only the names stay: 16 MiB of spaces around them take no memory.
  const size_t kSpaces = 16 << 20;
  const BufferSizes kSmallChunks{4096, 4096, 4096, 4096};
  const std::string kRest = "Point int x" + std::string(kSpaces, ' ');
  SpacesThen in(kSpaces, kRest);
  std::string printed_text;
  ReadFault fault;
  StringSink sink;
  Output out(sink, kSmallChunks.output);
  ClassDescription description =
      readClassDescription(in, out, kSmallChunks, &fault);
  ASSERT_EQ(description.fieldCount, 1);
  EXPECT_EQ(description.fieldName(0), "x");
  EXPECT_EQ(description.names.bytesHeld(), kSmallChunks.arenaChunk);
}

// A sink that fails every write with `error`.
class FailingSink : public ByteSink {
 public:
  explicit FailingSink(int error) : error_(error) {}
  IoResult write(const char*, size_t) override { return IoResult{0, error_}; }

 private:
  int error_;
};

// A sink that takes at most 3 bytes per write and is interrupted before
// every other write.
class GrudgingSink : public StringSink {
 public:
  GrudgingSink() : StringSink(3) {}
  IoResult write(const char* data, size_t size) override {
    interrupt_ = !interrupt_;
    if (interrupt_) return IoResult{0, EINTR};
    return StringSink::write(data, size);
  }

 private:
  bool interrupt_ = false;
};

TEST(RunTest, ShortAndInterruptedWritesLoseNothing) {
  const std::string kInput = "Person int age String name";
  RunResult whole = runOn(kInput);
  for (const BufferSizes& sizes : allBufferSizes()) {
    SCOPED_TRACE(describeSizes(sizes));
    MemorySource in(kInput);
    GrudgingSink sink;
    RunResult run = runOn(in, sink, sizes);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(sink.bytes, whole.out);
  }
}

TEST(RunTest, ExitStatusAndOutputOfWholeRuns) {
  struct Case {
    std::string input;
    int status;
    std::string out;
  };
  const Case kCases[] = {
      {"Point int x", 0,
       "public class Point {\n\tprivate int x;\n\n"
       "\tpublic void setX (int i) { this.x = i; }\n\n"
       "\tpublic int getX () { return this.x; }\n}"},
      {"", 1, "Error. Usage: "},
      {"Point", 1, ""},
      {"Point int", 1, "Error. Usage: "},
      {"Point foo x", 1, "Invalid type: foo\nError. Usage: "},
  };
  for (const BufferSizes& sizes : allBufferSizes()) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(describeSizes(sizes) + ": " + c.input);
      RunResult run = runOn(c.input, SIZE_MAX, sizes);
      EXPECT_EQ(run.status, c.status);
      EXPECT_EQ(run.out, c.out);
      EXPECT_EQ(run.errors, "");
    }
  }
}

TEST(RunTest, ReadErrorWritesNothingAndFails) {
  ScriptedSource in({"Point int x"}, EISDIR, /*strict=*/false);
  StringSink sink;
  RunResult run = runOn(in, sink);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(sink.bytes, "");
  EXPECT_EQ(run.errors, "beangen: read error: Is a directory\n");
}

TEST(RunTest, WriteErrorFailsWithTheReason) {
  for (const char* input : {"Point int x", "Point x"}) {
    SCOPED_TRACE(input);
    MemorySource in(input);
    FailingSink sink(ENOSPC);
    RunResult run = runOn(in, sink);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "beangen: write error: No space left on device\n");
  }
}

TEST(RunTest, FourMegabyteNameGivesTheSameClassAsAShortOne) {
  // A name whose first byte no capitalization changes, so the long run
  // differs from the short one only by the name itself.
  const std::string kShort = "_q";
  const std::string kLong = "_" + std::string(4 << 20, 'q');
  RunResult short_run = runOn("Big TextField " + kShort);
  RunResult long_run = runOn("Big TextField " + kLong + "\n", 4096,
                             BufferSizes{1000, 999, 64, 8});
  ASSERT_EQ(short_run.status, 0);
  std::string expected = short_run.out;
  for (size_t at = expected.find(kShort); at != std::string::npos;
       at = expected.find(kShort, at + kLong.size())) {
    expected.replace(at, kShort.size(), kLong);
  }
  EXPECT_EQ(long_run.status, 0);
  EXPECT_EQ(long_run.out.size(), expected.size());
  EXPECT_TRUE(long_run.out == expected);
}

}  // namespace
}  // namespace beangen
