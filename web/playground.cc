// The playground page's module: beangen, and beangen-build's making of a
// class with its header, item constructors and checks, run on the bytes the
// page hands it; beangen-build's rules for the names of files and for what
// its diagnostics escape, which the page shows by.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "class_maker.h"
#include "class_reader.h"
#include "class_writer.h"
#include "diagnostics.h"
#include "java_names.h"
#include "run.h"

namespace {

// What the last run gave besides its output: the explanation of an error in
// beangen-build's words, a line each; the name of the file the class is
// saved as, or why it cannot be.
std::string explanation;
std::string file_name;
std::string file_fault;

// The page's side of a run: the description's bytes, read piece by piece
// from the page, from the start again after Module.rewind(); and what the
// run writes, handed to the page as it is written. So the module's memory
// holds no copy of a large description or class.
EM_JS(size_t, beangen_read_input, (char* buffer, size_t capacity),
      { return Module.readInput(buffer, capacity); });
EM_JS(void, beangen_rewind_input, (), { Module.rewindInput(); });
EM_JS(void, beangen_write_output, (const char* data, size_t size),
      { Module.writeOutput(data, size); });
EM_JS(void, beangen_drop_output, (), { Module.dropOutput(); });

class PageSource : public beangen::ByteSource {
 public:
  beangen::IoResult read(char* buffer, size_t capacity) override {
    return beangen::IoResult{beangen_read_input(buffer, capacity), 0};
  }
};

class PageSink : public beangen::ByteSink {
 public:
  beangen::IoResult write(const char* data, size_t size) override {
    beangen_write_output(data, size);
    return beangen::IoResult{size, 0};
  }
};

// Reads the description from its start into `*bytes`: its first `most`
// bytes, and more where there are.
void readInput(uint64_t most, std::string* bytes) {
  beangen_rewind_input();
  PageSource in;
  char buffer[64 << 10];
  while (bytes->size() <= most) {
    size_t got = in.read(buffer, sizeof buffer).count;
    if (got == 0) break;
    bytes->append(buffer, got);
  }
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

// Adds `diagnostic` to the explanation as the page shows it: "line 1,
// column 7: MESSAGE", "line 2, column 5: note: MESSAGE", or the message
// alone for no place; escaped as beangen-build's diagnostics are, so that
// nothing in it hides or turns the text's direction.
void explain(const beangen::Diagnostic& diagnostic) {
  if (!explanation.empty()) explanation += "\n";
  if (diagnostic.at.line != 0) {
    explanation += "line " + std::to_string(diagnostic.at.line) + ", column " +
                   std::to_string(diagnostic.at.column) + ": ";
  }
  if (diagnostic.severity == beangen::Diagnostic::Severity::kNote) {
    explanation += "note: ";
  }
  explanation += beangen::escaped(diagnostic.message);
}

// Runs beangen on the description: its class or its exact error text, the
// explanation of an error (every fault of the description, in
// beangen-build's words), and the name of the class's file. Returns its
// exit status, or -1 where memory ran out.
int runBeangen() {
  PageSource in;
  beangen::ReadOutcome read = beangen::readClassDescription(in);
  if (read.fault.kind == beangen::ReadFault::Kind::kOutOfMemory) return -1;
  PageSink sink;
  beangen::Output out(sink);
  if (!out.allocated()) return -1;
  if (read.ok()) {
    beangen::writeClassSource(read.description, out);
    file_name = beangen::javaFileNameOf(
        read.description.text(read.description.className), &file_fault);
  } else {
    beangen::printReadFault(read, out);
    // Every fault, where beangen-build would read the description; else
    // the reader's, its place from the bytes before it.
    std::string bytes;
    readInput(beangen::kLongestDescription, &bytes);
    if (bytes.size() <= beangen::kLongestDescription) {
      for (const beangen::Diagnostic& diagnostic :
           beangen::makeClass("", bytes, beangen::ClassSettings())
               .diagnostics) {
        explain(diagnostic);
      }
    } else {
      bytes.clear();
      readInput(read.fault.offset, &bytes);
      beangen::Diagnostic diagnostic;
      diagnostic.at = beangen::locationOf(bytes, read.fault.offset);
      diagnostic.message = beangen::readFaultMessage(read);
      explain(diagnostic);
    }
  }
  if (!out.flush()) return -1;
  return read.ok() ? 0 : 1;
}

// Runs beangen-build's making of one class on the description, with its
// header and constructors and every check of its names. Returns its exit
// status, or -1 where memory ran out.
int runBeangenBuild(const beangen::ClassSettings& settings) {
  std::string bytes;
  readInput(beangen::kLongestDescription, &bytes);
  if (bytes.size() > beangen::kLongestDescription) {
    beangen::Diagnostic diagnostic;
    diagnostic.message = beangen::tooLongDescriptionMessage();
    explain(diagnostic);
    return 1;
  }
  beangen::MadeClass made = beangen::makeClass("", bytes, settings);
  PageSink sink;
  if (made.made) {
    sink.write(made.text.data(), made.text.size());
    file_name = beangen::javaFileNameOf(made.name, &file_fault);
    return 0;
  }
  // Beside beangen-build's words, beangen's own text, where it has one.
  beangen::BytesSource in(bytes);
  beangen::ReadOutcome read = beangen::readClassDescription(in);
  beangen::Output out(sink);
  if (out.allocated()) beangen::printReadFault(read, out);
  if (!out.allocated() || !out.flush()) return -1;
  for (const beangen::Diagnostic& diagnostic : made.diagnostics) {
    explain(diagnostic);
  }
  return 1;
}

// The characters that beangen-build's diagnostics escape, as ranges of
// code points, first and last: made once from its own rule.
std::vector<uint32_t> invisible_ranges;

}  // namespace

extern "C" {

// Runs on the description, which Module.readInput() gives, what beangen
// does with it on standard input, its output to Module.writeOutput(). With
// a package, imports (separated by newlines, spaces or commas) or
// `item_constructor`, writes the class file as beangen-build does with
// those settings, and refuses what it refuses. Returns the exit status:
// beangen's 0 or 1; beangen-build's 0, 1, or 2 for a package or import that
// is no Java name. The explanation of an error is at beangen_explanation();
// the name of the file a class is saved as at beangen_file_name(), or why
// it cannot be at beangen_file_fault().
int beangen_run(const char* package_name, const char* imports,
                int item_constructor) {
  explanation.clear();
  file_name.clear();
  file_fault.clear();
  std::vector<std::string> names = splitImports(imports);
  int status;
  if (*package_name == '\0' && names.empty() && item_constructor == 0) {
    status = runBeangen();
  } else {
    std::string fault = beangen::settingsFault(package_name, names);
    if (!fault.empty()) {
      std::string text = "beangen-build: error: " + fault + "\n";
      PageSink().write(text.data(), text.size());
      explanation = beangen::escaped(fault);
      return 2;
    }
    status = runBeangenBuild(beangen::ClassSettings{
        beangen::classHeader(package_name, names),
        beangen::packageFolder(package_name), item_constructor != 0});
  }
  if (status < 0) {
    // What was written goes, and beangen's words take its place.
    beangen_drop_output();
    static constexpr std::string_view kOutOfMemory = "beangen: out of memory\n";
    PageSink().write(kOutOfMemory.data(), kOutOfMemory.size());
    explanation = "out of memory";
    file_name.clear();
    return 1;
  }
  file_fault = beangen::escaped(file_fault);
  return status;
}

const char* beangen_explanation() { return explanation.data(); }
size_t beangen_explanation_size() { return explanation.size(); }
const char* beangen_file_name() { return file_name.data(); }
size_t beangen_file_name_size() { return file_name.size(); }
const char* beangen_file_fault() { return file_fault.data(); }
size_t beangen_file_fault_size() { return file_fault.size(); }

// Returns the ranges of the characters that cannot be seen as they are
// (isInvisible()), first and last code point of each, in order;
// beangen_invisible_size() numbers.
const uint32_t* beangen_invisible() {
  if (invisible_ranges.empty()) {
    for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
      if (!beangen::isInvisible(c)) continue;
      if (!invisible_ranges.empty() && invisible_ranges.back() + 1 == c) {
        invisible_ranges.back() = c;
      } else {
        invisible_ranges.push_back(c);
        invisible_ranges.push_back(c);
      }
    }
  }
  return invisible_ranges.data();
}
size_t beangen_invisible_size() {
  beangen_invisible();
  return invisible_ranges.size();
}

}  // extern "C"
