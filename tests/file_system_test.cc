#include "file_system.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fake_streams.h"
#include "output_folder.h"

namespace beangen {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own on the machine's disk, removed at its end.
class MachineFileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() /
        ("beangen-fs-" +
         std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "-" +
         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Returns the path of `name` below the test's folder.
  std::string path(const std::string& name) const {
    return (root_ / name).generic_string();
  }
  // Writes `bytes` to the file `name` below the test's folder.
  void put(const std::string& name, const std::string& bytes) const {
    fs::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  // Returns the bytes of the file `name`, or "missing".
  std::string bytesOf(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    if (!in) return "missing";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path root_;
};

TEST_F(MachineFileSystemTest, WritesInTheFolderItReachedWhateverIsMovedIn) {
  put("out/p/Foo.java", "old");
  std::unique_ptr<FileSystem> files = openFileSystem();
  std::unique_ptr<Folder> out;
  ASSERT_EQ(files->openFolder(path("out"), &out), 0);
  StringSink held;
  ASSERT_EQ(out->read("p/Foo.java", UINT64_MAX, &held), 0);
  EXPECT_EQ(held.bytes, "old");
  // The folder is moved aside and another put in its place, with a file of
  // someone else's where the class goes. Where the system refuses to move
  // a folder that is open (Windows), nothing is swapped.
  std::error_code moved;
  fs::rename(root_ / "out/p", root_ / "out/p.old", moved);
  if (!moved) put("out/p/Foo.java", "PRECIOUS");
  ASSERT_EQ(out->makeFolder("p"), 0);
  int created = out->create("p/.Foo.java.beangen-tmp", "new");
  if (!moved) {
    // The class goes into the folder reached, or where the system cannot
    // write there (Windows' calls take paths), nowhere; never into the
    // folder put in its place.
    if (created == 0) {
      ASSERT_EQ(
          out->rename("p/.Foo.java.beangen-tmp", "p/Foo.java", Move::kReplace),
          0);
      EXPECT_EQ(bytesOf("out/p.old/Foo.java"), "new");
    } else {
      EXPECT_EQ(created, kMoved);
      EXPECT_EQ(bytesOf("out/p.old/Foo.java"), "old");
    }
    EXPECT_EQ(bytesOf("out/p/Foo.java"), "PRECIOUS");
  } else {
    ASSERT_EQ(created, 0);
    ASSERT_EQ(
        out->rename("p/.Foo.java.beangen-tmp", "p/Foo.java", Move::kReplace),
        0);
    EXPECT_EQ(bytesOf("out/p/Foo.java"), "new");
  }
}

TEST_F(MachineFileSystemTest,
       ListsAFolderItsLinksUnfollowedAndSourcesFollowed) {
  put("out/A.java", "a");
  put("out/p/B.java", "b");
  put("src/A.txt", "A int a");
  std::unique_ptr<FileSystem> files = openFileSystem();
  std::unique_ptr<Folder> out;
  ASSERT_EQ(files->openFolder(path("out"), &out), 0);
  std::vector<FolderEntry> entries;
  ASSERT_EQ(out->list("", &entries), 0);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) {
              return a.name < b.name;
            });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "A.java");
  EXPECT_EQ(entries[0].kind, FolderEntry::Kind::kFile);
  EXPECT_EQ(entries[1].name, "p");
  EXPECT_EQ(entries[1].kind, FolderEntry::Kind::kFolder);
  entries.clear();
  FileId id;
  ASSERT_EQ(files->listFolder(path("src"), &id, &entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, FolderEntry::Kind::kFile);
  entries.clear();
  EXPECT_EQ(out->list("missing", &entries), ENOENT);
}

TEST_F(MachineFileSystemTest, ReleasesItsLockWhenTheFolderIsClosed) {
  // Two runs in one process, one after the other: the second takes the
  // lock the first held (it would wait for ever on a lock left open).
  std::unique_ptr<FileSystem> files = openFileSystem();
  for (int run = 0; run < 2; ++run) {
    std::unique_ptr<Folder> out;
    ASSERT_EQ(files->openFolder(path("out"), &out), 0);
    ASSERT_EQ(out->lock(".beangen-build.lock"), 0);
  }
}

TEST_F(MachineFileSystemTest, MovesAsAskedAndFlushes) {
  put("out/A.java", "a");
  put("out/B.java", "b");
  std::unique_ptr<FileSystem> files = openFileSystem();
  std::unique_ptr<Folder> out;
  ASSERT_EQ(files->openFolder(path("out"), &out), 0);
  // No move onto a file that is there, where the system can refuse it.
  int refused = out->rename("A.java", "B.java", Move::kNoReplace);
  if (!isUnsupported(refused)) {
    EXPECT_EQ(refused, EEXIST);
  }
  EXPECT_EQ(bytesOf("out/B.java"), "b");
  int linked = out->link("A.java", "B.java");
  EXPECT_TRUE(linked == EEXIST || linked == EPERM || isUnsupported(linked))
      << linked;
  // Two files that change places, where the system can.
  int exchanged = out->rename("A.java", "B.java", Move::kExchange);
  if (isUnsupported(exchanged)) {
    EXPECT_EQ(bytesOf("out/A.java"), "a");
  } else {
    ASSERT_EQ(exchanged, 0);
    EXPECT_EQ(bytesOf("out/A.java"), "b");
    EXPECT_EQ(bytesOf("out/B.java"), "a");
  }
  std::vector<int> errors;
  out->flush({"A.java", "B.java", "missing.java"}, &errors);
  EXPECT_EQ(errors, (std::vector<int>{0, 0, ENOENT}));
  EXPECT_EQ(out->flushFolder(""), 0);
  // Many at once, as a large run flushes them.
  std::vector<std::string> many;
  for (int i = 0; i < 100; ++i) {
    many.push_back("M" + std::to_string(i) + ".java");
    ASSERT_EQ(out->create(many.back(), "m"), 0);
  }
  out->flush(many, &errors);
  EXPECT_EQ(errors, std::vector<int>(many.size(), 0));
}

TEST(RelativePathTest, LeadsFromOneFolderToTheOther) {
  const char* const kCases[][3] = {
      {"/p/gen", "/p/gen", "."},
      {"/p/state", "/p/gen", "../gen"},
      {"/p/build/state/task", "/p/build/sources/main", "../../sources/main"},
      {"/p", "/p/gen/x", "gen/x"},
      {"/p/gen/x", "/p", "../.."},
      {"/", "/gen", "gen"},
      {"/my project/state", "/my project/gen", "../gen"},
      {"C:/p/state", "C:/p/gen", "../gen"},
      {"C:/p/state", "D:/p/gen", "D:/p/gen"},
      {"//host/share/state", "C:/gen", "C:/gen"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c[0]) + " to " + c[1]);
    EXPECT_EQ(relativePath(c[0], c[1]), c[2]);
  }
}

TEST_F(MachineFileSystemTest, NamesAFolderByItsRealPath) {
  put("real/x/A.java", "a");
  std::unique_ptr<FileSystem> files = openFileSystem();
  std::unique_ptr<Folder> folder;
  ASSERT_EQ(files->openFolder(path("real/x/../x"), &folder), 0);
  std::string real;
  ASSERT_EQ(folder->realPath(&real), 0);
  EXPECT_EQ(real.find('\\'), std::string::npos) << real;
  EXPECT_EQ(real.find("/../"), std::string::npos) << real;
  EXPECT_TRUE(fs::equivalent(fs::u8path(real), root_ / "real/x")) << real;
  EXPECT_EQ(relativePath(real, real), ".");
}

TEST_F(MachineFileSystemTest, DescribesEachFolderFromTheRootDown) {
  put("out/.beangen-build.list", "record");
  std::unique_ptr<FileSystem> files = openFileSystem();
  std::unique_ptr<Folder> out;
  ASSERT_EQ(files->openFolder(path("out"), &out), 0);
  TrustUser user;
  std::vector<ChainEntry> chain;
  ASSERT_EQ(out->describe(".beangen-build.list", &user, &chain), 0);
  ASSERT_GE(chain.size(), 3u);
  const ChainEntry& folder = chain[chain.size() - 2];
  const ChainEntry& record = chain.back();
  EXPECT_EQ(folder.kind, ChainEntry::Kind::kFolder);
  EXPECT_EQ(record.kind, ChainEntry::Kind::kFile);
  // Paths as the system names them, its separator between the names.
  ASSERT_GT(folder.path.size(), 4u);
  char separator = folder.path[folder.path.size() - 4];
  EXPECT_TRUE(separator == '/' || separator == '\\') << folder.path;
  EXPECT_EQ(folder.path.substr(folder.path.size() - 3), "out");
  EXPECT_EQ(record.path, folder.path + separator + ".beangen-build.list");
  for (const ChainEntry& entry : chain) {
    EXPECT_EQ(entry.path.find(".."), std::string::npos) << entry.path;
  }
  // What the test made is the user's; the folders above are the machine's,
  // which the test does not judge.
  std::vector<ChainEntry> made(chain.end() - 2, chain.end());
  EXPECT_EQ(trustFault(user, made).reason, Distrust::Reason::kNone)
      << trustFault(user, made).path;
  if (record.owner.empty()) {
    // POSIX: the mode as it is now.
    fs::permissions(root_ / "out", fs::perms::all);
    chain.clear();
    ASSERT_EQ(out->describe(".beangen-build.list", &user, &chain), 0);
    made.assign(chain.end() - 2, chain.end());
    Distrust distrust = trustFault(user, made);
    EXPECT_EQ(distrust.reason, Distrust::Reason::kWriter);
    EXPECT_EQ(distrust.at, 0u);
    EXPECT_EQ(distrust.who, "others");
  }
  // No record: the chain ends at the folder.
  chain.clear();
  ASSERT_EQ(out->describe("missing", &user, &chain), 0);
  EXPECT_EQ(chain.back().path, folder.path);
  // The folder moved away from its path: the chain is not its own.
  std::error_code moved;
  fs::rename(root_ / "out", root_ / "elsewhere", moved);
  if (!moved) {
    fs::create_directories(root_ / "out");
    chain.clear();
    EXPECT_EQ(out->describe("", &user, &chain), kMoved);
  }
}

}  // namespace
}  // namespace beangen
