// Prints the option tables of beangen-build and beangen, one option a line,
// so that the scripts check the manuals and the shell completions against
// them: PROGRAM|NAME|SHORT|VALUE|KIND|REPEATS|PLACE|CHOICES|SUMMARY, where
// KIND is none, folder, name or choice, REPEATS once or many, and PLACE
// required, alone (the usage's second form) or optional.
#include <cstdio>
#include <string>
#include <string_view>

#include "build_options.h"
#include "run.h"

namespace {

void print(std::string_view program, std::string_view name,
           std::string_view short_name, std::string_view value,
           std::string_view kind, bool repeats, std::string_view place,
           std::string_view choices, std::string_view summary) {
  std::string line;
  for (std::string_view field :
       {program, name, short_name, value, kind,
        std::string_view(repeats ? "many" : "once"), place, choices}) {
    line += std::string(field) + "|";
  }
  line += std::string(summary) + "\n";
  std::fputs(line.c_str(), stdout);
}

std::string_view kindOf(beangen::OptionValue kind) {
  switch (kind) {
    case beangen::OptionValue::kNone:
      return "none";
    case beangen::OptionValue::kFolder:
      return "folder";
    case beangen::OptionValue::kName:
      return "name";
    case beangen::OptionValue::kChoice:
      return "choice";
  }
  return "none";
}

}  // namespace

int main() {
  for (const beangen::BuildOptionRow& row : beangen::kBuildOptions) {
    print("beangen-build", row.name, row.shortName, row.value, kindOf(row.kind),
          row.repeats,
          row.required ? "required"
          : row.alone  ? "alone"
                       : "optional",
          row.choices, row.summary);
  }
  for (const beangen::ProgramOption& option : beangen::kBeangenOptions) {
    print("beangen", option.name, "", "", "none", false, "alone", "",
          option.summary);
  }
  return 0;
}
