// beangen-build's whole run: the classes of a project's descriptions made
// in memory, written into the output folder where they differ from what is
// there, and the classes it wrote before that are no longer made removed.
#ifndef BEANGEN_BUILD_RUN_H_
#define BEANGEN_BUILD_RUN_H_

#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"

namespace beangen {

// Runs beangen-build with `arguments` (after the program's name). Prints
// help, the version, the --list and --verbose lines on `out`, diagnostics
// on `errors`. Returns the exit status: 0 when every class is in place, 1
// when a description or a file operation failed, 2 for a usage error.
int runBeangenBuild(const std::vector<std::string>& arguments,
                    std::string_view version, ByteSink& out, ByteSink& errors);

}  // namespace beangen

#endif  // BEANGEN_BUILD_RUN_H_
