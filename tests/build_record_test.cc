#include "build_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics.h"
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

// The headings of the record, now and before.
const std::string kHeading =
    "# beangen-build: the classes it wrote, after the line 'folder' and the "
    "path of the output folder from here, each after the SHA-256 of its "
    "bytes; 'busy' while a run changes it\n";
const std::string kHeading13 =
    "# beangen-build: the classes it wrote in this folder, each after the "
    "SHA-256 of the bytes it wrote\n";
const std::string kHeading12 =
    "# beangen-build: the classes it wrote in this folder\n";

// Returns the record that `text` holds for the output folder `folder`,
// given to the reader in pieces of `piece` bytes, and checks that the
// reader tells whether it is the text the record writes.
RecordFile read(const std::string& text, size_t piece = 7,
                const std::string& folder = ".") {
  RecordReader reader(folder);
  for (size_t at = 0; at < text.size(); at += piece) {
    reader.write(text.data() + at, std::min(piece, text.size() - at));
  }
  bool as_written;
  RecordFile record = reader.finish(&as_written);
  EXPECT_EQ(as_written, record.text() == text);
  return record;
}

// Returns the record line of `path` for the bytes `bytes`.
std::string lineOf(const std::string& bytes, const std::string& path) {
  return hexOf(digestOf(bytes)) + " " + path + "\n";
}

TEST(RecordTest, ReadsItsOwnText) {
  RecordFile file;
  file.folder = ".";
  Record& record = file.own;
  record.add("org/B.java", digestOf("b"));
  record.add("A.java", digestOf("a"));
  record.add(RecordEntry{"C.java", {digestOf("c")}, true, false});
  record.add("A.java", digestOf("a2"));
  record.sort();
  const std::string text = file.text();
  std::string a = lineOf("a", "A.java"), a2 = lineOf("a2", "A.java");
  EXPECT_EQ(text, kHeading + "folder .\n" +
                      (digestOf("a") < digestOf("a2") ? a + a2 : a2 + a) +
                      lineOf("c", "C.java") + "busy C.java\n" +
                      lineOf("b", "org/B.java"));
  for (size_t piece : {size_t{1}, size_t{7}, text.size()}) {
    RecordFile again = read(text, piece);
    EXPECT_EQ(again.text(), text);
    EXPECT_TRUE(again.named);
    EXPECT_FALSE(again.old);
  }
  const RecordEntry* entry = record.find("A.java");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->wrote(digestOf("a")));
  EXPECT_TRUE(entry->wrote(digestOf("a2")));
  EXPECT_FALSE(entry->wrote(digestOf("x")));
  // Nothing at all is a busy class's own, as a run stopped it, and no
  // other's.
  EXPECT_FALSE(entry->wrote(digestOf("")));
  EXPECT_TRUE(record.find("C.java")->wrote(digestOf("")));
  EXPECT_FALSE(record.find("C.java")->wrote(digestOf("x")));
  EXPECT_EQ(record.find("B.java"), nullptr);
}

TEST(RecordTest, KeepsTheClassesOfEachOutputFolderApart) {
  // Two output folders share a state folder: each run reads its own
  // folder's classes and keeps the other's lines as they are.
  const std::string text = kHeading + "folder ../a\n" + lineOf("a", "A.java") +
                           "folder ../b\n" + lineOf("b", "B.java") +
                           "busy B.java\n";
  RecordFile of_a = read(text, 7, "../a");
  ASSERT_EQ(of_a.own.entries().size(), 1u);
  EXPECT_EQ(of_a.own.entries()[0].path, "A.java");
  EXPECT_TRUE(of_a.named);
  RecordFile of_b = read(text, 5, "../b");
  ASSERT_EQ(of_b.own.entries().size(), 1u);
  EXPECT_EQ(of_b.own.entries()[0].path, "B.java");
  EXPECT_TRUE(of_b.own.entries()[0].busy);
  // A third folder finds nothing of its own, and its classes go in the
  // order of the folders' names.
  RecordFile of_c = read(text, 3, "../b/c");
  EXPECT_TRUE(of_c.own.entries().empty());
  EXPECT_FALSE(of_c.named);
  Record c;
  c.add("C.java", digestOf("c"));
  EXPECT_EQ(of_c.text(c), kHeading + "folder ../a\n" + lineOf("a", "A.java") +
                              "folder ../b\n" + lineOf("b", "B.java") +
                              "busy B.java\nfolder ../b/c\n" +
                              lineOf("c", "C.java"));
  // A folder's name is escaped, as a diagnostic's file: a line end in it
  // ends no line.
  RecordFile odd;
  odd.folder = escaped("../x\ny");
  EXPECT_EQ(odd.text(c),
            kHeading + "folder ../x\\x0ay\n" + lineOf("c", "C.java"));
  EXPECT_EQ(read(odd.text(c), 4, "../x\ny").own, c);
  EXPECT_TRUE(read(odd.text(c), 4, "../x").own.entries().empty());
}

TEST(RecordTest, ReadsTheRecordsOfEarlierVersions) {
  // 1.3's names no folder: its classes are the folder's it is read for.
  const std::string a = lineOf("a", "A.java");
  RecordFile of13 = read(kHeading13 + a, 7, "../gen");
  EXPECT_TRUE(of13.old);
  EXPECT_TRUE(of13.named);
  ASSERT_EQ(of13.own.entries().size(), 1u);
  EXPECT_EQ(of13.text(), kHeading + "folder ../gen\n" + a);
  // A line of a path alone takes any bytes under the heading of the
  // versions before 1.3, and is no line at all in any other record: added
  // to a record of 1.3 or 1.4, it removes or replaces nothing.
  const std::string kHand = "Hand.java\n";
  RecordFile of12 = read(kHeading12 + kHand + a);
  ASSERT_NE(of12.own.find("Hand.java"), nullptr);
  EXPECT_TRUE(of12.own.find("Hand.java")->wrote(digestOf("anything")));
  for (const std::string& heading : {kHeading13, kHeading + "folder .\n",
                                     std::string("# other\n"), std::string()}) {
    SCOPED_TRACE(heading);
    RecordFile record = read(heading + kHand + a);
    EXPECT_EQ(record.own.find("Hand.java"), nullptr);
    EXPECT_NE(record.own.find("A.java"), nullptr);
  }
  // Written again, none of them holds a line of a path alone.
  EXPECT_EQ(of12.text(), kHeading + "folder .\n" + a);
}

TEST(RecordTest, LeavesOutImpossibleLinesAndMergesRepeatedOnes) {
  const std::string a = hexOf(digestOf("a"));
  const std::string text = kHeading12 + a + " A.java\n" + a + " A.java\r\n" +
                           "A.java\n" + "B.java\n" + "B.java\n" + a +
                           " ../Evil.java\n" + a.substr(2) + " C.java\n" +
                           std::string(100000, 'x') + "\n" + a + "  D.java\n" +
                           "busy E.java\nF.java";
  RecordFile record = read(text);
  const std::vector<RecordEntry>& entries = record.own.entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].path, "A.java");
  EXPECT_TRUE(entries[0].any);  // A.java alone: any
  EXPECT_EQ(entries[1].path, "B.java");
  EXPECT_EQ(entries[2].path, "E.java");
  EXPECT_EQ(entries[3].path, "F.java");
  // Written again, the record holds only what it could have written.
  EXPECT_EQ(read(record.text()).text(), record.text());
}

TEST(RecordTest, ManyCopiesOfALineAreOneEntry) {
  const std::string line = hexOf(digestOf("a")) + " p/A.java\n";
  std::string text = kHeading12;
  for (int i = 0; i < 20000; ++i) {
    text += line;
    if (i % 3 == 0) text += "p/Z" + std::to_string(i % 50) + ".java\n";
  }
  RecordFile record = read(text, 4096);
  ASSERT_EQ(record.own.entries().size(), 51u);
  EXPECT_EQ(record.own.entries()[0].path, "p/A.java");
  EXPECT_EQ(record.own.entries()[0].digests.size(), 1u);
}

TEST(RecordTest, ManyDigestsOfOnePathInAnyOrderAreEachHeldOnce) {
  // In rising order, as beangen-build writes them, and shuffled, each
  // many times: every digest once, in order, whatever the order read.
  std::vector<Digest> digests;
  for (int i = 0; i < 70000; ++i)
    digests.push_back(digestOf(std::to_string(i)));
  std::vector<Digest> sorted = digests;
  std::sort(sorted.begin(), sorted.end());
  std::string rising = kHeading + "folder .\n";
  for (const Digest& digest : sorted) rising += hexOf(digest) + " A.java\n";
  std::string shuffled = kHeading + "folder .\n";
  for (int copy = 0; copy < 2; ++copy) {
    for (const Digest& digest : digests) {
      shuffled += hexOf(digest) + " A.java\n" + hexOf(digest) + " B.java\n";
    }
  }
  RecordFile in_order = read(rising, 65536);
  ASSERT_EQ(in_order.own.entries().size(), 1u);
  EXPECT_EQ(in_order.own.entries()[0].digests, sorted);
  RecordFile out_of_order = read(shuffled, 65536);
  ASSERT_EQ(out_of_order.own.entries().size(), 2u);
  for (const RecordEntry& entry : out_of_order.own.entries()) {
    EXPECT_EQ(entry.digests, sorted);
    EXPECT_TRUE(entry.wrote(digests[12345]));
  }
}

TEST(RecordTest, TellsTheStartOfARecordFromAnotherFile) {
  EXPECT_TRUE(isRecordStart(""));
  EXPECT_TRUE(isRecordStart(std::string(5000, '\0')));
  EXPECT_TRUE(isRecordStart("# beangen"));
  EXPECT_TRUE(isRecordStart(kHeading + "folder .\n" + lineOf("a", "A.java")));
  EXPECT_TRUE(isRecordStart(kHeading13 + "0123"));
  EXPECT_TRUE(isRecordStart(kHeading12 + "A.java\n"));
  EXPECT_FALSE(isRecordStart("my notes"));
  EXPECT_FALSE(isRecordStart("# beangen-build is great"));
  EXPECT_FALSE(isRecordStart(std::string(10, '\0') + "x"));
}

}  // namespace
}  // namespace beangen
