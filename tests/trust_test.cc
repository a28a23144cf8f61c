#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "file_system.h"

namespace beangen {

extern const std::string_view kTrustTable;

namespace {

// A case of tests/protocol/trust.txt: who runs, the chain, and the verdict
// as the table writes it ("trusted", "untrusted 2 owner 1001").
struct TrustCase {
  std::string name;
  TrustUser user;
  std::vector<ChainEntry> chain;
  std::string verdict;
};

// Returns the kind that the table names `word`.
ChainEntry::Kind kindOf(const std::string& word) {
  if (word == "folder") return ChainEntry::Kind::kFolder;
  if (word == "file") return ChainEntry::Kind::kFile;
  if (word == "link") return ChainEntry::Kind::kLink;
  EXPECT_EQ(word, "other");
  return ChainEntry::Kind::kOther;
}

// Returns the access entry that the table writes as `word`:
// allow|deny[/inherit-only]:MASK:SID.
ChainEntry::Access accessOf(const std::string& word) {
  size_t first = word.find(':');
  size_t second = word.find(':', first + 1);
  std::string type = word.substr(0, first);
  ChainEntry::Access access;
  const std::string kInheritOnly = "/inherit-only";
  access.inherit_only = type.size() > kInheritOnly.size() &&
                        type.compare(type.size() - kInheritOnly.size(),
                                     kInheritOnly.size(), kInheritOnly) == 0;
  access.allows = type.compare(0, 5, "allow") == 0;
  access.rights = static_cast<uint32_t>(std::strtoul(
      word.substr(first + 1, second - first - 1).c_str(), nullptr, 16));
  access.who = word.substr(second + 1);
  return access;
}

std::vector<TrustCase> casesOf(std::string_view table) {
  std::vector<TrustCase> cases;
  std::istringstream lines{std::string(table)};
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line.compare(0, 3, "== ") == 0) {
      cases.push_back(TrustCase{line.substr(3), {}, {}, {}});
      continue;
    }
    EXPECT_FALSE(cases.empty()) << line;
    if (cases.empty()) continue;
    TrustCase& one = cases.back();
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "posix-user") {
      words >> one.user.id >> one.user.group_id;
    } else if (word == "windows-user") {
      words >> one.user.sid;
      for (std::string sid; words >> sid;) {
        one.user.administrators.push_back(sid);
      }
    } else if (word == "posix" || word == "windows") {
      ChainEntry entry;
      std::string kind;
      words >> kind >> entry.path;
      entry.kind = kindOf(kind);
      if (word == "posix") {
        std::string mode;
        words >> entry.owner_id >> entry.group_id >> mode;
        entry.mode =
            static_cast<uint32_t>(std::strtoul(mode.c_str(), nullptr, 8));
      } else {
        words >> entry.owner;
        for (std::string access; words >> access;) {
          entry.entries.push_back(accessOf(access));
        }
      }
      one.chain.push_back(entry);
    } else {
      one.verdict = line;
    }
  }
  return cases;
}

// Returns `distrust` as the table writes a verdict.
std::string verdictOf(const Distrust& distrust) {
  switch (distrust.reason) {
    case Distrust::Reason::kNone:
      return "trusted";
    case Distrust::Reason::kOwner:
      return "untrusted " + std::to_string(distrust.at) + " owner " +
             distrust.who;
    case Distrust::Reason::kWriter:
      return "untrusted " + std::to_string(distrust.at) + " writer " +
             distrust.who;
  }
  return "?";
}

TEST(TrustTest, JudgesEachChainOfTheSharedTable) {
  std::vector<TrustCase> cases = casesOf(kTrustTable);
  ASSERT_GE(cases.size(), 30u);
  size_t posix = 0, windows = 0;
  for (const TrustCase& one : cases) {
    ASSERT_FALSE(one.chain.empty()) << one.name;
    ASSERT_FALSE(one.verdict.empty()) << one.name;
    Distrust distrust = trustFault(one.user, one.chain);
    EXPECT_EQ(verdictOf(distrust), one.verdict) << one.name;
    if (distrust.reason != Distrust::Reason::kNone) {
      EXPECT_EQ(distrust.path, one.chain[distrust.at].path) << one.name;
    }
    (one.chain[0].owner.empty() ? posix : windows) += 1;
  }
  // Both systems' rules, each trusting and refusing.
  EXPECT_GE(posix, 15u);
  EXPECT_GE(windows, 10u);
}

TEST(TrustTest, AnEmptyChainAndTheFirstFaultFromTheRoot) {
  EXPECT_EQ(trustFault(TrustUser{1000, 1000, "", {}}, {}).reason,
            Distrust::Reason::kNone);
  // Two entries fail: the one nearer the root is named.
  std::vector<ChainEntry> chain(3);
  chain[0].path = "/";
  chain[0].mode = 0755;
  chain[1].path = "/a";
  chain[1].owner_id = 1001;
  chain[1].mode = 0755;
  chain[2].path = "/a/b";
  chain[2].owner_id = 1000;
  chain[2].mode = 0777;
  Distrust distrust = trustFault(TrustUser{1000, 1000, "", {}}, chain);
  EXPECT_EQ(verdictOf(distrust), "untrusted 1 owner 1001");
  EXPECT_EQ(distrust.path, "/a");
}

TEST(TrustTest, WindowsGenericRightsCount) {
  // The platform maps generic rights; where one is left, it still counts.
  ChainEntry entry;
  entry.path = "C:\\";
  entry.owner = "S-1-5-18";
  entry.entries.push_back(
      ChainEntry::Access{true, false, 0x40000000, "S-1-1-0", ""});
  TrustUser user{0, 0, "S-1-5-21-1", {"S-1-5-18"}};
  EXPECT_EQ(verdictOf(trustFault(user, {entry})), "untrusted 0 writer S-1-1-0");
  entry.entries[0].rights = 0x10000000;
  EXPECT_EQ(verdictOf(trustFault(user, {entry})), "untrusted 0 writer S-1-1-0");
  entry.entries[0].rights = 0x80000000;  // GENERIC_READ
  EXPECT_EQ(verdictOf(trustFault(user, {entry})), "trusted");
}

}  // namespace
}  // namespace beangen
