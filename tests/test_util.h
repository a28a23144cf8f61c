// Helpers shared by the unit tests: runs of the reader, the writer and the
// whole tool in memory, with the large buffers at any size.
#ifndef BEANGEN_TESTS_TEST_UTIL_H_
#define BEANGEN_TESTS_TEST_UTIL_H_

#include <string>
#include <string_view>
#include <vector>

#include "class_description.h"
#include "class_reader.h"
#include "fake_streams.h"
#include "field_types.h"
#include "reference.h"
#include "run.h"

namespace beangen {

// Returns `text` read back as the diagnostics escape it: \\ is a backslash,
// \xNN the byte NN, any other backslash itself.
inline std::string unescaped(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      bytes += '\\';
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      bytes += static_cast<char>(
          std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// Buffer sizes from the tool's own down to the least that work: 1-byte read
// and output buffers, arena chunks that hold one short name, one field per
// block. Every row of a reader or writer test runs with each.
inline std::vector<BufferSizes> allBufferSizes() {
  std::vector<BufferSizes> all = {BufferSizes()};
  for (size_t n = 1; n <= 7; ++n) {
    all.push_back(BufferSizes{
        ReaderSizes{n, 2 * NameArena::kSlack << (n % 2), size_t{8} << (n % 3)},
        n});
  }
  return all;
}

// Describes `sizes` for a test's trace.
inline std::string describeSizes(const BufferSizes& sizes) {
  return "read " + std::to_string(sizes.reader.read) + ", output " +
         std::to_string(sizes.output) + ", chunk " +
         std::to_string(sizes.reader.arenaChunk) + ", block " +
         std::to_string(sizes.reader.fieldBlock);
}

// Returns what beangen prints for the fault of `read`.
inline std::string faultText(const ReadOutcome& read) {
  StringSink sink;
  Output out(sink);
  printReadFault(read, out);
  out.flush();
  return sink.bytes;
}

// Reads a description from `input`, served `chunk` bytes at a time, and
// stores what beangen prints for its fault in `*printed_text` when given.
inline ReadOutcome describe(std::string_view input,
                            std::string* printed_text = nullptr,
                            size_t chunk = SIZE_MAX,
                            const BufferSizes& sizes = BufferSizes()) {
  MemorySource in(input, chunk);
  ReadOutcome read = readClassDescription(in, sizes.reader);
  if (printed_text != nullptr) *printed_text = faultText(read);
  return read;
}

// Returns the type tokens of the table as a diagnostic lists them: "int,
// String, ...".
inline std::string typeList() {
  std::string list;
  for (const FieldTypeRow& row : kFieldTypes) {
    list += (list.empty() ? "" : ", ") + std::string(row.typeToken);
  }
  return list;
}

// A field as a description holds it: its type token and its name.
struct Field {
  std::string type;
  std::string name;

  bool operator==(const Field& other) const {
    return type == other.type && name == other.name;
  }
};

// Returns the fields of `description`, in order.
inline std::vector<Field> fieldsOf(const ClassDescription& description) {
  std::vector<Field> fields;
  description.fields.forEach(
      description.names.locator(),
      [&](FieldType type, const char* name, uint64_t size) {
        fields.push_back(
            Field{std::string(rowOf(type).typeToken), std::string(name, size)});
      });
  return fields;
}

// The result of a whole run in memory.
struct RunResult {
  int status;
  std::string out;
  std::string errors;
};

inline RunResult runOn(ByteSource& in, ByteSink& sink,
                       const BufferSizes& sizes = BufferSizes()) {
  StringSink errors;
  int status = runBeangen(in, sink, errors, sizes);
  return RunResult{status, "", errors.bytes};
}

inline RunResult runOn(std::string_view input, size_t chunk = SIZE_MAX,
                       const BufferSizes& sizes = BufferSizes()) {
  MemorySource in(input, chunk);
  StringSink sink;
  RunResult run = runOn(in, sink, sizes);
  run.out = sink.bytes;
  return run;
}

// The reference run on `input`: what runOn(input) must give.
inline RunResult referenceRun(std::string_view input) {
  RunResult run{0, "", ""};
  run.status = reference::run(input, &run.out);
  return run;
}

}  // namespace beangen

#endif  // BEANGEN_TESTS_TEST_UTIL_H_
