// beangen-build: writes the Java classes of a project's class descriptions
// into an output folder, as a build needs them (see build_run.h).
#include "build_run.h"
#include "byte_stream.h"
#include "platform.h"

int main(int argc, char** argv) {
  beangen::platform::prepareToWriteFiles();
  beangen::FdSink out(beangen::platform::kStandardOutput);
  beangen::FdSink errors(beangen::platform::kStandardError);
  return beangen::runBeangenBuild(beangen::platform::arguments(argc, argv),
                                  BEANGEN_VERSION, out, errors);
}
