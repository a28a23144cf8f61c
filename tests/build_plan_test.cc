#include "build_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_system.h"

namespace beangen {
namespace {

// A class, or a file in the folder, by the text of its bytes: "new" is the
// class made now, "old" what beangen-build wrote before, "prev" what a
// stopped run was writing, "edit" a change of someone else's, "" nothing.
struct ClassCase {
  std::string path;
  Found found;
  std::string held;  // kOther: the bytes there
  bool temporaryTaken = false;
};

// A line of the record: a path and the bytes written there, "*" for an
// earlier version's line, which takes any, or "busy".
struct Line {
  std::string path;
  std::string wrote;
};

struct PlanCase {
  std::string name;
  std::vector<ClassCase> classes;
  std::vector<Line> record;
  std::vector<ClassCase> stale;  // the record's others, as surveyed
  bool removeStale;
  std::vector<Step> steps;
  std::vector<StaleClass::Step> staleSteps;
  std::vector<Line> during;
  std::vector<Line> after;
};

using S = StaleClass::Step;

const PlanCase kPlanCases[] = {
    {"EmptyFolder",
     {{"A.java", Found::kMissing, ""}, {"B.java", Found::kMissing, ""}},
     {},
     {},
     true,
     {Step::kCreate, Step::kCreate},
     {},
     {{"A.java", "busy"},
      {"A.java", "new"},
      {"B.java", "busy"},
      {"B.java", "new"}},
     {{"A.java", "new"}, {"B.java", "new"}}},
    {"NothingChanged",
     {{"A.java", Found::kSame, ""}},
     {{"A.java", "new"}},
     {},
     true,
     {Step::kKeep},
     {},
     {{"A.java", "new"}},
     {{"A.java", "new"}}},
    {"ItsOwnClassChangedByTheDescription",
     {{"A.java", Found::kOther, "old"}},
     {{"A.java", "old"}},
     {},
     true,
     {Step::kReplace},
     {},
     {{"A.java", "busy"}, {"A.java", "new"}, {"A.java", "old"}},
     {{"A.java", "new"}}},
    {"ItsOwnClassEditedByHandIsRefused",
     {{"A.java", Found::kOther, "edit"}},
     {{"A.java", "old"}},
     {},
     true,
     {Step::kRefuseChanged},
     {},
     {{"A.java", "old"}},
     {{"A.java", "old"}}},
    {"ItsOwnClassEmptiedIsAnEditWhenNoRunWasWritingIt",
     {{"A.java", Found::kOther, ""}},
     {{"A.java", "old"}},
     {},
     true,
     {Step::kRefuseChanged},
     {},
     {{"A.java", "old"}},
     {{"A.java", "old"}}},
    {"AnEarlierVersionsClassIsReplacedWhateverItHolds",
     {{"A.java", Found::kOther, "edit"}},
     {{"A.java", "*"}},
     {},
     true,
     {Step::kReplace},
     {},
     {{"A.java", "busy"}, {"A.java", "edit"}, {"A.java", "new"}},
     {{"A.java", "new"}}},
    {"ItsOwnClassDeletedByHand",
     {{"A.java", Found::kMissing, ""}},
     {{"A.java", "old"}},
     {},
     true,
     {Step::kCreate},
     {},
     {{"A.java", "busy"}, {"A.java", "new"}},
     {{"A.java", "new"}}},
    {"AStoppedRunsClassKeepsOnlyTheBytesItHolds",
     // However many runs stopped while writing it, a class lists at most
     // the bytes it holds and those it is to hold.
     {{"A.java", Found::kOther, "old"}},
     {{"A.java", "old"}, {"A.java", "prev"}, {"A.java", "busy"}},
     {},
     true,
     {Step::kReplace},
     {},
     {{"A.java", "busy"}, {"A.java", "new"}, {"A.java", "old"}},
     {{"A.java", "new"}}},
    {"AStoppedRunsEmptyFileIsItsOwn",
     // Where the file system cannot create a file without replacing one,
     // an empty file takes the name first.
     {{"A.java", Found::kOther, ""}},
     {{"A.java", "prev"}, {"A.java", "busy"}},
     {},
     true,
     {Step::kReplace},
     {},
     {{"A.java", ""}, {"A.java", "busy"}, {"A.java", "new"}},
     {{"A.java", "new"}}},
    {"AStoppedRunsClassThatHoldsItsBytes",
     {{"A.java", Found::kSame, ""}},
     {{"A.java", "old"}, {"A.java", "new"}, {"A.java", "busy"}},
     {},
     true,
     {Step::kKeep},
     {},
     {{"A.java", "new"}},
     {{"A.java", "new"}}},
    {"AnothersFileIsRefused",
     {{"A.java", Found::kOther, "edit"}, {"B.java", Found::kMissing, ""}},
     {},
     {},
     true,
     {Step::kRefuseOther, Step::kCreate},
     {},
     {{"B.java", "busy"}, {"B.java", "new"}},
     {{"B.java", "new"}}},
    {"AnothersFileWithTheClassesBytesIsTakenIn",
     {{"A.java", Found::kSame, ""}},
     {},
     {},
     true,
     {Step::kAdopt},
     {},
     {{"A.java", "new"}},
     {{"A.java", "new"}}},
    {"AnothersFileAtTheTemporaryName",
     {{"A.java", Found::kMissing, "", true},
      {"B.java", Found::kOther, "old", true},
      {"C.java", Found::kSame, "", true}},
     {{"B.java", "old"}, {"C.java", "new"}, {"Old.java", "old"}},
     {{"Old.java", Found::kOther, "old", true}},
     true,
     {Step::kRefuseTemporary, Step::kRefuseTemporary, Step::kKeep},
     {S::kRefuseTemporary},
     {{"B.java", "old"}, {"C.java", "new"}, {"Old.java", "old"}},
     {{"B.java", "old"}, {"C.java", "new"}, {"Old.java", "old"}}},
    {"StaleClassRemoved",
     {{"A.java", Found::kSame, ""}},
     {{"A.java", "new"}, {"Old.java", "old"}},
     {{"Old.java", Found::kOther, "old"}},
     true,
     {Step::kKeep},
     {S::kRemove},
     {{"A.java", "new"}, {"Old.java", "busy"}, {"Old.java", "old"}},
     {{"A.java", "new"}}},
    {"StaleClassEditedByHandStays",
     {},
     {{"Old.java", "old"}},
     {{"Old.java", Found::kOther, "edit"}},
     true,
     {},
     {S::kRefuseChanged},
     {{"Old.java", "old"}},
     {{"Old.java", "old"}}},
    {"StaleClassGoneIsDropped",
     {},
     {{"Old.java", "old"}},
     {{"Old.java", Found::kMissing, ""}},
     true,
     {},
     {S::kGone},
     {},
     {}},
    {"StaleClassKeptWhileADescriptionFails",
     {{"A.java", Found::kSame, ""}},
     {{"A.java", "new"},
      {"Old.java", "old"},
      {"Prev.java", "old"},
      {"Prev.java", "prev"},
      {"Prev.java", "busy"},
      {"Gone.java", "*"}},
     {{"Gone.java", Found::kMissing, ""},
      {"Old.java", Found::kOther, "old"},
      {"Prev.java", Found::kOther, "old"}},
     false,
     {Step::kKeep},
     {S::kKeep, S::kKeep, S::kKeep},
     {{"A.java", "new"}, {"Old.java", "old"}, {"Prev.java", "old"}},
     {{"A.java", "new"}, {"Old.java", "old"}, {"Prev.java", "old"}}},
    {"LinkAtItsOwnClassStaysListed",
     {{"A.java", Found::kBlocked, ""}},
     {{"A.java", "old"}},
     {},
     true,
     {Step::kRefuseBlocked},
     {},
     {{"A.java", "old"}},
     {{"A.java", "old"}}},
    {"LinkAtANewClass",
     {{"A.java", Found::kBlocked, ""}},
     {},
     {},
     true,
     {Step::kRefuseBlocked},
     {},
     {},
     {}},
    {"RenamedInCaseOnly",
     // On a case-insensitive file system the old class is the file found;
     // it goes first, and the new one goes in as new.
     {{"org/PERSON.java", Found::kOther, "old"}},
     {{"org/Person.java", "old"}},
     {{"org/Person.java", Found::kOther, "old"}},
     true,
     {Step::kCreate},
     {S::kRemove},
     {{"org/PERSON.java", "busy"},
      {"org/PERSON.java", "new"},
      {"org/Person.java", "busy"},
      {"org/Person.java", "old"}},
     {{"org/PERSON.java", "new"}}},
    {"RenamedInCaseOnlyWhileADescriptionFails",
     {{"org/PERSON.java", Found::kOther, "old"}},
     {{"org/Person.java", "old"}},
     {{"org/Person.java", Found::kOther, "old"}},
     false,
     {Step::kRefuseOther},
     {S::kKeep},
     {{"org/Person.java", "old"}},
     {{"org/Person.java", "old"}}},
    {"RenamedInCaseOnlyAfterAnEdit",
     {{"org/PERSON.java", Found::kOther, "edit"}},
     {{"org/Person.java", "old"}},
     {{"org/Person.java", Found::kOther, "edit"}},
     true,
     {Step::kRefuseOther},
     {S::kRefuseChanged},
     {{"org/Person.java", "old"}},
     {{"org/Person.java", "old"}}},
    {"StaleTwinsInCaseBothGo",
     {},
     {{"A.java", "old"}, {"a.java", "old"}},
     {{"A.java", Found::kOther, "old"}, {"a.java", Found::kOther, "old"}},
     true,
     {},
     {S::kRemove, S::kRemove},
     {{"A.java", "busy"},
      {"A.java", "old"},
      {"a.java", "busy"},
      {"a.java", "old"}},
     {}},
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

// Returns `record` as lines of a path and what was written there, sorted.
std::vector<Line> linesOf(const Record& record) {
  std::vector<Line> lines;
  for (const RecordEntry& entry : record.entries()) {
    if (entry.any) lines.push_back(Line{entry.path, "*"});
    if (entry.busy) lines.push_back(Line{entry.path, "busy"});
    for (const Digest& digest : entry.digests) {
      std::string wrote = "?";
      for (const char* text : {"new", "old", "prev", "edit", ""}) {
        if (digest == digestOf(text)) wrote = text;
      }
      lines.push_back(Line{entry.path, wrote});
    }
  }
  std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    return a.path != b.path ? a.path < b.path : a.wrote < b.wrote;
  });
  return lines;
}

bool operator==(const Line& a, const Line& b) {
  return a.path == b.path && a.wrote == b.wrote;
}

void PrintTo(const Line& line, std::ostream* os) {
  *os << line.path << "=" << line.wrote;
}

class PlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, PlansTheFolderAgainstItsRecord) {
  const PlanCase& c = GetParam();
  Record record;
  for (const Line& line : c.record) {
    if (line.wrote == "*") {
      record.add(RecordEntry{line.path, {}, false, true});
    } else if (line.wrote == "busy") {
      record.add(RecordEntry{line.path, {}, true, false});
    } else {
      record.add(line.path, digestOf(line.wrote));
    }
  }
  record.sort();
  std::vector<BuildClass> classes(c.classes.size());
  for (size_t i = 0; i < classes.size(); ++i) {
    classes[i].made.made = true;
    classes[i].made.path = c.classes[i].path;
    classes[i].made.text = "new";
    classes[i].held.found = c.classes[i].found;
    classes[i].held.digest = digestOf(c.classes[i].held);
    classes[i].held.temporaryTaken = c.classes[i].temporaryTaken;
  }
  // A description that made no class takes no step.
  classes.emplace_back();
  std::vector<StaleClass> stale = staleClasses(classes, record);
  ASSERT_EQ(stale.size(), c.stale.size());
  for (size_t i = 0; i < stale.size(); ++i) {
    ASSERT_EQ(stale[i].entry->path, c.stale[i].path);
    stale[i].held.found = c.stale[i].found;
    stale[i].held.digest = digestOf(c.stale[i].held);
    stale[i].held.temporaryTaken = c.stale[i].temporaryTaken;
  }
  Plan plan = planFolder(&classes, &stale, record, c.removeStale);
  std::vector<Step> steps;
  for (const BuildClass& one : classes) steps.push_back(one.step);
  std::vector<Step> expected = c.steps;
  expected.push_back(Step::kNone);
  EXPECT_EQ(steps, expected);
  std::vector<StaleClass::Step> stale_steps;
  for (const StaleClass& one : stale) stale_steps.push_back(one.step);
  EXPECT_EQ(stale_steps, c.staleSteps);
  EXPECT_EQ(linesOf(plan.during), c.during);
  EXPECT_EQ(linesOf(plan.after), c.after);
  // The record is written before the folder changes only where it does.
  bool changes = false;
  for (const Line& line : c.during) changes = changes || line.wrote == "busy";
  EXPECT_EQ(plan.changes, changes);
}

INSTANTIATE_TEST_SUITE_P(Folders, PlanTest, testing::ValuesIn(kPlanCases),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace beangen
