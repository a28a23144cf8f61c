// The whole run of the tool: the description read, the class written, and
// the faults of input, output and memory reported.
#ifndef BEANGEN_RUN_H_
#define BEANGEN_RUN_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_stream.h"
#include "class_reader.h"

namespace beangen {

// The sizes of a run's large buffers: the reader's and the output's.
struct BufferSizes {
  ReaderSizes reader;
  size_t output = Output::kDefaultCapacity;
};

// Prints beangen's text for the fault of `read`, if it has one: "Invalid
// type: TOKEN\n" then "Error. Usage: " for a rejected type, "Error. Usage: "
// alone for no class name or a type with no name, nothing for the others.
void printReadFault(const ReadOutcome& read, Output& out);

// beangen's options: each works as the first argument alone.
struct ProgramOption {
  enum class Id : uint8_t { kHelp, kVersion };

  Id id;
  std::string_view name;
  std::string_view summary;  // a few words, as the manual's heading says it
};

inline constexpr ProgramOption kBeangenOptions[] = {
    {ProgramOption::Id::kHelp, "--help", "print the usage"},
    {ProgramOption::Id::kVersion, "--version", "print the version"},
};

// Prints on `out` beangen's usage where the first of the program's
// arguments `argv` (`argc` of them, its name first) is --help, or its name
// and `version` where it is --version. Returns the exit status, 0, or 1
// after a failed write, reported on `errors`; or -1 for any other
// arguments, which change nothing but a one-line note on `errors`: the
// description is read on standard input (typed, where `input_is_terminal`).
int printInformation(int argc, const char* const* argv,
                     std::string_view version, bool input_is_terminal,
                     ByteSink& out, ByteSink& errors);

// Reads a description from `in` and, if it has a field, writes its class to
// `sink`. Read and write errors and exhausted memory are reported on
// `errors`, and a failed read or exhausted memory writes nothing to `sink`.
// Returns the exit status: 0 when the class was written, else 1.
int runBeangen(ByteSource& in, ByteSink& sink, ByteSink& errors,
               const BufferSizes& sizes = BufferSizes());

}  // namespace beangen

#endif  // BEANGEN_RUN_H_
