// beangen: reads a class description on standard input and prints the Java
// class it describes on standard output.
#include <unistd.h>

#include "class_reader.h"
#include "io.h"

int main() {
  beangen::FdSource in(STDIN_FILENO);
  beangen::FdSink sink(STDOUT_FILENO);
  beangen::FdSink errors(STDERR_FILENO);
  beangen::Output out(sink);
  return beangen::runBeangen(in, out, errors);
}
