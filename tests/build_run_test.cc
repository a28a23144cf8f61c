/*
 * Runs beangen-build whole on a fake file system and checks the report it returns and the files it
 * leaves. A test typically adds sources, perhaps puts files in the output folder, builds, then
 * compares said(), the status, bytesAt() and recordOf(). The fake counts its calls and can fail
 * one or stop after one, so two of the tests first count the calls of a run and then repeat the
 * run once for each call. The tests at the end leave the file system and check how a diagnostic is
 * formatted, quoted and located.
 */
#include "build_run.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fake_file_system.h"
#include "fake_streams.h"
#include "output_folder.h"
#include "test_util.h"

namespace beangen {
namespace {

using Kind = FakeFileSystem::Kind;

// The record's first line. recordOf() cuts off this many bytes without comparing them, and
// folderBefore() starts its own record with it.
const std::string kHeading =
    "# beangen-build: the classes it wrote in this folder\n";

// Runs beangen-build on `files` with `arguments`.
BuildReport build(FakeFileSystem& files,
                  const std::vector<std::string>& arguments) {
  return runBeangenBuild(arguments, "9.9.9", files);
}

// Returns the diagnostics of `report` as they are printed.
std::string said(const BuildReport& report) {
  std::string text;
  for (const Diagnostic& diagnostic : report.diagnostics) {
    text += formatDiagnostic(diagnostic);
  }
  return text;
}

// Returns the .java file of `description` with the header of package
// org.x: the header, then beangen's bytes.
std::string javaFile(const std::string& description) {
  // The class's bytes come from runOn(), so the tests compare beangen-build's files with what
  // beangen itself gives and need no Java text of their own.
  return "package org.x;\n\n" + runOn(description).out;
}

// Returns the paths the record of `files` lists, or "none" alone where
// there is no record.
std::vector<std::string> recordOf(const FakeFileSystem& files) {
  const FakeFileSystem::Node* record = files.at(".beangen-build.list");
  if (record == nullptr) return {"none"};
  std::vector<std::string> paths;
  std::string_view rest = record->bytes;
  rest.remove_prefix(std::min(rest.size(), kHeading.size()));
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    paths.emplace_back(rest.substr(0, end));
    // A last line with no newline ends the loop here: npos + 1 would wrap to 0, remove nothing and
    // loop for ever.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return paths;
}

// Returns the bytes of the output folder's file `path`, or "missing".
std::string bytesAt(const FakeFileSystem& files, const std::string& path) {
  const FakeFileSystem::Node* node = files.at(path);
  return node == nullptr ? "missing" : node->bytes;
}

const std::vector<std::string> kArguments = {"-d",    "gen",   "--package",
                                             "org.x", "A.txt", "C.txt"};

TEST(BuildRunTest, WritesEachClassAndItsRecord) {
  FakeFileSystem files;
  files.addSource("A.txt", "A int a");
  files.addSource("C.txt", "C String c TextField t");
  BuildReport report = build(files, {"-d", "gen", "--package", "org.x",
                                     "--verbose", "A.txt", "C.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.out, "wrote org/x/A.java\nwrote org/x/C.java\n");
  EXPECT_EQ(bytesAt(files, "org/x/A.java"), javaFile("A int a"));
  EXPECT_EQ(bytesAt(files, "org/x/C.java"), javaFile("C String c TextField t"));
  EXPECT_EQ(recordOf(files),
            (std::vector<std::string>{"org/x/A.java", "org/x/C.java"}));
  // A second run has nothing to do.
  size_t calls = files.calls();
  report = build(files, {"-d", "gen", "--package", "org.x", "--verbose",
                         "A.txt", "C.txt"});
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.out, "");
  EXPECT_EQ(files.files(), (std::vector<std::string>{
                               ".beangen-build.lock", ".beangen-build.list",
                               "org/x/A.java", "org/x/C.java"}));
  // The calls went up, so the second run did go to the file system and printed nothing because it
  // had no class to write.
  EXPECT_GT(files.calls(), calls);
}

TEST(BuildRunTest, NeverReplacesAFileItDidNotWrite) {
  FakeFileSystem files;
  files.addSource("A.txt", "A int a");
  files.addSource("C.txt", "C int c");
  files.put("org/x/A.java", "// written by hand\n");
  // The refusal of one class fails the run but does not hold back the others: C is written and
  // recorded, and A stays off the record.
  BuildReport report = build(files, kArguments);
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(said(report),
            "gen/org/x/A.java: error: not written by beangen-build, so the "
            "class of A.txt does not replace it: move the file away, or give "
            "beangen-build an output folder of its own\n");
  EXPECT_EQ(bytesAt(files, "org/x/A.java"), "// written by hand\n");
  EXPECT_EQ(bytesAt(files, "org/x/C.java"), javaFile("C int c"));
  EXPECT_EQ(recordOf(files), std::vector<std::string>{"org/x/C.java"});
  // Nor removes it later, with its description gone.
  report = build(files, {"-d", "gen", "--package", "org.x", "C.txt"});
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(bytesAt(files, "org/x/A.java"), "// written by hand\n");
  // A file that holds the class's bytes already is taken in.
  files.put("org/x/A.java", javaFile("A int a"));
  report = build(files, kArguments);
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(recordOf(files),
            (std::vector<std::string>{"org/x/A.java", "org/x/C.java"}));
}

TEST(BuildRunTest, FollowsNoLinkInItsFolder) {
  struct LinkCase {
    std::string link;
    std::string diagnostic;
  };
  const std::string kLink =
      "a symbolic link is in the way, and beangen-build follows none in its "
      "output folder";
  // The link stands in turn for each folder on the way, the class, the record and the lock. A link
  // on the way to a class is reported at the class's path, the last two at their own.
  const LinkCase kCases[] = {
      {"org", "gen/org/x/A.java: error: " + kLink + "\n"},
      {"org/x", "gen/org/x/A.java: error: " + kLink + "\n"},
      {"org/x/A.java", "gen/org/x/A.java: error: " + kLink + "\n"},
      {".beangen-build.list",
       "gen/.beangen-build.list: error: cannot read the record of the "
       "classes beangen-build wrote (" +
           kLink +
           "): nothing is changed until it can be read; remove it to start "
           "afresh\n"},
      {".beangen-build.lock",
       "gen/.beangen-build.lock: error: cannot lock the output folder: " +
           kLink + "\n"},
  };
  for (const LinkCase& c : kCases) {
    SCOPED_TRACE(c.link);
    FakeFileSystem files;
    files.addSource("A.txt", "A int a");
    files.put(c.link, "", Kind::kLink);
    BuildReport report =
        build(files, {"-d", "gen", "--package", "org.x", "A.txt"});
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(said(report), c.diagnostic);
    // Nothing was written through the link, and the link is still there.
    EXPECT_EQ(files.at(c.link)->kind, Kind::kLink);
    EXPECT_EQ(bytesAt(files, "org/x/A.java") == javaFile("A int a"), false);
  }
}

TEST(BuildRunTest, KeepsAStaleClassListedUntilItIsGone) {
  FakeFileSystem files;
  files.addSource("A.txt", "A int a");
  files.addSource("C.txt", "C int c");
  ASSERT_EQ(build(files, kArguments).status, 0);
  // The removal of C fails: C stays, listed, and the run fails.
  size_t calls = files.calls();
  std::vector<std::string> only_a = {"-d", "gen", "--package", "org.x",
                                     "A.txt"};
  // This run has no fault: it only tells how many calls a run that removes C makes, from its first
  // to its last.
  build(files, only_a);
  size_t calls_of_a_run = files.calls() - calls;
  size_t kept = 0;
  for (size_t call = 1; call <= calls_of_a_run; ++call) {
    FakeFileSystem again;
    again.addSource("A.txt", "A int a");
    again.addSource("C.txt", "C int c");
    ASSERT_EQ(build(again, kArguments).status, 0);
    // Calls are numbered from the file system's start, so those of the first build are added: if
    // it made 20, call 3 of the second is number 23.
    again.failCall(again.calls() + call, EACCES);
    BuildReport report = build(again, only_a);
    // C was removed despite the fault, so this round has nothing to check; kept makes sure that
    // not every round ends here.
    if (bytesAt(again, "org/x/C.java") == "missing") continue;
    ++kept;
    SCOPED_TRACE(said(report));
    EXPECT_EQ(report.status, 1);
    std::vector<std::string> record = recordOf(again);
    EXPECT_NE(std::find(record.begin(), record.end(), "org/x/C.java"),
              record.end());
  }
  EXPECT_GT(kept, 0u);
  // The next complete run removes it.
  EXPECT_EQ(build(files, only_a).status, 0);
  EXPECT_EQ(bytesAt(files, "org/x/C.java"), "missing");
  EXPECT_EQ(recordOf(files), std::vector<std::string>{"org/x/A.java"});
}

TEST(BuildRunTest, ARecordThatCannotBeReadChangesNothing) {
  struct RecordCase {
    std::string name;
    Kind kind;
    bool unreadable;
    size_t size;
    std::string why;
  };
  // Each record is there but gives no list of paths, so it must not be taken for an empty one,
  // which would make every class in the folder another's. TooLarge is one byte past the limit, the
  // smallest size refused.
  const RecordCase kCases[] = {
      {"Unreadable", Kind::kFile, true, 0, "Permission denied"},
      {"APipe", Kind::kSpecial, false, 0,
       "not a regular file (a pipe, device or socket)"},
      {"AFolder", Kind::kFolder, false, 0, "Is a directory"},
      {"TooLarge", Kind::kFile, false, kLongestRecord + 1, "too large"},
  };
  for (const RecordCase& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem files;
    files.addSource("A.txt", "A int a");
    files.put("org/x/Old.java", "old");
    files.put(".beangen-build.list", "", c.kind);
    FakeFileSystem::Node* record =
        const_cast<FakeFileSystem::Node*>(files.at(".beangen-build.list"));
    record->unreadable = c.unreadable;
    record->more = c.size;
    BuildReport report =
        build(files, {"-d", "gen", "--package", "org.x", "A.txt"});
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(said(report),
              "gen/.beangen-build.list: error: cannot read the record of the "
              "classes beangen-build wrote (" +
                  c.why +
                  "): nothing is changed until it can be read; remove it to "
                  "start afresh\n");
    EXPECT_EQ(bytesAt(files, "org/x/A.java"), "missing");
    // Old has no description, yet it stays: without the record nothing tells whose it is.
    EXPECT_EQ(bytesAt(files, "org/x/Old.java"), "old");
  }
}

// The folder before the run of every fault: its own older A, its own Old,
// which no description makes any more, and a file of another's.
FakeFileSystem folderBefore() {
  FakeFileSystem files;
  files.addSource("A.txt", "A int a");
  files.addSource("C.txt", "C String c");
  // F is left off the record, which is all that marks it as another's. One run on this folder
  // therefore has to replace A, create C, remove Old and leave F alone.
  files.put(".beangen-build.list", kHeading + "org/x/A.java\norg/x/Old.java\n");
  files.put("org/x/A.java", "older A");
  files.put("org/x/Old.java", "old");
  files.put("org/x/F.java", "another's");
  return files;
}

// Checks what a run that failed or stopped left: every file is as it was or
// as it is to be, never part of one, and the record lists every file of
// beangen-build's that is there and no other.
void expectOldOrNew(const FakeFileSystem& files) {
  EXPECT_EQ(bytesAt(files, "org/x/F.java"), "another's");
  const std::string kA = bytesAt(files, "org/x/A.java");
  const std::string kC = bytesAt(files, "org/x/C.java");
  const std::string kOld = bytesAt(files, "org/x/Old.java");
  EXPECT_TRUE(kA == "older A" || kA == javaFile("A int a") || kA == "missing")
      << kA;
  EXPECT_TRUE(kC == javaFile("C String c") || kC == "missing") << kC;
  EXPECT_TRUE(kOld == "old" || kOld == "missing") << kOld;
  std::vector<std::string> record = recordOf(files);
  auto listed = [&](const std::string& path) {
    return std::find(record.begin(), record.end(), path) != record.end();
  };
  EXPECT_FALSE(listed("org/x/F.java"));
  // This goes one way only: a file that is there must be listed, but a path may be listed with no
  // file, as when a run stops after it records C and before it writes it.
  for (const char* path : {"org/x/A.java", "org/x/C.java", "org/x/Old.java"}) {
    if (bytesAt(files, path) != "missing") {
      EXPECT_TRUE(listed(path)) << path << " is there and not listed";
    }
  }
}

TEST(BuildRunTest, AFaultAtAnyCallLeavesTheOldStateOrTheNewWithATrueRecord) {
  // A run without a fault gives the two measures for the rest: how many calls there are to break,
  // and which files a run that succeeds must leave.
  FakeFileSystem clean = folderBefore();
  ASSERT_EQ(build(clean, kArguments).status, 0);
  const size_t kCalls = clean.calls();
  const std::vector<std::string> kFinal = clean.files();
  ASSERT_EQ(recordOf(clean),
            (std::vector<std::string>{"org/x/A.java", "org/x/C.java"}));

  struct Fault {
    const char* name;
    int error;  // 0: the process is killed after the call before
  };
  const Fault kFaults[] = {
      {"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EACCES", EACCES}, {"kill", 0}};
  for (const Fault& fault : kFaults) {
    for (size_t call = 1; call <= kCalls; ++call) {
      SCOPED_TRACE(std::string(fault.name) + " at call " +
                   std::to_string(call));
      FakeFileSystem files = folderBefore();
      if (fault.error == 0) {
        // For call 1 this is stopAfter(0), so that not even the first call is made.
        files.stopAfter(call - 1);
      } else {
        files.failCall(call, fault.error);
      }
      BuildReport report = build(files, kArguments);
      expectOldOrNew(files);
      // A run may get over a fault, but then it has to leave just what a run without one leaves,
      // with no temporary file.
      if (report.status == 0) {
        EXPECT_EQ(files.files(), kFinal);
      }
      // Whatever it left, the next complete run makes exactly the classes.
      FakeFileSystem after = files;
      // The copy brings the fault along, so it is switched off: calls count from 1, so none is
      // number 0, and none comes after SIZE_MAX.
      after.failCall(0, 0);
      after.stopAfter(SIZE_MAX);
      BuildReport next = build(after, kArguments);
      EXPECT_EQ(said(next), "");
      std::vector<std::string> left = after.files();
      std::vector<std::string> final_files = kFinal;
      std::sort(left.begin(), left.end());
      std::sort(final_files.begin(), final_files.end());
      EXPECT_EQ(left, final_files);
      EXPECT_EQ(bytesAt(after, "org/x/A.java"), javaFile("A int a"));
      EXPECT_EQ(recordOf(after),
                (std::vector<std::string>{"org/x/A.java", "org/x/C.java"}));
    }
  }
}

TEST(BuildRunTest, ReadsEveryDescriptionBeforeItTakesTheLock) {
  FakeFileSystem files;
  files.addSource("A.txt", "A int a");
  files.addSource("C.txt", "C int c");
  // Every call after the sources are read fails: the lock was not taken.
  files.stopAfter(2);
  build(files, kArguments);
  EXPECT_FALSE(files.locked());
}

TEST(BuildRunTest, ReadsOnlyRegularFilesAndEachFileOnce) {
  FakeFileSystem files;
  files.addSource("A.txt", "A int a");
  // The two names reach one file. Were it read twice, class A would be described twice, which is
  // an error.
  files.addAlias("./A.txt", "A.txt");
  files.addSource("pipe.txt", "", Kind::kSpecial);
  files.addSource("folder.txt", "", Kind::kFolder);
  files.addSource("src", "", Kind::kFolder);
  files.addSource("src/B.txt", "B int b");
  // None of the entries from here on is read or reported: a file or folder whose name starts with
  // a dot is passed over, and so is notes.md.
  files.addSource("src/.#B.txt", "B int lock");
  files.addSource("src/._B.txt", "\x00\x05\x16\x07");
  files.addSource("src/.hidden", "", Kind::kFolder);
  files.addSource("src/.hidden/H.txt", "H int h");
  files.addSource("src/notes.md", "not a description");
  BuildReport report =
      build(files, {"-d", "gen", "--verbose", "--source-dir", "src/", "A.txt",
                    "./A.txt", "pipe.txt", "folder.txt"});
  // Paths named as arguments are reported when they are no regular file; the run still writes the
  // classes it could read.
  EXPECT_EQ(said(report),
            "pipe.txt: error: cannot read: not a regular file (a pipe, device "
            "or socket)\n"
            "folder.txt: error: cannot read: Is a directory\n");
  EXPECT_EQ(report.out, "wrote A.java\nwrote B.java\n");
}

TEST(BuildRunTest, ChecksEveryNameItWritesIntoJava) {
  struct NameCase {
    std::string description;
    std::string diagnostics;  // empty: the class is written
  };
  // A field name runs to the next whitespace, so the first case, written as it stands, would add a
  // method and a static block to the class. Columns count from 1: in "Digit int 1x" the name
  // starts after ten bytes, at 11. Some strings are split in two since a hex escape takes every
  // hex digit after it: "\xaeb" would be one escape, not a byte and a letter b.
  const NameCase kCases[] = {
      {"Evil int size int x(){throw/**/null;}static{}//",
       "d.txt:1:19: error: field name 'x(){throw/**/null;}static{}//' is not "
       "a Java name\n"},
      {"Kw int class",
       "d.txt:1:8: error: field name 'class' is a Java "
       "keyword\n"},
      {"Lit\nint null\nString true",
       "d.txt:2:5: error: field name 'null' is "
       "a Java keyword\nd.txt:3:8: error: field "
       "name 'true' is a Java keyword\n"},
      {"U int _", "d.txt:1:7: error: field name '_' is a Java keyword\n"},
      {"Restricted int var int record int yield", ""},
      {"Unicode int gr\xc3\xb6\xc3\x9f"
       "e String \xe5\x90\x8d\xe5\x89\x8d "
       "int \xcf\x80 int $cash int _x int x1",
       ""},
      {"Digit int 1x",
       "d.txt:1:11: error: field name '1x' is not a Java "
       "name\n"},
      // A character that turns the text's direction, which Java ignores in
      // a name, and one that is no UTF-8.
      {"Bidi int a\xe2\x80\xae"
       "b",
       "d.txt:1:10: error: field name "
       "'a\\xe2\\x80\\xaeb' is not a Java "
       "name\n"},
      {"Zwsp int a\xe2\x80\x8b"
       "b",
       "d.txt:1:10: error: field name 'a\\xe2\\x80\\x8bb' is not a Java "
       "name\n"},
      {"Bytes int a\xff",
       "d.txt:1:11: error: field name 'a\\xff' is not a "
       "Java name\n"},
      {"Twice int a String b int a",
       "d.txt:1:26: error: field 'a' is declared twice\n"
       "d.txt:1:11: note: the first field 'a'\n"},
      {"Clash int x int X",
       "d.txt:1:17: error: fields 'x' and 'X' would both have the accessors "
       "setX and getX\n"
       "d.txt:1:11: note: the first field 'x'\n"},
      {"Obj int Class",
       "d.txt:1:9: error: field 'Class' would have the "
       "accessor getClass, which every Java object has "
       "already\n"},
      {"Caf\xc3\xa9 int a",
       "d.txt:1:1: error: class name 'Caf\xc3\xa9' is "
       "not an ASCII Java name (a class name names a "
       "file)\n"},
      {"record int a",
       "d.txt:1:1: error: class name 'record' is a Java "
       "keyword\n"},
  };
  for (const NameCase& c : kCases) {
    SCOPED_TRACE(c.description);
    FakeFileSystem files;
    files.addSource("d.txt", c.description);
    BuildReport report = build(files, {"-d", "gen", "d.txt"});
    EXPECT_EQ(said(report), c.diagnostics);
    EXPECT_EQ(report.status, c.diagnostics.empty() ? 0 : 1);
    // A class that is written makes three files with the lock and the record; one file fewer shows
    // that a refused class left nothing, not even a temporary file.
    EXPECT_EQ(files.files().size(), c.diagnostics.empty() ? 3u : 2u);
  }
}

TEST(BuildRunTest, TakesAClassNameExactlyWhenItsFilesFitAFileName) {
  for (size_t length : {kLongestClassName, kLongestClassName + 1}) {
    SCOPED_TRACE(length);
    std::string name = "L" + std::string(length - 1, 'o');
    // --list writes no class, and must still refuse the name that a real run would.
    for (const char* list : {"--list", "--verbose"}) {
      FakeFileSystem files;
      files.addSource("d.txt", name + " int a");
      BuildReport report = build(files, {"-d", "gen", list, "d.txt"});
      EXPECT_EQ(report.status, length == kLongestClassName ? 0 : 1);
      EXPECT_EQ(report.out.empty(), length != kLongestClassName);
    }
  }
  // The longest file name made from a class is its temporary one: a dot, the class and
  // .java.beangen-tmp. The added parts take 1 + 17 bytes, which leaves 237 of the 255 that common
  // file systems allow.
  EXPECT_EQ(
      kLongestClassName + std::string_view(".java.beangen-tmp").size() + 1,
      255u);
}

TEST(BuildRunTest, ReportsAFailedWriteOfItsOutput) {
  FakeFileSystem files;
  files.addSource("A.txt", "A int a");
  // Each run must print something, or there would be no failed write to see. --verbose prints only
  // the classes it writes, so it relies on --list having left A unwritten.
  const std::vector<std::vector<std::string>> kRuns = {
      {"--help"},
      {"--version"},
      {"-d", "gen", "--list", "A.txt"},
      {"-d", "gen", "--verbose", "A.txt"},
  };
  for (const std::vector<std::string>& arguments : kRuns) {
    SCOPED_TRACE(arguments[0] + " " + arguments.back());
    BuildReport report = build(files, arguments);
    ASSERT_EQ(report.status, 0);
    ASSERT_FALSE(report.out.empty());
    FailingSink full(ENOSPC);
    StringSink errors;
    EXPECT_EQ(printReport(report, full, errors), 1);
    EXPECT_EQ(errors.bytes,
              "beangen-build: error: cannot write the output: No space left "
              "on device\n");
  }
}

TEST(BuildRunTest, SweepsATemporaryFileOfItsRecordWhenNothingChanged) {
  FakeFileSystem files;
  files.addSource("A.txt", "A int a");
  ASSERT_EQ(build(files, {"-d", "gen", "A.txt"}).status, 0);
  // A temporary file is named by a dot, the file's name and .beangen-tmp, so the record's, whose
  // own name has a dot, starts with two. The second run finds A unchanged, yet both files are
  // swept.
  files.put("..beangen-build.list.beangen-tmp", "part of a record");
  files.put(".A.java.beangen-tmp", "part of a class");
  ASSERT_EQ(build(files, {"-d", "gen", "A.txt"}).status, 0);
  EXPECT_EQ(files.files(),
            (std::vector<std::string>{".beangen-build.lock",
                                      ".beangen-build.list", "A.java"}));
}

TEST(BuildRunTest, RenamedInCaseOnlyOnACaseInsensitiveFileSystem) {
  FakeFileSystem files(true);
  files.addSource("P.txt", "Person int a");
  ASSERT_EQ(build(files, {"-d", "gen", "P.txt"}).status, 0);
  files.addSource("P.txt", "PERSON int a");
  // PERSON.java finds the old Person.java, with other bytes and under a path not on the record. It
  // is still beangen-build's own, so it is removed and then the new file created; in the other
  // order the removal would take the new file.
  BuildReport report = build(files, {"-d", "gen", "P.txt"});
  EXPECT_EQ(said(report), "");
  std::vector<std::string> left = files.files();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{".beangen-build.list",
                                      ".beangen-build.lock", "PERSON.java"}));
  EXPECT_EQ(recordOf(files), std::vector<std::string>{"PERSON.java"});
}

TEST(DiagnosticsTest, EachStaysOneLineWhateverItsNamesHold) {
  Diagnostic diagnostic{"new\nline \x1b[31m.txt", Location{3, 7},
                        Diagnostic::Severity::kError,
                        "class 'A' is described twice: here and in "
                        "other\r\n.txt, caf\xc3\xa9\xc2\x85 \xc0\xaf"};
  // Line breaks and the escape byte come out as hex. The valid two-byte letter stays, but the
  // control character \xc2\x85 is escaped although it is valid UTF-8, and so is \xc0\xaf, which is
  // not.
  EXPECT_EQ(formatDiagnostic(diagnostic),
            "new\\x0aline \\x1b[31m.txt:3:7: error: class 'A' is described "
            "twice: here and in other\\x0d\\x0a.txt, caf\xc3\xa9\\xc2\\x85 "
            "\\xc0\\xaf\n");
  // With no file the program's name stands in front, and a default Location prints no line or
  // column.
  EXPECT_EQ(formatDiagnostic(
                Diagnostic{"", Location(), Diagnostic::Severity::kNote, "n"}),
            "beangen-build: note: n\n");
}

TEST(DiagnosticsTest, QuotesLongTokensCutWhereACharacterStarts) {
  EXPECT_EQ(beangen::quoted(std::string(64, 'q')), std::string(64, 'q'));
  EXPECT_EQ(beangen::quoted(std::string(65, 'q')),
            std::string(64, 'q') + "...");
  // A two-byte character across byte 64 goes whole to the cut.
  std::string token = std::string(63, 'q') + "\xc3\xa9" + "z";
  // The two-byte character takes bytes 64 and 65, so a cut after 64 would split it; the quote ends
  // after 63.
  EXPECT_EQ(beangen::quoted(token), std::string(63, 'q') + "...");
  EXPECT_EQ(locationOf("ab\ncd\n\nx", 8).line, 4u);
  EXPECT_EQ(locationOf("ab\ncd", 4).column, 2u);
}

}  // namespace
}  // namespace beangen
