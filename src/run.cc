#include "run.h"

#include <algorithm>
#include <cstring>

#include "class_writer.h"
#include "platform.h"

namespace beangen {
namespace {

// Reports a failed read or write, with the system's reason, on `errors`.
void report(ByteSink& errors, const char* what, int error) {
  const std::string_view kParts[] = {"beangen: ", what, ": ",
                                     platform::errorText(error)};
  char line[512];  // a longer reason is cut; the line still ends
  size_t size = 0;
  for (std::string_view part : kParts) {
    size_t n = std::min(part.size(), sizeof line - 1 - size);
    std::memcpy(line + size, part.data(), n);
    size += n;
  }
  line[size++] = '\n';
  writeAll(errors, line, size);
}

int reportOutOfMemory(ByteSink& errors) {
  static constexpr char kMessage[] = "beangen: out of memory\n";
  writeAll(errors, kMessage, sizeof kMessage - 1);
  return 1;
}

}  // namespace

int runBeangen(ByteSource& in, ByteSink& sink, ByteSink& errors,
               const BufferSizes& sizes) {
  Output out(sink, sizes.output);
  if (!out.allocated()) return reportOutOfMemory(errors);
  ReadFault fault;
  ClassDescription description = readDescription(in, out, sizes, &fault);
  if (fault.outOfMemory) return reportOutOfMemory(errors);
  if (fault.readError != 0) {
    report(errors, "read error", fault.readError);
    return 1;
  }
  bool has_fields = description.fieldCount() > 0;
  if (has_fields) writeClass(description, out);
  if (!out.flush()) {
    report(errors, "write error", out.error());
    return 1;
  }
  return has_fields ? 0 : 1;
}

}  // namespace beangen
