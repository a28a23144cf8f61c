// The playground page's module: beangen, and beangen-build's header, item
// constructors and checks, run in memory on the bytes the page hands it.
#include <emscripten.h>

#include <cstddef>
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

// What the last run gave: the class file, or beangen's own error text; the
// explanation in beangen-build's words, a line each; the class's name, the
// name of the file it is saved as, or why it cannot be.
beangen::BufferSink written;
std::string explanation;
std::string class_name;
std::string file_name;
std::string file_fault;

// Hands the page the first bytes of a class while the rest is written, so
// that a large class's first screen shows before its last line is made.
EM_JS(void, beangen_first_bytes, (const char* data, size_t size), {
  if (typeof beangenFirstBytes === "function") {
    beangenFirstBytes(HEAPU8.slice(data, data + size));
  }
});

// Passes what beangen writes on to `written`, and its first piece to the
// page as well.
class FirstBytesSink : public beangen::ByteSink {
 public:
  beangen::IoResult write(const char* data, size_t size) override {
    if (!told_) {
      told_ = true;
      beangen_first_bytes(data, size);
    }
    return written.write(data, size);
  }

 private:
  bool told_ = false;
};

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

// Returns `message` about the place `where`, as the page explains it:
// "line 1, column 7: MESSAGE", or the message alone for no place; escaped
// as beangen-build's diagnostics are, so that nothing in it hides or turns
// the text's direction.
std::string explain(beangen::Location where, const std::string& message) {
  std::string shown = beangen::escaped(message);
  if (where.line == 0) return shown;
  return "line " + std::to_string(where.line) + ", column " +
         std::to_string(where.column) + ": " + shown;
}

// Returns `diagnostics` as the page explains them, a line each.
std::string explanationOf(const std::vector<beangen::Diagnostic>& diagnostics) {
  std::string lines;
  for (const beangen::Diagnostic& diagnostic : diagnostics) {
    if (!lines.empty()) lines += "\n";
    lines += explain(diagnostic.at, diagnostic.message);
  }
  return lines;
}

// Runs beangen on `input`: its class or its exact error text, and the
// explanation of an error: every fault of the description, in
// beangen-build's words. Returns its exit status.
int runBeangen(std::string_view input) {
  beangen::BytesSource in(input);
  beangen::ReadOutcome read = beangen::readClassDescription(in);
  if (read.fault.kind == beangen::ReadFault::Kind::kOutOfMemory) return -1;
  FirstBytesSink sink;
  beangen::Output out(sink);
  if (!out.allocated()) return -1;
  if (read.ok()) {
    beangen::writeClassSource(read.description, out);
    class_name = std::string(read.description.text(read.description.className));
  } else {
    beangen::printReadFault(read, out);
    explanation = explanationOf(
        beangen::makeClass("", input, beangen::ClassSettings()).diagnostics);
  }
  if (!out.flush()) return -1;
  return read.ok() ? 0 : 1;
}

// Runs beangen-build's making of one class on `input`, with its header and
// constructors and every check of its names. Returns its exit status.
int runBeangenBuild(std::string_view input,
                    const beangen::ClassSettings& settings) {
  beangen::MadeClass made = beangen::makeClass("", input, settings);
  if (made.made) {
    written.write(made.text.data(), made.text.size());
    class_name = made.name;
    return 0;
  }
  // Beside beangen-build's words, beangen's own text, where it has one.
  beangen::BytesSource in(input);
  beangen::ReadOutcome read = beangen::readClassDescription(in);
  beangen::Output out(written);
  if (out.allocated()) beangen::printReadFault(read, out);
  if (!out.allocated() || !out.flush()) return -1;
  explanation = explanationOf(made.diagnostics);
  return 1;
}

}  // namespace

extern "C" {

// Runs on the `size` bytes at `input` what beangen does with them on
// standard input. With a package, imports (separated by newlines, spaces
// or commas) or `item_constructor`, writes the class file as beangen-build
// does with those settings, and refuses what it refuses. Returns the exit
// status: beangen's 0 or 1; beangen-build's 0, 1, or 2 for a package or
// import that is no Java name. What it wrote is at beangen_output(),
// beangen_output_size() bytes; the explanation of an error at
// beangen_explanation(); the class's name at beangen_class_name(), and the
// name of the file it is saved as at beangen_file_name(), or why it cannot
// be at beangen_file_fault(). A class's first bytes go to beangenFirstBytes
// as well, where the page has one, while the rest is written.
int beangen_run(const char* input, size_t size, const char* package_name,
                const char* imports, int item_constructor) {
  written = beangen::BufferSink();
  explanation.clear();
  class_name.clear();
  file_name.clear();
  file_fault.clear();
  std::string_view bytes(input, size);
  std::vector<std::string> names = splitImports(imports);
  int status;
  if (*package_name == '\0' && names.empty() && item_constructor == 0) {
    status = runBeangen(bytes);
  } else {
    std::string fault = beangen::settingsFault(package_name, names);
    if (!fault.empty()) {
      std::string text = "beangen-build: error: " + fault + "\n";
      written.write(text.data(), text.size());
      explanation = fault;
      return 2;
    }
    status = runBeangenBuild(
        bytes, beangen::ClassSettings{beangen::classHeader(package_name, names),
                                      beangen::packageFolder(package_name),
                                      item_constructor != 0});
  }
  if (status < 0) {
    written = beangen::BufferSink();
    explanation = "out of memory";
    static constexpr std::string_view kOutOfMemory = "beangen: out of memory\n";
    written.write(kOutOfMemory.data(), kOutOfMemory.size());
    return 1;
  }
  if (status == 0) {
    file_name = beangen::javaFileNameOf(class_name, &file_fault);
    file_fault = beangen::escaped(file_fault);
  }
  return status;
}

const char* beangen_output() { return written.bytes().data(); }
size_t beangen_output_size() { return written.bytes().size(); }
const char* beangen_explanation() { return explanation.data(); }
size_t beangen_explanation_size() { return explanation.size(); }
const char* beangen_class_name() { return class_name.data(); }
size_t beangen_class_name_size() { return class_name.size(); }
const char* beangen_file_name() { return file_name.data(); }
size_t beangen_file_name_size() { return file_name.size(); }
const char* beangen_file_fault() { return file_fault.data(); }
size_t beangen_file_fault_size() { return file_fault.size(); }

}  // extern "C"
