/*
 * Checks the whitespace test, the two 64-byte masks and the boundary scan, each against a plainer
 * statement of the same rule. A boundary is an index where the bytes change between whitespace and
 * token. naiveBoundaries and scanned must list the same ones for chosen and random bytes; both
 * rest on isWhitespace, which has its own test over all 256 byte values.
 */
#include "scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace beangen {
namespace {

// The boundaries by the definition, a byte at a time.
std::vector<uint32_t> naiveBoundaries(const std::string& bytes,
                                      bool after_whitespace) {
  std::vector<uint32_t> boundaries;
  bool white = after_whitespace;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // "Point int x" after whitespace gives 0, 5, 6, 9 and 10; inside a token the 0 is missing. The
    // end of the input is no boundary.
    if (isWhitespace(bytes[i]) != white) {
      boundaries.push_back(static_cast<uint32_t>(i));
      white = !white;
    }
  }
  return boundaries;
}

std::vector<uint32_t> scanned(const std::string& bytes, bool after_whitespace) {
  // Keeps kPadding readable bytes behind the last window. They are not whitespace, so counting
  // them would show as a false boundary after input that ends in a space.
  std::string padded = bytes + std::string(Scanner::kPadding, 'p');
  static uint32_t found[Scanner::kWindow];
  Scanner scanner(found);
  std::vector<uint32_t> boundaries;
  for (size_t at = 0; at < bytes.size(); at += Scanner::kWindow) {
    size_t size = std::min(bytes.size() - at, Scanner::kWindow);
    // Each window continues from the byte before it, so a token that crosses the edge adds no
    // boundary there.
    bool white = at == 0 ? after_whitespace : isWhitespace(bytes[at - 1]);
    scanner.scan(padded.data() + at, size, white, static_cast<uint32_t>(at));
    for (size_t i = 0; i < scanner.count(); ++i) {
      boundaries.push_back(scanner[i]);
    }
  }
  return boundaries;
}

TEST(ScannerTest, WhitespaceIsExactlyTheSixBytes) {
  for (int c = 0; c < 256; ++c) {
    bool expected = c == ' ' || c == '\t' || c == '\n' || c == '\v' ||
                    c == '\f' || c == '\r';
    EXPECT_EQ(isWhitespace(static_cast<char>(c)), expected) << c;
  }
}

TEST(ScannerTest, BothMasksAgreeOnEveryByteAtEveryPlace) {
  for (int c = 0; c < 256; ++c) {
    for (int at = 0; at < 64; ++at) {
      char block[64];
      for (int i = 0; i < 64; ++i) block[i] = (i == at) ? c : 'a';
      // Byte i of the block is bit i of the mask: a space at place 5 gives 32.
      uint64_t expected = isWhitespace(static_cast<char>(c)) ? 1ull << at : 0;
      ASSERT_EQ(whitespaceMaskScalar(block), expected) << c << " at " << at;
      ASSERT_EQ(whitespaceMaskVector(block), expected) << c << " at " << at;
    }
  }
}

TEST(ScannerTest, FindsEveryBoundary) {
  const std::string kCases[] = {
      "",
      " ",
      "a",
      "Point int x int y",
      " \t\n\v\f\rPoint\r\n",
      std::string(63, 'a') + " " + std::string(64, 'b'),
      std::string(64, ' ') + "x",
      std::string(200, 'q'),
      "\x08\x0e\x1f\x21\x85\xa0 \x09\x0d",  // neighbours of whitespace
  };
  for (const std::string& bytes : kCases) {
    for (bool after_whitespace : {true, false}) {
      SCOPED_TRACE(bytes + (after_whitespace ? " after space" : " in token"));
      EXPECT_EQ(scanned(bytes, after_whitespace),
                naiveBoundaries(bytes, after_whitespace));
    }
  }
}

TEST(ScannerTest, FindsEveryBoundaryInRandomBytes) {
  // Mostly whitespace and letters, runs of any length, across windows.
  std::mt19937 random(7);
  const char kBytes[] = " \t\n\v\f\rab\x80\xff\x08\x0e";
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    size_t size = round < 20 ? random() % 300 : random() % 70000;
    while (bytes.size() < size) {
      // The - 1 leaves out the literal's terminating NUL.
      char c = kBytes[random() % (sizeof kBytes - 1)];
      bytes.append(1 + random() % 20, c);
    }
    SCOPED_TRACE(round);
    ASSERT_EQ(scanned(bytes, true), naiveBoundaries(bytes, true));
  }
}

}  // namespace
}  // namespace beangen
