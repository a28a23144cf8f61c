// The run of the tool, and the reader that turns its input into a class
// description.
#ifndef BEANGEN_CLASS_READER_H_
#define BEANGEN_CLASS_READER_H_

#include "byte_stream.h"
#include "class_description.h"

namespace beangen {

// Reads a class description from `in`: a class name, then (type, name) pairs
// up to the end of input. On a rejected type token or a missing token prints
// the error text on `out` and returns the empty description. On a read error
// prints nothing, stores its errno in `*read_error` and returns the empty
// description; `*read_error` is 0 otherwise.
ClassDescription readClassDescription(ByteSource& in, Output& out,
                                      int* read_error);

// Prints "Error. Usage: " on `out` and returns the empty description.
ClassDescription usageError(Output& out);

// The whole run: reads a description from `in` and, if it has a field, writes
// its class to `out`. Read and write errors and exhausted memory are reported
// on `errors`. Returns the exit status: 0 when the class was written, else 1.
int runBeangen(ByteSource& in, Output& out, ByteSink& errors);

}  // namespace beangen

#endif  // BEANGEN_CLASS_READER_H_
