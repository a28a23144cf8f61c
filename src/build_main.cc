// beangen-build: writes the Java classes of a project's class descriptions
// into an output folder, as a build needs them (see build_run.h).
#include <errno.h>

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

// A standard stream that was closed when the program started: what would
// be written to it fails, as it would have, though the descriptor now
// reaches the null device.
class ClosedSink : public beangen::ByteSink {
 public:
  beangen::IoResult write(const char*, size_t) override {
    return beangen::IoResult{0, EBADF};
  }
};

}  // namespace

int main(int argc, char** argv) {
  unsigned closed = beangen::platform::prepareToWriteFiles();
  Arguments arguments;
  beangen::platform::arguments(argc, argv, arguments);
  std::unique_ptr<beangen::FileSystem> files = beangen::openFileSystem();
  beangen::BuildReport report =
      beangen::runBeangenBuild(arguments.list, BEANGEN_VERSION, *files);
  beangen::FdSink out_stream(beangen::platform::kStandardOutput);
  beangen::FdSink error_stream(beangen::platform::kStandardError);
  ClosedSink closed_out, closed_errors;
  auto stream = [&](int fd, beangen::ByteSink& open,
                    beangen::ByteSink& shut) -> beangen::ByteSink& {
    return (closed & (1u << fd)) != 0 ? shut : open;
  };
  return beangen::printReport(
      report,
      stream(beangen::platform::kStandardOutput, out_stream, closed_out),
      stream(beangen::platform::kStandardError, error_stream, closed_errors));
}
