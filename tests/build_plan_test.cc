#include "build_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_system.h"

namespace beangen {
namespace {

struct PlanCase {
  std::string name;
  std::vector<FolderClass> classes;
  std::vector<std::string> recorded;
  bool removeStale;
  std::vector<Step> steps;
  std::vector<std::string> removals;
  std::vector<std::string> before;
  std::vector<std::string> after;
};

const PlanCase kPlanCases[] = {
    {"EmptyFolder",
     {{"A.java", Found::kMissing}, {"B.java", Found::kMissing}},
     {},
     true,
     {Step::kCreate, Step::kCreate},
     {},
     {"A.java", "B.java"},
     {"A.java", "B.java"}},
    {"NothingChanged",
     {{"A.java", Found::kSame}},
     {"A.java"},
     true,
     {Step::kKeep},
     {},
     {"A.java"},
     {"A.java"}},
    {"ItsOwnClassChanged",
     {{"A.java", Found::kOther}},
     {"A.java"},
     true,
     {Step::kReplace},
     {},
     {"A.java"},
     {"A.java"}},
    {"ItsOwnClassDeletedByHand",
     {{"A.java", Found::kMissing}},
     {"A.java"},
     true,
     {Step::kCreate},
     {},
     {"A.java"},
     {"A.java"}},
    {"AnothersFileIsRefused",
     {{"A.java", Found::kOther}, {"B.java", Found::kMissing}},
     {},
     true,
     {Step::kRefuse, Step::kCreate},
     {},
     {"B.java"},
     {"B.java"}},
    {"AnothersFileWithTheClassesBytesIsTakenIn",
     {{"A.java", Found::kSame}},
     {},
     true,
     {Step::kAdopt},
     {},
     {"A.java"},
     {"A.java"}},
    {"StaleClassRemoved",
     {{"A.java", Found::kSame}},
     {"A.java", "Old.java"},
     true,
     {Step::kKeep},
     {"Old.java"},
     {"A.java", "Old.java"},
     {"A.java"}},
    {"StaleClassKeptWhileADescriptionFails",
     {{"A.java", Found::kSame}},
     {"A.java", "Old.java"},
     false,
     {Step::kKeep},
     {},
     {"A.java", "Old.java"},
     {"A.java", "Old.java"}},
    {"LinkAtItsOwnClassStaysListed",
     {{"A.java", Found::kBlocked, kIsLink}},
     {"A.java"},
     true,
     {Step::kRefuse},
     {},
     {"A.java"},
     {"A.java"}},
    {"LinkAtANewClass",
     {{"A.java", Found::kBlocked, kIsLink}},
     {},
     true,
     {Step::kRefuse},
     {},
     {},
     {}},
    {"RenamedInCaseOnly",
     // On a case-insensitive file system the old class is the file found;
     // it goes first, and the new one goes in as new.
     {{"org/PERSON.java", Found::kOther}},
     {"org/Person.java"},
     true,
     {Step::kCreate},
     {"org/Person.java"},
     {"org/Person.java", "org/PERSON.java"},
     {"org/PERSON.java"}},
    {"RenamedInCaseOnlyWhileADescriptionFails",
     {{"org/PERSON.java", Found::kOther}},
     {"org/Person.java"},
     false,
     {Step::kRefuse},
     {},
     {"org/Person.java"},
     {"org/Person.java"}},
    {"StaleTwinsInCaseBothGo",
     {},
     {"A.java", "a.java"},
     true,
     {},
     {"A.java", "a.java"},
     {"A.java", "a.java"},
     {}},
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, PlansTheFolderAgainstItsRecord) {
  const PlanCase& c = GetParam();
  Plan plan = planFolder(c.classes, c.recorded, c.removeStale);
  EXPECT_EQ(plan.steps, c.steps);
  EXPECT_EQ(plan.removals, c.removals);
  EXPECT_EQ(plan.before, c.before);
  EXPECT_EQ(plan.after, c.after);
}

INSTANTIATE_TEST_SUITE_P(Folders, PlanTest, testing::ValuesIn(kPlanCases),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace beangen
