// beangen-build: writes the Java classes of a project's class descriptions
// into an output folder, as a build needs them (see build_run.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "build_run.h"
#include "byte_stream.h"
#include "file_system.h"
#include "platform.h"

namespace {

// The program's arguments, as the platform gives them.
class Arguments : public beangen::platform::NameReceiver {
 public:
  void take(std::string_view name) override { list.emplace_back(name); }
  std::vector<std::string> list;
};

}  // namespace

int main(int argc, char** argv) {
  beangen::platform::prepareToWriteFiles();
  Arguments arguments;
  beangen::platform::arguments(argc, argv, arguments);
  std::unique_ptr<beangen::FileSystem> files = beangen::openFileSystem();
  beangen::BuildReport report =
      beangen::runBeangenBuild(arguments.list, BEANGEN_VERSION, *files);
  beangen::FdSink out(beangen::platform::kStandardOutput);
  beangen::FdSink errors(beangen::platform::kStandardError);
  return beangen::printReport(report, out, errors);
}
