#include "run.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "field_types.h"
#include "test_util.h"

namespace beangen {
namespace {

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
  ScriptedSource in({"Point int x"}, EISDIR);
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
                             BufferSizes{ReaderSizes{1000, 64, 8}, 999});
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

// Returns a random description: mostly pairs of type tokens and names, with
// near misses of the type tokens, any whitespace, names of every length up
// to a few hundred bytes, high bytes and NULs, cut off anywhere.
std::string randomInput(std::mt19937& random) {
  const std::string_view kWhitespace(" \t\n\v\f\r", 6);
  auto space = [&]() {
    std::string text;
    for (size_t n = 1 + random() % 3; n > 0; --n)
      text += kWhitespace[random() % 6];
    return text;
  };
  auto name = [&]() {
    size_t size = random() % 8 == 0 ? 1 + random() % 300 : 1 + random() % 12;
    std::string text;
    for (size_t i = 0; i < size; ++i) {
      unsigned char c = "aZ_9$\x80\xff\0qx"[random() % 10];
      text += static_cast<char>(c);
    }
    return text;
  };
  auto type = [&]() {
    std::string token(kFieldTypes[random() % kFieldTypeCount].typeToken);
    switch (random() % 16) {
      case 0:
        token[0] ^= 0x20;
        break;  // a case changed
      case 1:
        token.pop_back();
        break;  // cut short
      case 2:
        token += 'x';
        break;  // too long
      default:
        break;
    }
    return token;
  };
  std::string input = random() % 4 == 0 ? space() : "";
  input += name();
  size_t pairs = random() % 40;
  for (size_t i = 0; i < pairs; ++i)
    input += space() + type() + space() + name();
  if (random() % 8 == 0) input += space() + type();  // a type with no name
  if (random() % 2 == 0) input += space();
  if (random() % 16 == 0) input.resize(random() % (input.size() + 1));
  return input;
}

TEST(RunTest, TheToolWritesWhatTheReferenceWrites) {
  // Byte for byte, exit status included, whatever the buffers' sizes and
  // however the input is cut.
  std::mt19937 random(20261214);
  const std::vector<BufferSizes> kSizes = allBufferSizes();
  for (int round = 0; round < 1500; ++round) {
    std::string input = randomInput(random);
    RunResult expected = referenceRun(input);
    const BufferSizes& sizes = kSizes[round % kSizes.size()];
    size_t chunk = round % 3 == 0 ? SIZE_MAX : 1 + random() % 70;
    RunResult run = runOn(input, chunk, sizes);
    ASSERT_EQ(run.status, expected.status) << round << ": " << input;
    ASSERT_TRUE(run.out == expected.out) << round << ": " << input;
    ASSERT_EQ(run.errors, "");
  }
}

TEST(RunTest, TheUsageShowsTheOptionsOfTheTable) {
  const char* help[] = {"beangen", "--help"};
  StringSink out;
  StringSink errors;
  ASSERT_EQ(printInformation(2, help, "9.9.9", false, out, errors), 0);
  std::string synopsis = "\n       beangen";
  std::string_view separator = " ";
  for (const ProgramOption& option : kBeangenOptions) {
    synopsis += std::string(separator) + std::string(option.name);
    separator = " | ";
    // Each of them does what it says alone.
    const char* alone[] = {"beangen", option.name.data()};
    StringSink said;
    EXPECT_EQ(printInformation(2, alone, "9.9.9", false, said, errors), 0);
    EXPECT_FALSE(said.bytes.empty()) << option.name;
  }
  EXPECT_NE(out.bytes.find(synopsis + "\n\n"), std::string::npos) << out.bytes;
}

TEST(RunTest, HelpAndVersionAloneChangeWhatItDoes) {
  struct InformationCase {
    std::vector<const char*> argv;
    int status;
    std::string out;  // its start, for the usage
  };
  const InformationCase kCases[] = {
      {{"beangen"}, -1, ""},
      {{"beangen", "--version"}, 0, "beangen 9.9.9\n"},
      {{"beangen", "--version", "x"}, 0, "beangen 9.9.9\n"},
      {{"beangen", "--help"}, 0, "usage: beangen < DESCRIPTION > CLASS.java\n"},
      // Any other arguments are ignored, as they always were.
      {{"beangen", "-h"}, -1, ""},
      {{"beangen", "--verbose", "--help"}, -1, ""},
      {{"beangen", "Point"}, -1, ""},
      {{"beangen", ""}, -1, ""},
  };
  const std::string kAtTerminal =
      "beangen: the description is read on standard input, not from "
      "arguments: type it and end with Ctrl-D (on Windows Ctrl-Z, Enter), or "
      "run beangen < FILE\n";
  const std::string kElsewhere =
      "beangen: the description is read on standard input, not from "
      "arguments, which are ignored: run beangen < FILE\n";
  for (const InformationCase& c : kCases) {
    for (bool terminal : {false, true}) {
      SCOPED_TRACE(std::string(c.argv.back()) +
                   (terminal ? " at a terminal" : ""));
      StringSink out;
      StringSink errors;
      EXPECT_EQ(printInformation(static_cast<int>(c.argv.size()), c.argv.data(),
                                 "9.9.9", terminal, out, errors),
                c.status);
      EXPECT_EQ(out.bytes.substr(0, c.out.size()), c.out);
      EXPECT_EQ(c.out.empty(), out.bytes.empty());
      // A note wherever arguments are ignored, whatever standard input is.
      bool noted = c.status == -1 && c.argv.size() > 1;
      EXPECT_EQ(errors.bytes, !noted     ? ""
                              : terminal ? kAtTerminal
                                         : kElsewhere);
    }
  }
  const char* help[] = {"beangen", "--help"};
  FailingSink full(ENOSPC);
  StringSink errors;
  EXPECT_EQ(printInformation(2, help, "9.9.9", false, full, errors), 1);
  EXPECT_EQ(errors.bytes, "beangen: write error: No space left on device\n");
}

TEST(RunTest, TheUsageListsTheTypesOfTheTable) {
  const char* help[] = {"beangen", "--help"};
  StringSink out;
  StringSink errors;
  ASSERT_EQ(printInformation(2, help, "9.9.9", false, out, errors), 0);
  // The line after "The field types:" holds the type tokens, in the
  // table's order, and nothing else.
  constexpr std::string_view kLead = "The field types:\n  ";
  size_t at = out.bytes.find(kLead);
  ASSERT_NE(at, std::string::npos) << out.bytes;
  at += kLead.size();
  std::string listed = out.bytes.substr(at, out.bytes.find('\n', at) - at);
  EXPECT_EQ(listed, typeList());
}

}  // namespace
}  // namespace beangen
