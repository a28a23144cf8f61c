// The playground page's module: beangen, and beangen-build's header and item
// constructors, run in memory on the bytes the page hands it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "java_file.h"
#include "class_reader.h"
#include "java_names.h"
#include "run.h"

namespace {

// What the last run wrote: the class file, or the error text.
beangen::BufferSink written;

// Writes `text` as what the run wrote. Returns `status`.
int say(std::string_view text, int status) {
  written = beangen::BufferSink();
  written.write(text.data(), text.size());
  return status;
}

// Splits the imports at newlines, spaces and commas.
std::vector<std::string> splitImports(std::string_view text) {
  std::vector<std::string> names;
  std::string name;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == ' ' || c == '\t' || c == ',') {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else {
      name += c;
    }
  }
  if (!name.empty()) names.push_back(name);
  return names;
}

}  // namespace

extern "C" {

// Runs on the `size` bytes at `input` what beangen does with them on
// standard input, and writes the class file as beangen-build does with
// --package `package_name`, --import for each of `imports` (separated by
// newlines, spaces or commas) and, where `item_constructor`,
// --item-constructor. Returns the exit status: beangen's 0 or 1, or 2 for a
// package or import that is no Java name, as beangen-build's. What it wrote
// is at beangen_output(), beangen_output_size() bytes.
int beangen_run(const char* input, size_t size, const char* package_name,
                const char* imports, int item_constructor) {
  std::vector<std::string> names = splitImports(imports);
  std::string fault = beangen::settingsFault(package_name, names);
  if (!fault.empty()) return say("beangen-build: error: " + fault + "\n", 2);
  written = beangen::BufferSink();
  beangen::BytesSource in(std::string_view(input, size));
  beangen::Output out(written);
  if (!out.allocated()) return say("beangen: out of memory\n", 1);
  beangen::ReadOutcome read = beangen::readClassDescription(in);
  if (read.fault.kind == beangen::ReadFault::Kind::kOutOfMemory) {
    return say("beangen: out of memory\n", 1);
  }
  if (read.ok()) {
    beangen::writeJavaFile(read.description,
                            beangen::classHeader(package_name, names),
                            item_constructor != 0, out);
  } else {
    beangen::printReadFault(read, out);
  }
  if (!out.flush()) return say("beangen: out of memory\n", 1);
  return read.ok() ? 0 : 1;
}

// Returns where the last run's text starts.
const char* beangen_output() { return written.bytes().data(); }

// Returns the last run's text's length in bytes.
size_t beangen_output_size() { return written.bytes().size(); }

}  // extern "C"
