#include "tokenizer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fake_streams.h"

namespace beangen {
namespace {

// The tokens of `input` by the definition: runs of bytes that are not
// whitespace.
std::vector<std::string> plainSplit(std::string_view input) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : input) {
    if (isWhitespace(c)) {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

// How the tokenizer is driven.
struct Drive {
  size_t chunk;        // the most bytes a read gives
  size_t capacity;     // the read buffer's
  size_t arena_chunk;  // the arena's chunks
  bool pairs;          // take whole pairs first, as the reader does
};

// The tokens the tokenizer takes from `input`. Every third token is kept in
// the arena and must read back the same.
std::vector<std::string> tokenize(std::string_view input, const Drive& drive) {
  MemorySource in(input, drive.chunk);
  NameArena arena(drive.arena_chunk);
  std::vector<char> buffer(drive.capacity + Scanner::kPadding);
  std::vector<uint32_t> boundaries(Scanner::kWindow);
  Tokenizer tokens(in, arena, buffer.data(), drive.capacity, boundaries.data());
  std::vector<std::string> taken;
  for (;;) {
    if (drive.pairs) {
      tokens.forWholePairs([&](std::string_view type, std::string_view name) {
        taken.emplace_back(type);
        taken.emplace_back(name);
        EXPECT_EQ(input.substr(tokens.offsetOf(name), name.size()), name);
        return true;
      });
    }
    Taken next = tokens.next();
    if (next.kind == Taken::Kind::kEnd) {
      EXPECT_EQ(next.offset, input.size());
      break;
    }
    EXPECT_EQ(next.kind, Taken::Kind::kToken);
    if (next.kind != Taken::Kind::kToken) break;
    taken.emplace_back(next.token);
    EXPECT_EQ(input.substr(next.offset, next.token.size()), next.token);
    if (taken.size() % 3 == 0) {
      NameRef kept;
      EXPECT_TRUE(tokens.keep(next.token, &kept));
      EXPECT_EQ(std::string(arena.at(kept.offset), kept.size), taken.back());
    }
  }
  return taken;
}

// Random bytes, whitespace and not, in runs of any length: tokens from one
// byte to many windows long.
std::string randomBytes(std::mt19937& random) {
  const char kBytes[] = " \t\n\v\f\rab\x80\xff\x08\x0e";
  std::string bytes;
  size_t size = random() % 4 == 0 ? random() % 20000 : random() % 300;
  while (bytes.size() < size) {
    char c = kBytes[random() % (sizeof kBytes - 1)];
    size_t run = random() % 8 == 0 ? 1 + random() % 5000 : 1 + random() % 12;
    bytes.append(run, c);
  }
  return bytes;
}

TEST(TokenizerTest, TakesTheTokensOfAPlainSplit) {
  // Under any chunking and buffer size.
  const Drive kDrives[] = {
      {SIZE_MAX, 256 << 10, platform::kHugePage, true},
      {SIZE_MAX, 256 << 10, platform::kHugePage, false},
      {1, 1, 64, false},
      {2, 3, 64, true},
      {5, 7, 128, false},
      {13, 64, 64, true},
      {SIZE_MAX, 100, 64, true},
      {4099, 4096 + 3, 256, true},
      {7, 9000, 4096, false},
  };
  std::mt19937 random(15);
  for (int round = 0; round < 300; ++round) {
    std::string input = randomBytes(random);
    std::vector<std::string> expected = plainSplit(input);
    for (const Drive& drive : kDrives) {
      SCOPED_TRACE("round " + std::to_string(round) + ", chunk " +
                   std::to_string(drive.chunk) + ", capacity " +
                   std::to_string(drive.capacity));
      ASSERT_EQ(tokenize(input, drive), expected);
    }
  }
}

}  // namespace
}  // namespace beangen
