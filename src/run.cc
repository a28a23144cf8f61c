#include "run.h"

#include <algorithm>
#include <cstring>

#include "class_writer.h"
#include "field_types.h"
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
    // One byte is held back for the line feed, so size stays at 511 or less and the subtraction
    // cannot wrap. Once the line is full, n is 0 and later parts add nothing.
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
  // The size leaves out the terminating null, which must not be printed.
  writeAll(errors, kMessage, sizeof kMessage - 1);
  return 1;
}

// Passes the output on, reporting a failed write. Returns `status`, or 1
// when a write failed.
int finish(Output& out, ByteSink& errors, int status) {
  // A failed flush overrides the status passed in, so a class that was built but not delivered
  // gives 1, not 0.
  if (!out.flush()) return report(errors, "write error", out.error());
  return status;
}

// The usage: its head, the type tokens of the table on a line, its tail.
constexpr std::string_view kUsageHead =
    "usage: beangen < DESCRIPTION > CLASS.java\n"
    "       beangen --help | --version\n"
    "\n"
    "Reads a class description on standard input, a class name and then pairs\n"
    "of a field type and a field name, and prints the Java class with a\n"
    "private field, a setter and a getter for each pair. The field types:\n"
    "  ";
constexpr std::string_view kUsageTail =
    "\n"
    "\n"
    "  $ printf 'Point int x int y' | beangen > Point.java\n"
    "\n"
    "Exits with 0 when the class was written. A wrong description prints\n"
    "\"Error. Usage: \" instead (after \"Invalid type: TOKEN\" for a type\n"
    "that is none) and exits with 1. See man beangen.\n";

// Writes the usage to `out`. Returns 0, or the error of a failed write.
int writeUsage(ByteSink& out) {
  int error = writeAll(out, kUsageHead.data(), kUsageHead.size());
  for (const FieldTypeRow& row : kFieldTypes) {
    if (error == 0 && &row != kFieldTypes) error = writeAll(out, ", ", 2);
    if (error == 0) {
      error = writeAll(out, row.typeToken.data(), row.typeToken.size());
    }
  }
  if (error == 0) error = writeAll(out, kUsageTail.data(), kUsageTail.size());
  return error;
}

}  // namespace

int printInformation(int argc, const char* const* argv,
                     std::string_view version, bool input_is_terminal,
                     ByteSink& out, ByteSink& errors) {
  if (argc < 2) return -1;
  std::string_view first = argv[1];
  const ProgramOption* option = nullptr;
  for (const ProgramOption& row : kBeangenOptions) {
    if (first == row.name) option = &row;
  }
  int error = 0;
  if (option != nullptr) {
    switch (option->id) {
      case ProgramOption::Id::kHelp:
        error = writeUsage(out);
        break;
      case ProgramOption::Id::kVersion: {
        const std::string_view kParts[] = {"beangen ", version, "\n"};
        for (std::string_view part : kParts) {
          if (error == 0) error = writeAll(out, part.data(), part.size());
        }
        break;
      }
    }
  } else {
    // `beangen Contact.txt` would wait, silent, for typing at a terminal,
    // and elsewhere read what standard input holds, maybe nothing, and
    // print "Error. Usage: " where the class was to go.
    static constexpr std::string_view kAtTerminal =
        "beangen: the description is read on standard input, not from "
        "arguments: type it and end with Ctrl-D (on Windows Ctrl-Z, "
        "Enter), or run beangen < FILE\n";
    static constexpr std::string_view kElsewhere =
        "beangen: the description is read on standard input, not from "
        "arguments, which are ignored: run beangen < FILE\n";
    std::string_view note = input_is_terminal ? kAtTerminal : kElsewhere;
    writeAll(errors, note.data(), note.size());
    return -1;
  }
  return error == 0 ? 0 : report(errors, "write error", error);
}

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
    // A class name with no fields prints nothing, yet runBeangen still returns 1 for it.
    case ReadFault::Kind::kNoFields:
    case ReadFault::Kind::kReadError:
    case ReadFault::Kind::kOutOfMemory:
      return;
  }
}

int runBeangen(ByteSource& in, ByteSink& sink, ByteSink& errors,
               const BufferSizes& sizes) {
  Output out(sink, sizes.output);
  // Checked before the first read, so no input is consumed when there is no buffer to write from.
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
      // Nothing has been put into the output yet, so this return and the next need no flush.
      return report(errors, "read error", read.fault.error);
    case ReadFault::Kind::kOutOfMemory:
      return reportOutOfMemory(errors);
  }
  // Each case above returns, so only a kind that none of them names gets here.
  return 1;
}

}  // namespace beangen
