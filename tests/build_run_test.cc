#include "build_run.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "build_record.h"
#include "fake_file_system.h"
#include "fake_streams.h"
#include "test_util.h"

namespace beangen {
namespace {

using Kind = FakeFileSystem::Kind;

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

// Returns the record's line of `path` for the bytes `bytes`.
std::string lineOf(const std::string& path, const std::string& bytes) {
  return hexOf(digestOf(bytes)) + " " + path + "\n";
}

// Returns the record in the state folder `folder` of the output folder
// `output`, by its path from there.
Record recordIn(const FakeFileSystem& files, const std::string& folder = "gen",
                const std::string& output = ".") {
  const FakeFileSystem::Node* node = files.at(folder + "/.beangen-build.list");
  if (node == nullptr) return Record();
  RecordReader reader(output);
  reader.write(node->bytes.data(), node->bytes.size());
  bool as_written;
  return reader.finish(&as_written).own;
}

// Returns the paths the record in `folder` lists, each once, or "none"
// alone where there is no record.
std::vector<std::string> recordOf(const FakeFileSystem& files,
                                  const std::string& folder = "gen",
                                  const std::string& output = ".") {
  if (files.at(folder + "/.beangen-build.list") == nullptr) return {"none"};
  std::vector<std::string> paths;
  Record record = recordIn(files, folder, output);
  for (const RecordEntry& entry : record.entries()) {
    paths.push_back(entry.path);
  }
  return paths;
}

// Returns the bytes of the file `path` of the output folder gen, or
// "missing".
std::string bytesAt(const FakeFileSystem& files, const std::string& path) {
  const FakeFileSystem::Node* node = files.at("gen/" + path);
  return node == nullptr ? "missing" : node->bytes;
}

const std::vector<std::string> kArguments = {"-d",    "gen",   "--package",
                                             "org.x", "A.txt", "C.txt"};

// Every test runs on a file system that tells names apart by case, and on
// one that does not, as Windows' and macOS's.
class BuildRunTest : public testing::TestWithParam<bool> {
 protected:
  FakeFileSystem files{GetParam()};
};

TEST_P(BuildRunTest, WritesEachClassAndItsRecord) {
  files.put("A.txt", "A int a");
  files.put("C.txt", "C String c TextField t");
  const std::vector<std::string> kVerbose = {
      "-d", "gen", "--package", "org.x", "--verbose", "A.txt", "C.txt"};
  BuildReport report = build(files, kVerbose);
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.out, "wrote org/x/A.java\nwrote org/x/C.java\n");
  const std::string kA = javaFile("A int a");
  const std::string kC = javaFile("C String c TextField t");
  EXPECT_EQ(bytesAt(files, "org/x/A.java"), kA);
  EXPECT_EQ(bytesAt(files, "org/x/C.java"), kC);
  EXPECT_EQ(bytesAt(files, ".beangen-build.list"),
            "# beangen-build: the classes it wrote, after the line 'folder' "
            "and the path of the output folder from here, each after the "
            "SHA-256 of its bytes; 'busy' while a run changes it\nfolder .\n" +
                lineOf("org/x/A.java", kA) + lineOf("org/x/C.java", kC));
  // A second run changes nothing.
  size_t changes = files.changes();
  report = build(files, kVerbose);
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.out, "");
  EXPECT_EQ(files.changes(), changes);
  std::vector<std::string> left = files.files("gen");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".beangen-build.list",
                                            ".beangen-build.lock",
                                            "org/x/A.java", "org/x/C.java"}));
}

TEST_P(BuildRunTest, NeverReplacesAFileItDidNotWrite) {
  files.put("A.txt", "A int a");
  files.put("C.txt", "C int c");
  files.put("gen/org/x/A.java", "// written by hand\n");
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
  files.put("gen/org/x/A.java", javaFile("A int a"));
  report = build(files, kArguments);
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(recordOf(files),
            (std::vector<std::string>{"org/x/A.java", "org/x/C.java"}));
}

TEST_P(BuildRunTest, NeverReplacesOrRemovesAClassChangedSinceItWroteIt) {
  files.put("A.txt", "A int a");
  files.put("C.txt", "C int c");
  ASSERT_EQ(build(files, kArguments).status, 0);
  const std::string kEdited = javaFile("A int a") + "// mine\n";
  files.put("gen/org/x/A.java", kEdited);
  const std::string kTail =
      ": to keep the change, move the file out of the folder; to drop it, "
      "delete the file\n";
  // A change to its description would rewrite it.
  files.put("A.txt", "A int a int b");
  BuildReport report = build(files, kArguments);
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(said(report),
            "gen/org/x/A.java: error: changed since beangen-build wrote it, so "
            "the class of A.txt does not replace it" +
                kTail);
  EXPECT_EQ(bytesAt(files, "org/x/A.java"), kEdited);
  // Its description gone, it would be removed.
  report = build(files, {"-d", "gen", "--package", "org.x", "C.txt"});
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(said(report),
            "gen/org/x/A.java: error: changed since beangen-build wrote it, so "
            "it is not removed, though no description makes it any more" +
                kTail);
  EXPECT_EQ(bytesAt(files, "org/x/A.java"), kEdited);
  EXPECT_EQ(recordOf(files),
            (std::vector<std::string>{"org/x/A.java", "org/x/C.java"}));
  // Moved away, the change is kept and the record forgets the class.
  files.move("gen/org/x/A.java", "kept/A.java");
  report = build(files, {"-d", "gen", "--package", "org.x", "C.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(recordOf(files), std::vector<std::string>{"org/x/C.java"});
}

TEST_P(BuildRunTest, FollowsNoLinkInItsFolder) {
  struct LinkCase {
    std::string link;
    std::string diagnostic;
  };
  const std::string kLink =
      "a symbolic link is in the way, and beangen-build follows none in its "
      "output folder";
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
    FakeFileSystem files(GetParam());
    files.put("A.txt", "A int a");
    files.put("outside/x/A.java", "outside");
    files.put("gen/" + c.link, "outside", Kind::kLink);
    BuildReport report =
        build(files, {"-d", "gen", "--package", "org.x", "A.txt"});
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(said(report), c.diagnostic);
    // Nothing was written through the link, and the link is still there.
    EXPECT_EQ(files.at("gen/" + c.link)->kind, Kind::kLink);
    EXPECT_EQ(files.at("outside/x/A.java")->bytes, "outside");
    EXPECT_NE(bytesAt(files, "org/x/A.java"), javaFile("A int a"));
  }
}

TEST_P(BuildRunTest, KeepsAStaleClassListedUntilItIsGone) {
  files.put("A.txt", "A int a");
  files.put("C.txt", "C int c");
  ASSERT_EQ(build(files, kArguments).status, 0);
  // The removal of C fails at each call in turn: while C stays, it stays
  // listed, and the run fails.
  size_t calls = files.calls();
  std::vector<std::string> only_a = {"-d", "gen", "--package", "org.x",
                                     "A.txt"};
  build(files, only_a);
  size_t calls_of_a_run = files.calls() - calls;
  size_t kept = 0;
  for (size_t call = 1; call <= calls_of_a_run; ++call) {
    FakeFileSystem again(GetParam());
    again.put("A.txt", "A int a");
    again.put("C.txt", "C int c");
    ASSERT_EQ(build(again, kArguments).status, 0);
    again.failCall(again.calls() + call, EACCES);
    BuildReport report = build(again, only_a);
    if (bytesAt(again, "org/x/C.java") == "missing") continue;
    ++kept;
    SCOPED_TRACE(said(report));
    EXPECT_EQ(report.status, 1);
    std::vector<std::string> record = recordOf(again);
    EXPECT_NE(std::find(record.begin(), record.end(), "org/x/C.java"),
              record.end());
  }
  EXPECT_GT(kept, 0u);
  // The complete run removed it.
  EXPECT_EQ(bytesAt(files, "org/x/C.java"), "missing");
  EXPECT_EQ(recordOf(files), std::vector<std::string>{"org/x/A.java"});
}

TEST_P(BuildRunTest, WhileADescriptionFailsNoClassIsRemoved) {
  files.put("A.txt", "A int a");
  files.put("C.txt", "C int c");
  files.put("D.txt", "D int d");
  const std::vector<std::string> kAll = {"-d",    "gen",   "--package", "org.x",
                                         "A.txt", "C.txt", "D.txt"};
  ASSERT_EQ(build(files, kAll).status, 0);
  // C's description fails and D's is gone: C's class cannot be told from a
  // stale one (its description may now name another class), so neither
  // class goes, and both stay listed.
  files.put("C.txt", "C Bool c");
  BuildReport report = build(files, kArguments);
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(said(report), "C.txt:1:3: error: invalid type 'Bool' (types: " +
                              typeList() + ")\n");
  EXPECT_EQ(bytesAt(files, "org/x/C.java"), javaFile("C int c"));
  EXPECT_EQ(bytesAt(files, "org/x/D.java"), javaFile("D int d"));
  EXPECT_EQ(recordOf(files),
            (std::vector<std::string>{"org/x/A.java", "org/x/C.java",
                                      "org/x/D.java"}));
  // Once every description makes its class, the stale one goes.
  files.put("C.txt", "C int c int e");
  report = build(files, kArguments);
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(bytesAt(files, "org/x/C.java"), javaFile("C int c int e"));
  EXPECT_EQ(bytesAt(files, "org/x/D.java"), "missing");
  EXPECT_EQ(recordOf(files),
            (std::vector<std::string>{"org/x/A.java", "org/x/C.java"}));
}

TEST_P(BuildRunTest, ARecordThatCannotBeReadChangesNothing) {
  struct RecordCase {
    std::string name;
    Kind kind;
    bool unreadable;
    uint64_t size;
    std::string why;
  };
  const RecordCase kCases[] = {
      {"Unreadable", Kind::kFile, true, 0, "Permission denied"},
      {"APipe", Kind::kSpecial, false, 0,
       "not a regular file (a pipe, device or socket)"},
      {"AFolder", Kind::kFolder, false, 0, "Is a directory"},
      {"TooLarge", Kind::kFile, false, kLongestRecord + 1, "too large"},
  };
  for (const RecordCase& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem files(GetParam());
    files.put("A.txt", "A int a");
    files.put("gen/org/x/Old.java", "old");
    files.put("gen/.beangen-build.list", "", c.kind);
    FakeFileSystem::Node* record = files.at("gen/.beangen-build.list");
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
    EXPECT_EQ(bytesAt(files, "org/x/Old.java"), "old");
  }
}

TEST_P(BuildRunTest, ReadsARecordOfManyLinesOnce) {
  files.put("A.txt", "A int a");
  ASSERT_EQ(build(files, {"-d", "gen", "A.txt"}).status, 0);
  // The same stale line many times, lines no run could have written, and
  // stale classes long gone: calls for the one stale file that is there,
  // as many as for a record of two lines.
  std::string record = bytesAt(files, ".beangen-build.list");
  files.put("gen/Old.java", "old");
  for (int i = 0; i < 10000; ++i) {
    record += lineOf("Old.java", "old");
    record += "../Evil" + std::to_string(i) + ".java\n";
    record += lineOf("p/Gone" + std::to_string(i) + ".java", "gone");
  }
  files.put("gen/.beangen-build.list", record);
  size_t calls = files.calls();
  BuildReport report = build(files, {"-d", "gen", "--verbose", "A.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.out, "removed Old.java\n");
  EXPECT_LT(files.calls() - calls, 25u);
  EXPECT_EQ(recordOf(files), std::vector<std::string>{"A.java"});
}

// Makes `files` lack what FAT and exFAT lack through FUSE: a move that
// refuses to replace (EINVAL), hard links (EPERM), and an exchange.
void lackAtomicCreate(FakeFileSystem* files) {
  files->lack(Move::kNoReplace, EINVAL);
  files->lack(Move::kExchange, EINVAL);
  files->lackLinks(EPERM);
}

// The folder before the run of every fault: its own older A, its own Old,
// which no description makes any more, and a file of another's; on a file
// system that may lack an atomic create.
FakeFileSystem folderBefore(bool ignores_case, bool fat = false) {
  FakeFileSystem files(ignores_case);
  if (fat) lackAtomicCreate(&files);
  files.put("A.txt", "A int a");
  files.put("C.txt", "C String c");
  files.put("gen/.beangen-build.list", lineOf("org/x/A.java", "older A") +
                                           lineOf("org/x/Old.java", "old"));
  files.put("gen/org/x/A.java", "older A");
  files.put("gen/org/x/Old.java", "old");
  files.put("gen/org/x/F.java", "another's");
  return files;
}

// Checks what a run that failed or stopped left: every file is as it was or
// as it is to be, never part of one, and the record lists every file of
// beangen-build's that is there, with its bytes, and no other.
void expectOldOrNew(const FakeFileSystem& files) {
  EXPECT_EQ(bytesAt(files, "org/x/F.java"), "another's");
  const std::string kA = bytesAt(files, "org/x/A.java");
  const std::string kC = bytesAt(files, "org/x/C.java");
  const std::string kOld = bytesAt(files, "org/x/Old.java");
  EXPECT_TRUE(kA == "older A" || kA == javaFile("A int a") || kA == "missing")
      << kA;
  ASSERT_NE(files.at("gen/.beangen-build.list"), nullptr);
  Record record = recordIn(files);
  // Where the file system has no atomic create, an empty file takes a new
  // class's name first: the record says the class is busy.
  const RecordEntry* c = record.find("org/x/C.java");
  EXPECT_TRUE(kC == javaFile("C String c") || kC == "missing" ||
              (kC.empty() && c != nullptr && c->busy))
      << kC;
  EXPECT_TRUE(kOld == "old" || kOld == "missing") << kOld;
  EXPECT_EQ(record.find("org/x/F.java"), nullptr);
  for (const char* path : {"org/x/A.java", "org/x/C.java", "org/x/Old.java"}) {
    std::string bytes = bytesAt(files, path);
    if (bytes == "missing") continue;
    const RecordEntry* entry = record.find(path);
    ASSERT_NE(entry, nullptr) << path << " is there and not listed";
    EXPECT_TRUE(entry->wrote(digestOf(bytes)))
        << path << " is listed with other bytes";
  }
}

// Returns the number of the call of `files`'s next run with `arguments`
// (counting from 1 at its first) that the log shows as `line`, or 0.
size_t callOf(const FakeFileSystem& files,
              const std::vector<std::string>& arguments,
              const std::string& line) {
  FakeFileSystem probe = files;
  size_t before = probe.log().size();
  build(probe, arguments);
  for (size_t i = before; i < probe.log().size(); ++i) {
    if (probe.log()[i] == line) return i - before + 1;
  }
  return 0;
}

// Checks that the next complete run on `files` makes exactly the classes of
// folderBefore()'s descriptions, `final_files`, without a word.
void expectTheNextRunMendsAll(const FakeFileSystem& files,
                              std::vector<std::string> final_files) {
  FakeFileSystem after = files;
  after.failCall(0, 0);
  after.stopAfter(SIZE_MAX);
  BuildReport next = build(after, kArguments);
  EXPECT_EQ(said(next), "");
  std::vector<std::string> left = after.files("gen");
  std::sort(left.begin(), left.end());
  std::sort(final_files.begin(), final_files.end());
  EXPECT_EQ(left, final_files);
  EXPECT_EQ(bytesAt(after, "org/x/A.java"), javaFile("A int a"));
  EXPECT_EQ(bytesAt(after, "org/x/C.java"), javaFile("C String c"));
  EXPECT_EQ(bytesAt(after, "org/x/F.java"), "another's");
  EXPECT_EQ(recordOf(after),
            (std::vector<std::string>{"org/x/A.java", "org/x/C.java"}));
}

TEST_P(BuildRunTest, AFaultAtAnyCallLeavesTheOldStateOrTheNewWithATrueRecord) {
  for (bool fat : {false, true}) {
    SCOPED_TRACE(fat ? "without an atomic create" : "with one");
    FakeFileSystem clean = folderBefore(GetParam(), fat);
    ASSERT_EQ(build(clean, kArguments).status, 0);
    const size_t kCalls = clean.calls();
    std::vector<std::string> final_files = clean.files("gen");
    std::sort(final_files.begin(), final_files.end());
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
                     std::to_string(call) + ", " + clean.log()[call - 1]);
        FakeFileSystem files = folderBefore(GetParam(), fat);
        if (fault.error == 0) {
          files.stopAfter(call - 1);
        } else {
          files.failCall(call, fault.error);
        }
        BuildReport report = build(files, kArguments);
        if (files.at("gen/.beangen-build.list") != nullptr) {
          expectOldOrNew(files);
        }
        if (report.status == 0) {
          std::vector<std::string> left = files.files("gen");
          std::sort(left.begin(), left.end());
          EXPECT_EQ(left, final_files);
        }
        // Whatever it left, the next complete run makes exactly the
        // classes.
        expectTheNextRunMendsAll(files, final_files);
      }
    }
  }
}

TEST_P(BuildRunTest, AMachineThatStopsAtAnyCallLeavesWhatTheNextRunMends) {
  // The machine stops, its power lost, after any call of a run, or after
  // the run: of what was not made to last, files lose their bytes and
  // folders their entries, or keep the entries and lose the bytes. No
  // half-written class is ever taken for an edit, and no change of the
  // run for another's file.
  for (bool fat : {false, true}) {
    FakeFileSystem clean = folderBefore(GetParam(), fat);
    ASSERT_EQ(build(clean, kArguments).status, 0);
    const size_t kCalls = clean.calls();
    std::vector<std::string> final_files = clean.files("gen");
    for (bool keep_names : {false, true}) {
      for (size_t call = 0; call <= kCalls; ++call) {
        SCOPED_TRACE(std::string(fat ? "without" : "with") +
                     " an atomic create, " +
                     (keep_names ? "entries kept" : "entries lost") +
                     ", stopped after call " + std::to_string(call) +
                     (call > 0 ? ", " + clean.log()[call - 1] : ""));
        FakeFileSystem files = folderBefore(GetParam(), fat);
        files.stopAfter(call);
        BuildReport report = build(files, kArguments);
        files.crash(keep_names);
        if (call == kCalls) {
          // Done before the machine stopped: all of it lasts.
          EXPECT_EQ(report.status, 0);
          EXPECT_EQ(files.files("gen").size(), final_files.size());
          EXPECT_EQ(bytesAt(files, "org/x/C.java"), javaFile("C String c"));
        }
        expectTheNextRunMendsAll(files, final_files);
      }
    }
  }
}

TEST_P(BuildRunTest, EditsSavedDuringARunAreNeverLost) {
  // An editor saves the class A, which the run replaces, and the stale class
  // Old, which it removes, by an atomic rename after any call of the run.
  // Each edit stays where it was saved, and the run says so; where the file
  // system cannot exchange two files, an edit saved between the last look
  // at a class and its replacement is lost: after that one call only.
  const std::vector<std::string> kRun = {"-d", "gen", "--package", "org.x",
                                         "A.txt"};
  for (bool exchanges : {true, false}) {
    SCOPED_TRACE(exchanges ? "exchanging" : "without an exchange");
    FakeFileSystem before(GetParam());
    before.put("A.txt", "A int a");
    before.put("Old.txt", "Old int o");
    ASSERT_EQ(
        build(before, {"-d", "gen", "--package", "org.x", "A.txt", "Old.txt"})
            .status,
        0);
    before.put("A.txt", "A int a int b");
    if (!exchanges) before.lack(Move::kExchange, EINVAL);
    FakeFileSystem probe = before;
    size_t first = probe.calls();
    build(probe, kRun);
    const size_t kCalls = probe.calls() - first;
    for (const char* edited : {"org/x/A.java", "org/x/Old.java"}) {
      size_t lost = 0;
      for (size_t call = 0; call < kCalls; ++call) {
        SCOPED_TRACE(std::string(edited) + " saved after call " +
                     std::to_string(call) +
                     (call > 0 ? ", " + probe.log()[first + call - 1] : ""));
        FakeFileSystem files = before;
        files.afterCall(files.calls() + call, [&files, edited] {
          files.put(std::string("gen/") + edited, "EDIT");
        });
        BuildReport report = build(files, kRun);
        if (bytesAt(files, edited) == "EDIT") {
          EXPECT_TRUE(report.status == 0 ||
                      said(report).find(edited) != std::string::npos)
              << said(report);
          continue;
        }
        ++lost;
        EXPECT_FALSE(exchanges) << "lost: " << bytesAt(files, edited);
      }
      EXPECT_LE(lost, 1u);
    }
  }
}

TEST_P(BuildRunTest, WritesEveryClassWhereNoMoveRefusesToReplace) {
  // FAT and exFAT through FUSE: renameat2(RENAME_NOREPLACE) fails with
  // EINVAL, linkat() with EPERM. The classes are written all the same, and
  // a file of another's that appears in a class's place is still refused.
  lackAtomicCreate(&files);
  files.put("A.txt", "A int a");
  files.put("C.txt", "C int c");
  BuildReport report = build(files, kArguments);
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(bytesAt(files, "org/x/A.java"), javaFile("A int a"));
  EXPECT_EQ(bytesAt(files, "org/x/C.java"), javaFile("C int c"));
  files.put("A.txt", "A int a int b");
  files.put("B.txt", "B int b");
  const std::vector<std::string> kMore = {"-d",    "gen",   "--package",
                                          "org.x", "A.txt", "B.txt"};
  size_t created = callOf(files, kMore, "create org/x/B.java");
  ASSERT_GT(created, 0u);
  files.afterCall(files.calls() + created - 1,
                  [this] { files.put("gen/org/x/B.java", "someone's"); });
  report = build(files, kMore);
  EXPECT_EQ(said(report),
            "gen/org/x/B.java: error: another file appeared there, so the "
            "class is not written: move the file away, or give beangen-build "
            "an output folder of its own\n");
  EXPECT_EQ(bytesAt(files, "org/x/B.java"), "someone's");
  EXPECT_EQ(bytesAt(files, "org/x/A.java"), javaFile("A int a int b"));
  EXPECT_EQ(bytesAt(files, "org/x/C.java"), "missing");
}

TEST_P(BuildRunTest, RunsStoppedBeforeTheClassIsWrittenPileUpNoDigests) {
  files.put("A.txt", "A int a");
  ASSERT_EQ(build(files, {"-d", "gen", "A.txt"}).status, 0);
  for (int run = 0; run < 30; ++run) {
    files.put("A.txt", "A int a int b" + std::to_string(run));
    size_t listed = callOf(files, {"-d", "gen", "A.txt"},
                           "rename ..beangen-build.list.beangen-tmp "
                           ".beangen-build.list");
    ASSERT_GT(listed, 0u);
    files.stopAfter(files.calls() + listed);
    build(files, {"-d", "gen", "A.txt"});
    files.stopAfter(SIZE_MAX);
    Record record = recordIn(files);
    const RecordEntry* entry = record.find("A.java");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->busy);
    EXPECT_EQ(entry->digests.size(), 2u) << "after run " << run;
  }
  ASSERT_EQ(build(files, {"-d", "gen", "A.txt"}).status, 0);
  Record record = recordIn(files);
  const RecordEntry* entry = record.find("A.java");
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->busy);
  EXPECT_EQ(entry->digests,
            std::vector<Digest>{digestOf(runOn("A int a int b29").out)});
}

TEST_P(BuildRunTest, AnotherFoldersRecordIsNeverObeyed) {
  // Two output folders share one state folder: each keeps its own classes,
  // and a hand-written file of one that has the bytes of the other's class
  // is never taken for beangen-build's.
  auto bytes = [&](const std::string& path) {
    const FakeFileSystem::Node* node = files.at(path);
    return node == nullptr ? std::string("missing") : node->bytes;
  };
  files.put("a/Foo.txt", "Foo int f");
  files.put("a/Bar.txt", "Bar int b");
  files.put("b/Foo.txt", "Foo String f");
  ASSERT_EQ(build(files, {"-d", "oA", "--state-dir", "state", "a/Foo.txt",
                          "a/Bar.txt"})
                .status,
            0);
  const std::string kFoo = runOn("Foo int f").out;
  files.put("oB/Foo.java", kFoo);  // copied by hand from oA
  files.put("oB/Bar.java", runOn("Bar int b").out);
  BuildReport report = build(
      files, {"-d", "oB", "--state-dir", "state", "--verbose", "b/Foo.txt"});
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(said(report),
            "oB/Foo.java: error: not written by beangen-build, so the class of "
            "b/Foo.txt does not replace it: move the file away, or give "
            "beangen-build an output folder of its own\n"
            "state/.beangen-build.list: note: the record lists the classes of "
            "the output folder ../oA from here, and none of this one's: give "
            "each output folder a state folder of its own, or the same path "
            "from it\n");
  EXPECT_EQ(report.out, "");
  EXPECT_EQ(bytes("oB/Foo.java"), kFoo);
  EXPECT_EQ(bytes("oB/Bar.java"), runOn("Bar int b").out);
  // oA's classes are still its own: nothing to do, nothing to say.
  size_t changes = files.changes();
  report = build(
      files, {"-d", "oA", "--state-dir", "state", "a/Foo.txt", "a/Bar.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(files.changes(), changes);
  EXPECT_EQ(recordOf(files, "state", "../oA"),
            (std::vector<std::string>{"Bar.java", "Foo.java"}));
  // Moved whole, the project's record is its own still; a state folder
  // copied for another output folder is not.
  files.put("p", "", Kind::kFolder);
  files.move("oA", "p/oA");
  files.move("state", "p/state");
  files.move("a", "p/a");
  report = build(files, {"-d", "p/oA", "--state-dir", "p/state", "--verbose",
                         "p/a/Foo.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.out, "removed Bar.java\n");
  files.put("copy/.beangen-build.list", bytes("p/state/.beangen-build.list"));
  files.put("p/oC/Foo.java", kFoo);
  report = build(
      files, {"-d", "p/oC", "--state-dir", "copy", "--verbose", "p/a/Bar.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.out, "wrote Bar.java\n");
  EXPECT_EQ(bytes("p/oC/Foo.java"), kFoo);
}

TEST_P(BuildRunTest, ALineOfAPathAloneCountsOnlyInARecordBefore13) {
  files.put("A.txt", "A int a");
  files.put("Hand.txt", "Hand int h");
  ASSERT_EQ(build(files, {"-d", "gen", "A.txt"}).status, 0);
  files.put("gen/Hand.java", "// mine");
  std::string record = bytesAt(files, ".beangen-build.list") + "Hand.java\n";
  files.put("gen/.beangen-build.list", record);
  // Neither removed as stale, nor replaced.
  BuildReport report = build(files, {"-d", "gen", "--verbose", "A.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.out, "");
  EXPECT_EQ(bytesAt(files, "Hand.java"), "// mine");
  files.put("gen/.beangen-build.list", record);
  report = build(files, {"-d", "gen", "A.txt", "Hand.txt"});
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(bytesAt(files, "Hand.java"), "// mine");
  // In a record of 1.2, it takes any bytes, once.
  files.put("gen/.beangen-build.list",
            "# beangen-build: the classes it wrote in this folder\n"
            "A.java\nHand.java\n");
  report = build(files, {"-d", "gen", "--verbose", "A.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.out, "removed Hand.java\n");
}

TEST_P(BuildRunTest, ReleasesTheLockWhenARunEnds) {
  // A second run in one process waits on no lock of the first's.
  files.put("A.txt", "A int a");
  for (int run = 0; run < 3; ++run) {
    BuildReport report = build(files, {"-d", "gen", "A.txt"});
    EXPECT_EQ(said(report), "");
    EXPECT_FALSE(files.locked());
  }
  EXPECT_EQ(files.locks(), 3u);
}

TEST_P(BuildRunTest, AClassThatHidesATypeOfAnothersIsRefused) {
  struct HideCase {
    std::string hiding;  // its description
    std::string user;
    std::string diagnostics;
  };
  const HideCase kCases[] = {
      {"StringItem int n", "Person StringItem s",
       "StringItem.txt:1:1: error: class 'StringItem' would hide the type "
       "StringItem that the fields of class 'Person' in Person.txt use, in "
       "the same package\n"
       "Person.txt:1:19: note: a field of class 'Person' that uses the type "
       "StringItem\n"},
      {"String int n", "Person int a\nTextField t",
       "String.txt:1:1: error: class 'String' would hide the type String "
       "that the fields of class 'Person' in Person.txt use, in the same "
       "package\n"
       "Person.txt:2:11: note: a field of class 'Person' that uses the type "
       "String\n"},
      {"TextField int n", "Person TextField t int u",
       "TextField.txt:1:1: error: class 'TextField' would hide the type "
       "TextField that the fields of class 'Person' in Person.txt use, in "
       "the same package\n"
       "Person.txt:1:18: note: a field of class 'Person' that uses the type "
       "TextField\n"},
  };
  for (const HideCase& c : kCases) {
    SCOPED_TRACE(c.hiding);
    FakeFileSystem files(GetParam());
    std::string name = c.hiding.substr(0, c.hiding.find(' '));
    files.put(name + ".txt", c.hiding);
    files.put("Person.txt", c.user);
    BuildReport report = build(files, {"-d", "gen", "--package", "org.x",
                                       name + ".txt", "Person.txt"});
    EXPECT_EQ(said(report), c.diagnostics);
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(bytesAt(files, "org/x/" + name + ".java"), "missing");
    EXPECT_EQ(bytesAt(files, "org/x/Person.java"), javaFile(c.user));
  }
}

TEST_P(BuildRunTest, WritesThroughTheFoldersItSurveyedWhateverIsSwappedIn) {
  // Between any two calls, the package folder is moved aside and a new one
  // put in its place, with a file of someone else's where the class goes.
  files.put("A.txt", "A int a");
  ASSERT_EQ(build(files, {"-d", "gen", "--package", "org.x", "A.txt"}).status,
            0);
  files.put("A.txt", "A int a int b");
  const size_t kCalls = [&] {
    FakeFileSystem probe = files;
    size_t before = probe.calls();
    build(probe, {"-d", "gen", "--package", "org.x", "A.txt"});
    return probe.calls() - before;
  }();
  for (size_t call = 1; call < kCalls; ++call) {
    SCOPED_TRACE(call);
    FakeFileSystem swapped = files;
    swapped.afterCall(swapped.calls() + call, [&swapped] {
      swapped.move("gen/org/x", "gen/org/x.old");
      swapped.put("gen/org/x/A.java", "PRECIOUS");
    });
    build(swapped, {"-d", "gen", "--package", "org.x", "A.txt"});
    EXPECT_EQ(bytesAt(swapped, "org/x/A.java"), "PRECIOUS");
  }
}

TEST_P(BuildRunTest, NeverReplacesAFileThatAppearsWhereItMakesAClass) {
  // After any call of a run that makes A's class anew, someone else's file
  // appears where the class goes, if nothing is there yet: it is never
  // replaced, and a run that found the place empty says so.
  files.put("A.txt", "A int a");
  files.put("C.txt", "C int c");
  ASSERT_EQ(build(files, {"-d", "gen", "--package", "org.x", "C.txt"}).status,
            0);
  const size_t kCalls = [&] {
    FakeFileSystem probe = files;
    size_t before = probe.calls();
    build(probe, kArguments);
    return probe.calls() - before;
  }();
  size_t appeared = 0;
  for (size_t call = 1; call < kCalls; ++call) {
    SCOPED_TRACE(call);
    FakeFileSystem raced = files;
    bool put = false;
    raced.afterCall(raced.calls() + call, [&raced, &put] {
      if (raced.at("gen/org/x/A.java") != nullptr) return;
      raced.put("gen/org/x/A.java", "PRECIOUS");
      put = true;
    });
    BuildReport report = build(raced, kArguments);
    if (!put) continue;
    EXPECT_EQ(bytesAt(raced, "org/x/A.java"), "PRECIOUS");
    EXPECT_EQ(report.status, 1);
    if (said(report).find("another file appeared there") != std::string::npos) {
      ++appeared;
      EXPECT_EQ(said(report),
                "gen/org/x/A.java: error: another file appeared there, so the "
                "class is not written: move the file away, or give "
                "beangen-build an output folder of its own\n");
    }
    std::vector<std::string> record = recordOf(raced);
    EXPECT_EQ(std::find(record.begin(), record.end(), "org/x/A.java"),
              record.end());
  }
  // Between the survey and the class's taking its place.
  EXPECT_GT(appeared, 0u);
}

TEST_P(BuildRunTest, ReadsEveryDescriptionBeforeItTakesTheLock) {
  files.put("A.txt", "A int a");
  files.put("C.txt", "C int c");
  // Every call after the sources are read fails: the lock was not taken.
  files.stopAfter(2);
  build(files, kArguments);
  EXPECT_FALSE(files.locked());
}

TEST_P(BuildRunTest, ReadsOnlyRegularFilesAndEachFileOnce) {
  files.put("A.txt", "A int a");
  files.addAlias("./A.txt", "A.txt");
  files.put("pipe.txt", "", Kind::kSpecial);
  files.put("folder.txt", "", Kind::kFolder);
  files.put("src/B.txt", "B int b");
  files.put("src/.#B.txt", "B int lock");
  files.put("src/._B.txt", "\x00\x05\x16\x07");
  files.put("src/.hidden/H.txt", "H int h");
  files.put("src/CVS/V.txt", "V int v");
  files.put("src/notes.md", "not a description");
  files.put("src/pipe.txt", "", Kind::kSpecial);
  BuildReport report =
      build(files, {"-d", "gen", "--verbose", "--source-dir", "src/", "A.txt",
                    "./A.txt", "pipe.txt", "folder.txt"});
  EXPECT_EQ(said(report),
            "pipe.txt: error: cannot read: not a regular file (a pipe, device "
            "or socket)\n"
            "folder.txt: error: cannot read: Is a directory\n"
            "src/pipe.txt: error: cannot read: not a regular file (a pipe, "
            "device or socket)\n");
  EXPECT_EQ(report.out, "wrote A.java\nwrote B.java\n");
}

TEST_P(BuildRunTest, FollowsLinksAmongTheDescriptionsEachFolderOnce) {
  files.put("shared/S.txt", "S int s");
  files.put("other/O.txt", "O int o");
  files.put("src/A.txt", "A int a");
  files.put("src/linked", "shared", Kind::kLink);
  files.put("src/L.txt", "other/O.txt", Kind::kLink);
  files.put("src/dangling.txt", "nowhere/D.txt", Kind::kLink);
  files.put("src/loop", "src", Kind::kLink);
  BuildReport report =
      build(files, {"-d", "gen", "--verbose", "--source-dir", "src"});
  EXPECT_EQ(said(report),
            "src/dangling.txt: error: cannot read: No such file or "
            "directory\n");
  EXPECT_EQ(report.out, "wrote A.java\nwrote O.java\nwrote S.java\n");
}

TEST_P(BuildRunTest, ADescriptionLargerThanTheBoundIsRefused) {
  files.put("Big.txt", "Big int a");
  files.at("Big.txt")->more = kLongestDescription;
  BuildReport report = build(files, {"-d", "gen", "Big.txt"});
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(said(report),
            "Big.txt: error: larger than 64 MiB, the most a description may "
            "hold\n");
}

TEST_P(BuildRunTest, ARunThatNamesNoDescriptionIsAUsageError) {
  files.put("A.txt", "A int a");
  ASSERT_EQ(build(files, {"-d", "gen", "A.txt"}).status, 0);
  BuildReport report = build(files, {"-d", "gen", "--verbose"});
  EXPECT_EQ(report.status, 2);
  EXPECT_EQ(said(report),
            "beangen-build: error: no description: name description files, "
            "or a folder of them with --source-dir\n"
            "beangen-build: note: try 'beangen-build --help'\n");
  EXPECT_EQ(bytesAt(files, "A.java"), runOn("A int a").out);
  // A source folder with no description in it is a project without any:
  // the classes go.
  files.put("empty", "", Kind::kFolder);
  report = build(files, {"-d", "gen", "--verbose", "--source-dir", "empty"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.out, "removed A.java\n");
}

TEST_P(BuildRunTest, TakesItsArgumentsFromArgumentFiles) {
  // Ten thousand descriptions, more than a Windows command line holds, in a
  // file as the plugins write it: one argument a line, each quoted.
  std::string listed = "\"-d\"\n\"gen\"\n\"--verbose\"\n\"--\"\n";
  for (int i = 0; i < 10000; ++i) {
    std::string name = "C" + std::to_string(i);
    files.put("my beans/" + name + ".txt", name + " int a");
    listed += "\"my beans/" + name + ".txt\"\n";
  }
  files.put("args", listed);
  BuildReport report = build(files, {"@args"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(recordOf(files).size(), 10000u);
  EXPECT_EQ(bytesAt(files, "C9999.java"), runOn("C9999 int a").out);
  // A file that cannot be read is a usage error, and changes nothing.
  size_t changes = files.changes();
  report = build(files, {"-d", "gen", "@missing"});
  EXPECT_EQ(report.status, 2);
  EXPECT_EQ(said(report),
            "missing: error: cannot read the argument file: No such file or "
            "directory\n");
  EXPECT_EQ(files.changes(), changes);
  // Said in the form that the command line asks for, whose arguments are
  // read in their turn, as an argument file's are.
  EXPECT_EQ(build(files, {"--diagnostics=json", "@missing"}).form,
            DiagnosticForm::kJson);
  EXPECT_EQ(build(files, {"@missing"}).form, DiagnosticForm::kHuman);
  files.put("json", "--diagnostics=json\n");
  EXPECT_EQ(build(files, {"@json", "-d", "gen", "A.txt"}).form,
            DiagnosticForm::kJson);
}

TEST_P(BuildRunTest, KeepsItsRecordAndLockInAStateFolderOfItsOwn) {
  files.put("A.txt", "A int a");
  // An earlier version's record in the output folder is taken over.
  files.put("gen/Old.java", "old");
  files.put("gen/.beangen-build.list",
            "# beangen-build: the classes it wrote in this folder\nOld.java\n");
  files.put("gen/.beangen-build.lock", "");
  BuildReport report =
      build(files, {"-d", "gen", "--state-dir", "state", "--verbose", "A.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.out, "removed Old.java\nwrote A.java\n");
  EXPECT_EQ(files.files("gen"), std::vector<std::string>{"A.java"});
  EXPECT_EQ(
      files.files("state"),
      (std::vector<std::string>{".beangen-build.lock", ".beangen-build.list"}));
  EXPECT_EQ(recordOf(files, "state", "../gen"),
            std::vector<std::string>{"A.java"});
  // A hand-written file that looks like the record is not taken for it.
  files.put("gen/.beangen-build.list", "A.java\n");
  files.put("gen/A.java", "mine");
  report = build(files, {"-d", "gen", "--state-dir", "state", "A.txt"});
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(bytesAt(files, "A.java"), "mine");
}

TEST_P(BuildRunTest, ObeysNoRecordThatAnotherUserCouldChange) {
  // The user's hand-edited class, and a record naming it, in a state folder
  // whose parent is another user's: they could have put the record there.
  files.put("A.txt", "A int a");
  files.put("gen/Foo.java", "edited by hand");
  files.put("theirs/state/.beangen-build.list",
            "# beangen-build\n" + lineOf("Foo.java", "edited by hand"));
  files.own("theirs", 1001, 0755, 1001);
  const std::vector<std::string> kRun = {
      "-d", "gen", "--state-dir", "theirs/state", "--verbose", "A.txt"};
  const std::string kTail =
      ", so beangen-build takes none and changes nothing: ";
  const std::string kAdvice =
      "; give --state-dir a folder that no other user can change, nor any "
      "folder above it\n";
  BuildReport report = build(files, kRun);
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(report.out, "");
  EXPECT_EQ(said(report),
            "theirs/state: error: another user could change the record "
            "there" +
                kTail + "/theirs belongs to the user of id 1001" + kAdvice);
  EXPECT_EQ(files.files("gen"), std::vector<std::string>{"Foo.java"});
  EXPECT_EQ(bytesAt(files, "Foo.java"), "edited by hand");
  EXPECT_FALSE(files.locked());

  // Each way another user could change it: the record theirs, the state
  // folder or a folder above it writable by others or by a group of
  // others; and where the state folder is the output folder.
  struct Setting {
    std::string path;
    uint64_t owner;
    uint32_t mode;
    uint64_t group;
    std::string says;
  };
  const std::vector<Setting> kSettings = {
      {"state/.beangen-build.list", 1001, 0644, 1001,
       "/state/.beangen-build.list belongs to the user of id 1001"},
      {"state/.beangen-build.list", FakeFileSystem::kUser, 0666,
       FakeFileSystem::kUser,
       "/state/.beangen-build.list may be written by every user"},
      {"state", FakeFileSystem::kUser, 0777, FakeFileSystem::kUser,
       "/state may be written by every user"},
      {"state", FakeFileSystem::kUser, 0775, 100,
       "/state may be written by the group of id 100"},
      {"state", 0, 0775, 1001, "/state may be written by the group of id 1001"},
  };
  for (const Setting& setting : kSettings) {
    SCOPED_TRACE(setting.says);
    FakeFileSystem other(GetParam());
    other.put("A.txt", "A int a");
    other.put("gen/Foo.java", "edited by hand");
    other.put("state/.beangen-build.list",
              "# beangen-build\n" + lineOf("Foo.java", "edited by hand"));
    other.own(setting.path, setting.owner, setting.mode, setting.group);
    report = build(other, {"-d", "gen", "--state-dir", "state", "A.txt"});
    EXPECT_EQ(said(report),
              "state: error: another user could change the "
              "record there" +
                  kTail + setting.says + kAdvice);
    EXPECT_EQ(other.files("gen"), std::vector<std::string>{"Foo.java"});
  }
  FakeFileSystem open(GetParam());
  open.put("A.txt", "A int a");
  open.put("gen/Foo.java", "edited by hand");
  open.own("gen", FakeFileSystem::kUser, 0777);
  report = build(open, {"-d", "gen", "A.txt"});
  EXPECT_EQ(said(report),
            "gen: error: another user could change the record there" + kTail +
                "/gen may be written by every user" + kAdvice);
  EXPECT_EQ(open.files("gen"), std::vector<std::string>{"Foo.java"});
  // Above the tree too: the root's own folders.
  FakeFileSystem above(GetParam());
  above.put("A.txt", "A int a");
  above.above()[0].mode = 0777;
  report = build(above, {"-d", "gen", "A.txt"});
  EXPECT_EQ(said(report),
            "gen: error: another user could change the record there" + kTail +
                "/ may be written by every user" + kAdvice);
  EXPECT_EQ(above.files("gen"), std::vector<std::string>{});
}

TEST_P(BuildRunTest, TakesARecordFromAFolderOfTheUsersOwn) {
  // Root's sticky /tmp above; the user's own group may write (umask 002);
  // root owns a folder on the way, and the earlier record.
  ChainEntry tmp;
  tmp.path = "/tmp";
  tmp.mode = 01777;
  files.above().push_back(tmp);
  files.put("A.txt", "A int a");
  files.put("gen/Old.java", "old");
  files.put("gen/.beangen-build.list",
            "# beangen-build: the classes it wrote in this folder\nOld.java\n");
  files.own("gen", FakeFileSystem::kUser, 02775);
  files.own("gen/.beangen-build.list", 0, 0644, 0);
  files.put("state", "", Kind::kFolder);
  files.own("state", 0, 0755, 0);
  BuildReport report = build(
      files, {"-d", "gen", "--state-dir", "state/x", "--verbose", "A.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.out, "removed Old.java\nwrote A.java\n");
  // An output folder that others could change holds no record to obey
  // when the state folder is elsewhere: its classes are written.
  files.own("gen", FakeFileSystem::kUser, 0777);
  files.put("B.txt", "B int b");
  report = build(files, {"-d", "gen", "--state-dir", "state/x", "--verbose",
                         "A.txt", "B.txt"});
  EXPECT_EQ(said(report), "");
  EXPECT_EQ(report.out, "wrote B.java\n");
  // Unless it holds an earlier version's record, which would be taken.
  FakeFileSystem earlier(GetParam());
  earlier.put("A.txt", "A int a");
  earlier.put("gen/Old.java", "old");
  earlier.put("gen/.beangen-build.list",
              "# beangen-build: the classes it wrote in this folder\n"
              "Old.java\n");
  earlier.own("gen/.beangen-build.list", 1001, 0644, 1001);
  report = build(earlier, {"-d", "gen", "--state-dir", "state", "A.txt"});
  EXPECT_EQ(said(report),
            "gen: error: another user could change the record there, so "
            "beangen-build takes none and changes nothing: "
            "/gen/.beangen-build.list belongs to the user of id 1001; give "
            "--state-dir a folder that no other user can change, nor any "
            "folder above it\n");
  EXPECT_EQ(earlier.files("gen"),
            (std::vector<std::string>{"Old.java", ".beangen-build.list"}));
}

TEST_P(BuildRunTest, TemporaryNamesOfAnothersAreLeftAlone) {
  files.put("A.txt", "A int a");
  files.put("B.txt", "B int b");
  files.put("gen/.A.java.beangen-tmp", "someone's");
  files.put("gen/.B.java.beangen-tmp", "", Kind::kFolder);
  BuildReport report = build(files, {"-d", "gen", "A.txt", "B.txt"});
  EXPECT_EQ(report.status, 1);
  const std::string kTail =
      ": error: another file has the name of beangen-build's temporary file, "
      "so the class beside it is not written: move it away\n";
  EXPECT_EQ(said(report), "gen/.A.java.beangen-tmp" + kTail +
                              "gen/.B.java.beangen-tmp" + kTail);
  EXPECT_EQ(bytesAt(files, ".A.java.beangen-tmp"), "someone's");
  EXPECT_EQ(recordOf(files), std::vector<std::string>{});
}

TEST_P(BuildRunTest, SweepsOnlyTheTemporaryFilesOfAStoppedRun) {
  files.put("A.txt", "A int a");
  files.put("B.txt", "B int b");
  files.put("C.txt", "C int c");
  const std::vector<std::string> kRun = {"-d", "gen", "A.txt", "B.txt",
                                         "C.txt"};
  ASSERT_EQ(build(files, kRun).status, 0);
  // A run that changes A stops once A's temporary file is written; another
  // stopped as it began the record's next text.
  files.put("A.txt", "A int a int b");
  size_t written = callOf(files, kRun, "create .A.java.beangen-tmp");
  ASSERT_GT(written, 0u);
  files.stopAfter(files.calls() + written);
  build(files, kRun);
  files.stopAfter(SIZE_MAX);
  ASSERT_NE(files.at("gen/.A.java.beangen-tmp"), nullptr);
  files.put("gen/..beangen-build.list.beangen-tmp", "# beangen-build: the c");
  // Beside B, which no run was writing, a file of the user's; beside C, a
  // copy of the class C as beangen-build wrote it, what a removal leaves
  // where the machine stopped before the folder was made to last.
  files.put("gen/.B.java.beangen-tmp", "mine");
  files.put("gen/.C.java.beangen-tmp", runOn("C int c").out);
  files.put("A.txt", "A int a");
  BuildReport report = build(files, kRun);
  EXPECT_EQ(said(report), "");
  std::vector<std::string> left = files.files("gen");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{
                      ".B.java.beangen-tmp", ".beangen-build.list",
                      ".beangen-build.lock", "A.java", "B.java", "C.java"}));
  EXPECT_EQ(bytesAt(files, ".B.java.beangen-tmp"), "mine");
  // Nor is it taken when B changes: B is not written.
  files.put("B.txt", "B int b int c");
  report = build(files, kRun);
  EXPECT_EQ(said(report),
            "gen/.B.java.beangen-tmp: error: another file has the name of "
            "beangen-build's temporary file, so the class beside it is not "
            "written: move it away\n");
  EXPECT_EQ(bytesAt(files, ".B.java.beangen-tmp"), "mine");
  EXPECT_EQ(bytesAt(files, "B.java"), runOn("B int b").out);
}

TEST_P(BuildRunTest, AnotherFileAtTheRecordsTemporaryNameGetsAdvice) {
  struct Taken {
    const char* name;
    std::string bytes;
    Kind kind;
  };
  const Taken kTaken[] = {{"AFolder", "", Kind::kFolder},
                          {"ALink", "elsewhere", Kind::kLink},
                          {"AFileOfAnothers", "my notes", Kind::kFile}};
  for (const Taken& taken : kTaken) {
    SCOPED_TRACE(taken.name);
    FakeFileSystem files(GetParam());
    files.put("A.txt", "A int a");
    files.put("gen/..beangen-build.list.beangen-tmp", taken.bytes, taken.kind);
    BuildReport report = build(files, {"-d", "gen", "A.txt"});
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(said(report),
              "gen/..beangen-build.list.beangen-tmp: error: another file has "
              "the name of the temporary file of beangen-build's record, so "
              "the record cannot be written: move it away\n");
    const FakeFileSystem::Node* node =
        files.at("gen/..beangen-build.list.beangen-tmp");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, taken.kind);
    EXPECT_EQ(node->bytes, taken.bytes);
    EXPECT_EQ(bytesAt(files, "A.java"), "missing");
  }
}

TEST_P(BuildRunTest, RefusesSettingsThatNameNoFolderOrJava) {
  files.put("A.txt", "A int a");
  const std::string kLong(256, 'p');
  BuildReport report =
      build(files, {"-d", "gen", "--package", "org." + kLong, "A.txt"});
  EXPECT_EQ(report.status, 2);
  EXPECT_EQ(said(report), "beangen-build: error: package 'org." +
                              kLong.substr(0, 60) +
                              "...' is too long: a part of at most 255 bytes "
                              "names a folder\n");
  EXPECT_EQ(build(files,
                  {"-d", "gen", "--package", "org." + kLong.substr(1), "A.txt"})
                .status,
            0);
}

TEST_P(BuildRunTest, ReportsAFailedWriteOfItsOutput) {
  files.put("A.txt", "A int a");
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

TEST_P(BuildRunTest, ListsAClassExactlyWhenARunWritesIt) {
  const std::vector<std::pair<std::string, std::string>> kDescriptions = {
      {"A.txt", "A int a"},
      {"Empty.txt", "Point"},
      {"Hides.txt", "String String s"},
      {"Clash.txt", "Clash int x int X"},
      {"Bad.txt", "Bad Bool b"},
      {"Again.txt", "A int b"},
      {"Z.txt", "Z int z"},
  };
  std::vector<std::string> listing = {"-d", "gen", "--list"};
  std::vector<std::string> running = {"-d", "gen", "--verbose"};
  for (const auto& [name, bytes] : kDescriptions) {
    files.put(name, bytes);
    listing.push_back(name);
    running.push_back(name);
  }
  BuildReport listed = build(files, listing);
  EXPECT_EQ(listed.out, "Z.java\n");
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(files.at("gen"), nullptr);
  BuildReport ran = build(files, running);
  EXPECT_EQ(ran.out, "wrote Z.java\n");
  EXPECT_EQ(said(listed), said(ran));
  EXPECT_EQ(
      said(listed),
      "Empty.txt:1:1: error: class 'Point' has no fields\n"
      "Hides.txt:1:1: error: class name 'String' would hide the type "
      "String that its fields use\n"
      "Clash.txt:1:17: error: fields 'x' and 'X' would both have the "
      "accessors setX and getX\n"
      "Clash.txt:1:11: note: the first field 'x'\n"
      "Bad.txt:1:5: error: invalid type 'Bool' (types: " +
          typeList() +
          ")\n"
          "Again.txt:1:1: error: class 'A' is described twice: here and in "
          "A.txt\n"
          "A.txt:1:1: note: the other description of class 'A'\n");
}

TEST_P(BuildRunTest, PrintsItsDiagnosticsInTheFormAskedFor) {
  files.put("Bad.txt", "Bad\nint 9x\nBool b");
  BuildReport report =
      build(files, {"-d", "gen", "--diagnostics=json", "Bad.txt", "Gone.txt"});
  StringSink out;
  StringSink errors;
  EXPECT_EQ(printReport(report, out, errors), 1);
  EXPECT_EQ(
      errors.bytes,
      "{\"file\":\"Bad.txt\",\"line\":2,\"column\":5,\"endColumn\":7,"
      "\"severity\":\"error\",\"message\":\"field name '9x' is not a "
      "Java name\",\"notes\":[]}\n"
      "{\"file\":\"Bad.txt\",\"line\":3,\"column\":1,\"endColumn\":5,"
      "\"severity\":\"error\",\"message\":\"invalid type 'Bool' (types: " +
          typeList() +
          ")\",\"notes\":[]}\n"
          "{\"file\":\"Gone.txt\",\"severity\":\"error\",\"message\":"
          "\"cannot read: No such file or directory\",\"notes\":[]}\n");
  // A usage error too, and a failed write of the output.
  report = build(files, {"--diagnostics", "json", "--bogus"});
  errors.bytes.clear();
  EXPECT_EQ(printReport(report, out, errors), 2);
  EXPECT_EQ(errors.bytes,
            "{\"file\":null,\"severity\":\"error\",\"message\":\"unknown "
            "option '--bogus' (a description whose name starts with '-' goes "
            "after '--')\",\"notes\":[{\"file\":null,\"severity\":\"note\","
            "\"message\":\"try 'beangen-build --help'\"}]}\n");
  files.put("Good.txt", "Good int a");
  report =
      build(files, {"--diagnostics=json", "-d", "gen", "--list", "Good.txt"});
  FailingSink full(ENOSPC);
  errors.bytes.clear();
  EXPECT_EQ(printReport(report, full, errors), 1);
  EXPECT_EQ(errors.bytes,
            "{\"file\":null,\"severity\":\"error\",\"message\":\"cannot "
            "write the output: No space left on device\",\"notes\":[]}\n");
}

TEST_P(BuildRunTest, RenamedInCaseOnly) {
  files.put("P.txt", "Person int a");
  ASSERT_EQ(build(files, {"-d", "gen", "P.txt"}).status, 0);
  files.put("P.txt", "PERSON int a");
  BuildReport report = build(files, {"-d", "gen", "P.txt"});
  EXPECT_EQ(said(report), "");
  std::vector<std::string> left = files.files("gen");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{".beangen-build.list",
                                      ".beangen-build.lock", "PERSON.java"}));
  EXPECT_EQ(recordOf(files), std::vector<std::string>{"PERSON.java"});
}

INSTANTIATE_TEST_SUITE_P(FileSystems, BuildRunTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "IgnoringCase" : "WithCase";
                         });

}  // namespace
}  // namespace beangen
