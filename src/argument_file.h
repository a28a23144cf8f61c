// beangen-build's argument files: an argument @FILE stands for the
// arguments that FILE holds, written as javac and the JDK's tools read them
// (doc/protocol.md), so that no count of descriptions makes a command line
// too long for the system.
#ifndef BEANGEN_ARGUMENT_FILE_H_
#define BEANGEN_ARGUMENT_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "file_system.h"

namespace beangen {

// The most bytes an argument file may hold.
constexpr uint64_t kLongestArgumentFile = uint64_t{64} << 20;

// Appends the arguments that an argument file of `bytes` holds to
// `*arguments`. Returns an empty text, or what is wrong with the file (a NUL
// byte, a quote that its line does not close) with where in `*at`.
std::string splitArgumentFile(std::string_view bytes,
                              std::vector<std::string>* arguments,
                              Location* at);

// Puts `arguments` in `*expanded` with each @FILE among them replaced by the
// arguments that FILE holds, read through `files`, and each @@NAME by
// @NAME, up to the first "--", which ends the options whether a file or the
// command line holds it. An argument that a file holds is taken as it is.
// Returns false, with the fault in `*diagnostics`, where a file cannot be
// read or is not of the form.
bool expandArgumentFiles(const std::vector<std::string>& arguments,
                         FileSystem& files, std::vector<std::string>* expanded,
                         std::vector<Diagnostic>* diagnostics);

}  // namespace beangen

#endif  // BEANGEN_ARGUMENT_FILE_H_
