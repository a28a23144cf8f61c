// beangen: reads a class description on standard input and prints the Java
// class it describes on standard output.
#include "byte_stream.h"
#include "class_reader.h"
#include "platform.h"

int main() {
  beangen::FdSource in(beangen::platform::kStandardInput);
  beangen::FdSink out(beangen::platform::kStandardOutput);
  beangen::FdSink errors(beangen::platform::kStandardError);
  return beangen::runBeangen(in, out, errors);
}
