#include "class_reader.h"

#include <errno.h>
#include <gtest/gtest.h>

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
  for (size_t chunk : kChunks) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    std::string printed_text;
    ClassDescription description = describe(c.input, &printed_text, chunk);
    EXPECT_EQ(printed_text, c.printed);
    if (c.tokens.empty()) {
      EXPECT_EQ(description.fieldCount, 0);
      continue;
    }
    ASSERT_EQ(description.fieldCount,
              static_cast<int32_t>(c.tokens.size() / 2));
    ASSERT_EQ(description.fieldTypes.size(), c.tokens.size() / 2);
    ASSERT_EQ(description.fieldNames.size(), c.tokens.size() / 2);
    EXPECT_EQ(description.text(description.className), c.tokens[0]);
    for (size_t i = 0; i < c.tokens.size() / 2; ++i) {
      EXPECT_EQ(typeTokenOf(description.fieldTypes[i]), c.tokens[1 + 2 * i]);
      EXPECT_EQ(description.fieldName(i), c.tokens[2 + 2 * i]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           return info.param.name;
                         });

// Serves its chunks in order, then ends the input, or fails with `error`.
// Reading past the last chunk counts as a fault of the reader when `strict`,
// and reading again after the end or an error always does.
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

TEST(ReaderTest, StopsReadingAtTheFirstFault) {
  for (const char* chunk : {"P bad ", "P int x bad\n"}) {
    SCOPED_TRACE(chunk);
    ScriptedSource in({chunk}, 0, /*strict=*/true);
    StringSink sink;
    Output out(sink);
    int read_error = 0;
    EXPECT_EQ(readClassDescription(in, out, &read_error).fieldCount, 0);
    out.flush();
    EXPECT_EQ(sink.bytes.substr(0, 14), "Invalid type: ");
  }
}

TEST(ReaderTest, ReadErrorIsNotTheEndOfInput) {
  // Each of these would be a description or a usage error at a clean end.
  const std::vector<std::vector<std::string>> kInputs = {
      {},
      {"Point"},
      {"Point int"},
      {"Point int", " x"},
      {"Point int x"},
      {"Point int x "},
  };
  for (const std::vector<std::string>& chunks : kInputs) {
    ScriptedSource in(chunks, EIO, /*strict=*/false);
    StringSink sink;
    Output out(sink);
    int read_error = 0;
    EXPECT_EQ(readClassDescription(in, out, &read_error).fieldCount, 0);
    out.flush();
    EXPECT_EQ(sink.bytes, "");
    EXPECT_EQ(read_error, EIO);
  }
}

TEST(ReaderTest, AsksForNoMoreInputAfterItsEnd) {
  // At a terminal, each read after the end would wait for another Ctrl-D.
  const std::vector<std::vector<std::string>> kInputs = {
      {}, {" \n"}, {"Point"}, {"Point int"}, {"Point int x"}, {"Point int x\n"},
  };
  for (const std::vector<std::string>& chunks : kInputs) {
    ScriptedSource in(chunks, 0, /*strict=*/false);
    StringSink sink;
    Output out(sink);
    int read_error = 0;
    readClassDescription(in, out, &read_error);
  }
}

// A sink that fails every write with `error`.
class FailingSink : public ByteSink {
 public:
  explicit FailingSink(int error) : error_(error) {}
  IoResult write(const char*, size_t) override { return IoResult{0, error_}; }

 private:
  int error_;
};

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
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    RunResult run = runOn(c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.errors, "");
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
  RunResult long_run = runOn("Big TextField " + kLong + "\n", 4096);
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
