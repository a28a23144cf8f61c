// beangen-build: writes the Java classes of a project's class descriptions
// into an output folder, as a build needs them (see build_run.h).
#include <string>
#include <string_view>
#include <vector>

#include "build_run.h"
#include "byte_stream.h"
#include "platform.h"

namespace {

// The program's arguments, as the platform gives them.
class Arguments : public beangen::platform::NameList {
 public:
  void add(std::string_view name, bool) override { list.emplace_back(name); }
  std::vector<std::string> list;
};

}  // namespace

int main(int argc, char** argv) {
  beangen::platform::prepareToWriteFiles();
  Arguments arguments;
  beangen::platform::arguments(argc, argv, arguments);
  beangen::FdSink out(beangen::platform::kStandardOutput);
  beangen::FdSink errors(beangen::platform::kStandardError);
  return beangen::runBeangenBuild(arguments.list, BEANGEN_VERSION, out, errors);
}
