// beangen: reads a class description on standard input and prints the Java
// class it describes on standard output; --help and --version say what it
// is.
#include "byte_stream.h"
#include "platform.h"
#include "run.h"

int main(int argc, char** argv) {
  beangen::FdSink out(beangen::platform::kStandardOutput);
  beangen::FdSink errors(beangen::platform::kStandardError);
  // Asked only of a run with arguments, which a note follows.
  bool terminal = argc > 1 && beangen::platform::isTerminal(
                                  beangen::platform::kStandardInput);
  int status = beangen::printInformation(argc, argv, BEANGEN_VERSION, terminal,
                                         out, errors);
  if (status >= 0) return status;
  beangen::FdSource in(beangen::platform::kStandardInput);
  return beangen::runBeangen(in, out, errors);
}
