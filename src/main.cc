// beangen: reads a class description on standard input and prints the Java
// class it describes on standard output.
#include "byte_stream.h"
#include "platform.h"
#include "run.h"

int main() {
  beangen::FdSource in(beangen::platform::kStandardInput);
  beangen::FdSink out(beangen::platform::kStandardOutput);
  beangen::FdSink errors(beangen::platform::kStandardError);
  return beangen::runBeangen(in, out, errors);
}
