#include "build_record.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "digest.h"

namespace beangen {
namespace {

TEST(DigestTest, IsSha256) {
  // FIPS 180-2's examples, and a text across many blocks in odd pieces.
  EXPECT_EQ(hexOf(digestOf("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hexOf(digestOf("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hexOf(digestOf(
                "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  std::string million(1000000, 'a');
  Sha256 pieces;
  for (size_t at = 0, step = 1; at < million.size(); at += step, step += 7) {
    pieces.write(million.data() + at, std::min(step, million.size() - at));
  }
  EXPECT_EQ(hexOf(pieces.finish()),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  Digest parsed;
  EXPECT_TRUE(parseHex(hexOf(digestOf("abc")), &parsed));
  EXPECT_EQ(parsed, digestOf("abc"));
  EXPECT_FALSE(parseHex(hexOf(digestOf("abc")).substr(1), &parsed));
  EXPECT_FALSE(parseHex(std::string(64, 'G'), &parsed));
}

TEST(RecordTest, TouchesOnlyPathsItCouldHaveWritten) {
  // A record's lines are trusted only where they are class paths: a damaged
  // or hostile record names nothing outside the folder, and nothing that
  // no file system could hold.
  const std::pair<std::string, bool> kCases[] = {
      {"Person.java", true},
      {"org/example/Person.java", true},
      {"../Person.java", false},
      {"org/../Person.java", false},
      {"/etc/Person.java", false},
      {"org//Person.java", false},
      {"org\\Person.java", false},
      {"Person.java.bak", false},
      {".java", false},
      {"Person", false},
      {"org/class/Person.java", false},
      {"CON.java", false},
      {"org/Person.java\r", false},
      {std::string(237, 'L') + ".java", true},
      {std::string(238, 'L') + ".java", false},
      {std::string(255, 'o') + "/A.java", true},
      {std::string(256, 'o') + "/A.java", false},
  };
  for (const auto& [path, expected] : kCases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(isGeneratedPath(path), expected);
  }
}

// Returns the record that `text` holds, given to the reader in pieces of
// `piece` bytes, and checks that the reader tells whether it is the text
// the record writes.
Record read(const std::string& text, size_t piece = 7) {
  RecordReader reader;
  for (size_t at = 0; at < text.size(); at += piece) {
    reader.write(text.data() + at, std::min(piece, text.size() - at));
  }
  bool as_written;
  Record record = reader.finish(&as_written);
  EXPECT_EQ(as_written, record.text() == text);
  return record;
}

TEST(RecordTest, ReadsItsOwnText) {
  Record record;
  record.add("org/B.java", digestOf("b"));
  record.add("A.java", digestOf("a"));
  record.add(RecordEntry{"Old.java", {}});
  record.add("A.java", digestOf("a2"));
  record.sort();
  const std::string text = record.text();
  EXPECT_EQ(text,
            "# beangen-build: the classes it wrote in this folder, each after "
            "the SHA-256 of the bytes it wrote\n" +
                hexOf(digestOf("a2")) + " A.java\n" + hexOf(digestOf("a")) +
                " A.java\nOld.java\n" + hexOf(digestOf("b")) + " org/B.java\n");
  for (size_t piece : {size_t{1}, size_t{7}, text.size()}) {
    EXPECT_EQ(read(text, piece).text(), text);
  }
  const RecordEntry* a = record.find("A.java");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->wrote(digestOf("a")));
  EXPECT_TRUE(a->wrote(digestOf("a2")));
  EXPECT_FALSE(a->wrote(digestOf("x")));
  // An earlier version's line takes any bytes.
  EXPECT_TRUE(record.find("Old.java")->wrote(digestOf("x")));
  EXPECT_EQ(record.find("B.java"), nullptr);
}

TEST(RecordTest, LeavesOutImpossibleLinesAndMergesRepeatedOnes) {
  const std::string a = hexOf(digestOf("a"));
  const std::string text = "# a heading\n" + a + " A.java\n" + a +
                           " A.java\r\n" + "A.java\n" + "B.java\n" +
                           "B.java\n" + a + " ../Evil.java\n" + a.substr(2) +
                           " C.java\n" + std::string(100000, 'x') + "\n" + a +
                           "  D.java\n" + "E.java";
  Record record = read(text);
  ASSERT_EQ(record.entries().size(), 3u);
  EXPECT_EQ(record.entries()[0].path, "A.java");
  EXPECT_TRUE(record.entries()[0].digests.empty());  // A.java alone: any
  EXPECT_EQ(record.entries()[1].path, "B.java");
  EXPECT_EQ(record.entries()[2].path, "E.java");
  // Written again, the record holds only what it could have written.
  EXPECT_EQ(read(record.text()).text(), record.text());
}

TEST(RecordTest, ManyCopiesOfALineAreOneEntry) {
  const std::string line = hexOf(digestOf("a")) + " p/A.java\n";
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    text += line;
    if (i % 3 == 0) text += "p/Z" + std::to_string(i % 50) + ".java\n";
  }
  Record record = read(text, 4096);
  ASSERT_EQ(record.entries().size(), 51u);
  EXPECT_EQ(record.entries()[0].path, "p/A.java");
  EXPECT_EQ(record.entries()[0].digests.size(), 1u);
}

}  // namespace
}  // namespace beangen
