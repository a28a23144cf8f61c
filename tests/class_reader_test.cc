/*
 * Checks what the reader makes of whitespace-separated input: a class name, then pairs of type and
 * field name. A table of inputs runs through the reader under many buffer and chunk sizes, and
 * through a reference reader that must print and return the same. The later tests use scripted
 * sources to pin down how the reader treats its input: when it stops, what it gives back, and how
 * it tells an error from a clean end.
 */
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

using Kind = ReadFault::Kind;

// A row either fills `tokens` and leaves the fault at kNone, or leaves `tokens` empty and names a
// fault. The tests rely on this: an empty `tokens` stands for zero fields.
struct ReadCase {
  std::string name;
  std::string input;
  std::string printed;  // what the reader prints
  // For a description with fields: the class name, then type and name of
  // each field in turn.
  std::vector<std::string> tokens;
  // Else the fault, and where its token stands in the input.
  Kind fault = Kind::kNone;
  // Counted in bytes from the start of the input. Where no token is at fault the size is 0 and the
  // offset is the input's end, as in OnlyWhitespace with its 9 bytes.
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Every row is read whole and cut into chunks of several sizes, so that a
// token split across two reads is taken whole.
const size_t kChunks[] = {1, 2, 3, 5, 64, SIZE_MAX};

// Both strings must stay above kReadCases, whose rows copy them: objects at namespace scope are
// initialized in the order they are defined in a file.
const std::string kLong200(200, 'q');
const std::string kLong300 = "n" + std::string(299, 'x');

// A type is judged before its name is looked for, so "P textfield" is an invalid type and not a
// missing name. A missing name is reported at the type that lacks it: in "Point int x String" that
// is offset 12, size 6. A class name alone is a fault too, but prints nothing. Rows with NUL bytes
// need the s suffix, since a plain literal converted to std::string would end at the first NUL.
const ReadCase kReadCases[] = {
    {"EmptyInput", "", "Error. Usage: ", {}, Kind::kNoClassName, 0, 0},
    {"OnlyWhitespace",
     " \t\n\v\f\r \r\n",
     "Error. Usage: ",
     {},
     Kind::kNoClassName,
     9,
     0},
    {"ClassNameAlone", "Point", "", {}, Kind::kNoFields, 0, 5},
    {"ClassNameAloneWithTrailingSpace",
     "  Point \n\n",
     "",
     {},
     Kind::kNoFields,
     2,
     5},
    {"TypeWithoutName", "Point int", "Error. Usage: ", {}, Kind::kNoName, 6, 3},
    {"OddTokenCount",
     "Point int x String",
     "Error. Usage: ",
     {},
     Kind::kNoName,
     12,
     6},
    {"TypeWithoutNameThenWhitespace",
     "Point int x int\n\t ",
     "Error. Usage: ",
     {},
     Kind::kNoName,
     12,
     3},
    {"NameInTypePosition",
     "Point x int",
     "Invalid type: x\nError. Usage: ",
     {},
     Kind::kInvalidType,
     6,
     1},
    {"WrongCaseAfterGoodPairs",
     "Point int x Int y",
     "Invalid type: Int\nError. Usage: ",
     {},
     Kind::kInvalidType,
     12,
     3},
    {"LowerCaseString",
     "P string s",
     "Invalid type: string\nError. Usage: ",
     {},
     Kind::kInvalidType,
     2,
     6},
    {"BadTypeStopsBeforeOddCount",
     "P textfield",
     "Invalid type: textfield\nError. Usage: ",
     {},
     Kind::kInvalidType,
     2,
     9},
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
     {},
     Kind::kInvalidType,
     2,
     4},
    {"TokensLongerThan127Bytes",
     kLong200 + " StringItem " + kLong300,
     "",
     {kLong200, "StringItem", kLong300}},
    {"LongRejectedType",
     "C " + kLong200 + " x",
     "Invalid type: " + kLong200 + "\nError. Usage: ",
     {},
     Kind::kInvalidType,
     2,
     200},
};

// GoogleTest finds this through the namespace of ReadCase, so it has to stay there. Without it a
// failing row would be shown as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; it lets the two tests below share the rows of kReadCases.
class ReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, ReadsTheDescriptionAndPrintsOnlyItsErrors) {
  // Each row must give one result for every pairing of buffer sizes and chunk, so a failure under
  // just some of them, named by the trace, points at a token or a whitespace run crossing a
  // boundary.
  const ReadCase& c = GetParam();
  for (const BufferSizes& sizes : allBufferSizes()) {
    for (size_t chunk : kChunks) {
      SCOPED_TRACE(describeSizes(sizes) + ", chunk " + std::to_string(chunk));
      std::string printed_text;
      ReadOutcome read = describe(c.input, &printed_text, chunk, sizes);
      EXPECT_EQ(printed_text, c.printed);
      EXPECT_EQ(read.fault.kind, c.fault);
      if (!read.ok()) {
        EXPECT_EQ(read.fault.offset, c.offset);
        // substr accepts an offset equal to the length, so the rows with no class name compare
        // against an empty token instead of throwing.
        EXPECT_EQ(read.fault.size, c.size);
        // The token at fault comes back with the fault, as the input holds
        // it: no printer reads the input again.
        EXPECT_EQ(read.faultToken(), c.input.substr(c.offset, c.size));
        continue;
      }
      // Only whitespace can stand before the class name, so the first match in the input is the
      // class name itself, even if the same text comes again later.
      EXPECT_EQ(read.classNameOffset, c.input.find(c.tokens[0]));
      const ClassDescription& description = read.description;
      EXPECT_EQ(description.text(description.className), c.tokens[0]);
      std::vector<Field> fields = fieldsOf(description);
      // Tokens are one class name plus two per field, so halving their count drops the odd one: 5
      // tokens give 2 fields. Field i then has its type at 1 + 2i and its name at 2 + 2i. The
      // assertion keeps the loop below inside both vectors.
      ASSERT_EQ(fields.size(), c.tokens.size() / 2);
      for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].type, c.tokens[1 + 2 * i]);
        EXPECT_EQ(fields[i].name, c.tokens[2 + 2 * i]);
      }
    }
  }
}

TEST_P(ReadTest, TheReferenceReadsTheSame) {
  const ReadCase& c = GetParam();
  std::string printed_text;
  reference::ClassDescription description =
      reference::readClassDescription(c.input, &printed_text);
  EXPECT_EQ(printed_text, c.printed);
  // A faulty row has no tokens, so the reference must report 0 fields for it. The reference is
  // compared by printed text and fields alone, not by kind or offset of the fault.
  ASSERT_EQ(description.fieldCount, static_cast<int32_t>(c.tokens.size() / 2));
  if (c.tokens.empty()) return;
  EXPECT_EQ(description.className, c.tokens[0]);
  for (size_t i = 0; i < c.tokens.size() / 2; ++i) {
    EXPECT_EQ(description.fieldTypes[i], c.tokens[1 + 2 * i]);
    EXPECT_EQ(description.fieldNames[i], c.tokens[2 + 2 * i]);
  }
}

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, ReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           return info.param.name;
                         });

// Reads a description from `in` with `sizes`; returns the fault and stores
// what beangen prints for it.
ReadFault readFrom(ByteSource& in, const BufferSizes& sizes,
                   std::string* printed_text) {
  ReadOutcome read = readClassDescription(in, sizes.reader);
  *printed_text = faultText(read);
  return read.fault;
}

TEST(ReaderTest, StopsReadingAtTheFirstFault) {
  for (const char* chunk : {"P bad ", "P int x bad\n"}) {
    SCOPED_TRACE(chunk);
    // The byte after "bad" already ends the token, so the reader can reject it without another
    // read. Without that byte it would have to ask whether the token goes on.
    ScriptedSource in({chunk}, 0);
    std::string printed_text;
    EXPECT_EQ(readFrom(in, BufferSizes(), &printed_text).kind,
              Kind::kInvalidType);
    EXPECT_EQ(printed_text, "Invalid type: bad\nError. Usage: ");
    EXPECT_EQ(in.readsPastTheScript(), 0);
  }
}

TEST(ReaderTest, GivesBackWhatFollowsARejectedType) {
  // As `head` does: a command after this one on the same file reads on
  // from just after the token that stopped the reader.
  const std::string kInput = "Point int x " + std::string(5000, ' ') +
                             "bad y\n" + std::string(3000, 'z');
  // The prefix is 12 bytes and the gap 5000, so this is 5015. A large chunk can carry the reader
  // past that point, and the position must still come back to it.
  const size_t kAfterBad = kInput.find("bad") + 3;
  for (const BufferSizes& sizes : allBufferSizes()) {
    for (size_t chunk : kChunks) {
      SCOPED_TRACE(describeSizes(sizes) + ", chunk " + std::to_string(chunk));
      MemorySource in(kInput, chunk);
      std::string printed_text;
      readFrom(in, sizes, &printed_text);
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
      // The error comes after the last chunk, where other tests pass 0 for a clean end. "Point int
      // x" must therefore not pass as a finished description, nor "Point int" print a usage error.
      ScriptedSource in(chunks, EIO);
      std::string printed_text;
      ReadFault fault = readFrom(in, sizes, &printed_text);
      EXPECT_EQ(printed_text, "");
      EXPECT_EQ(fault.kind, Kind::kReadError);
      EXPECT_EQ(fault.error, EIO);
    }
  }
}

TEST(ReaderTest, RetriesInterruptedReads) {
  // An interrupted read before each piece, tokens cut between them.
  ScriptedSource in({"", "Poi", "", "nt Str", "", "ing", "", " x "}, 0);
  StringSink sink;
  // The pieces join to "Point String x ", whose trailing space must not change the class. This
  // goes through the whole run, so the interruptions must not show in the exit status either.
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
      SCOPED_TRACE(describeSizes(sizes) + ", " + std::to_string(chunks.size()) +
                   " chunks");
      ScriptedSource in(chunks, 0);
      std::string printed_text;
      readFrom(in, sizes, &printed_text);
      // One read past the script is needed to learn that the input has ended; a second would mean
      // the reader forgot it. With no chunks at all, the very first read is that one.
      EXPECT_EQ(in.readsPastTheScript(), 1);
    }
  }
}

TEST(ReaderTest, FaultOffsetsCountFromTheInputsStart) {
  // Past a first read, and for tokens gathered across reads.
  const std::string kInput =
      "Point int x " + std::string(10000, ' ') + "StringItem";
  for (const BufferSizes& sizes : allBufferSizes()) {
    for (size_t chunk : kChunks) {
      SCOPED_TRACE(describeSizes(sizes) + ", chunk " + std::to_string(chunk));
      ReadOutcome read = describe(kInput, nullptr, chunk, sizes);
      EXPECT_EQ(read.fault.kind, Kind::kNoName);
      // "StringItem" starts at 12 + 10000 = 10012, which is the input's size of 10022 less its own
      // 10 bytes.
      EXPECT_EQ(read.fault.offset, kInput.size() - 10);
      EXPECT_EQ(read.fault.size, 10u);
      ReadFault fault =
          describe(kInput + " label\nBogus y", nullptr, chunk, sizes).fault;
      EXPECT_EQ(fault.kind, Kind::kInvalidType);
      // The 7 bytes of " label\n" lie between the old end and "Bogus", so it starts at 10029. The
      // added name completes the StringItem pair, which moves the fault on to the next type.
      EXPECT_EQ(fault.offset, kInput.size() + 7);
      EXPECT_EQ(fault.size, 5u);
    }
  }
}

}  // namespace
}  // namespace beangen
