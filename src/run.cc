#include "run.h"

#include <algorithm>
#include <cstring>

#include "class_writer.h"
#include "platform.h"

namespace beangen {
namespace {

// Reports a failed read or write, with the system's reason, on `errors`.
// Returns the exit status, 1.
int report(ByteSink& errors, const char* what, int error) {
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
  return 1;
}

int reportOutOfMemory(ByteSink& errors) {
  static constexpr char kMessage[] = "beangen: out of memory\n";
  writeAll(errors, kMessage, sizeof kMessage - 1);
  return 1;
}

// Passes the output on, reporting a failed write. Returns `status`, or 1
// when a write failed.
int finish(Output& out, ByteSink& errors, int status) {
  if (!out.flush()) return report(errors, "write error", out.error());
  return status;
}

}  // namespace

void printReadFault(const ReadOutcome& read, Output& out) {
  switch (read.fault.kind) {
    case ReadFault::Kind::kInvalidType:
      out << "Invalid type: " << read.faultToken() << "\n";
      [[fallthrough]];
    case ReadFault::Kind::kNoClassName:
    case ReadFault::Kind::kNoName:
      out << "Error. Usage: ";
      return;
    case ReadFault::Kind::kNone:
    case ReadFault::Kind::kNoFields:
    case ReadFault::Kind::kReadError:
    case ReadFault::Kind::kOutOfMemory:
      return;
  }
}

int runBeangen(ByteSource& in, ByteSink& sink, ByteSink& errors,
               const BufferSizes& sizes) {
  Output out(sink, sizes.output);
  if (!out.allocated()) return reportOutOfMemory(errors);
  ReadOutcome read = readClassDescription(in, sizes.reader);
  switch (read.fault.kind) {
    case ReadFault::Kind::kNone:
      writeClassSource(read.description, out);
      return finish(out, errors, 0);
    case ReadFault::Kind::kNoClassName:
    case ReadFault::Kind::kNoFields:
    case ReadFault::Kind::kInvalidType:
    case ReadFault::Kind::kNoName:
      printReadFault(read, out);
      return finish(out, errors, 1);
    case ReadFault::Kind::kReadError:
      return report(errors, "read error", read.fault.error);
    case ReadFault::Kind::kOutOfMemory:
      return reportOutOfMemory(errors);
  }
  return 1;
}

}  // namespace beangen
