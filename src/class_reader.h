// The run of the tool, and the reader that turns its input into a class
// description.
#ifndef BEANGEN_CLASS_READER_H_
#define BEANGEN_CLASS_READER_H_

#include <cstddef>

#include "byte_stream.h"
#include "class_description.h"
#include "platform.h"
#include "scanner.h"

namespace beangen {

// The sizes of the large buffers. The tool uses the defaults; the tests make
// them tiny, so that a run crosses every refill, chunk and flush boundary.
// The read and output buffers stay in the processor's cache at 256 KiB, and
// the arena and the fields fill whole huge pages.
struct BufferSizes {
  size_t read = (256 << 10) - Scanner::kPadding;
  size_t output = Output::kDefaultCapacity;
  size_t arenaChunk = platform::kHugePage;
  size_t fieldBlock = platform::kHugePage;
};

// Why a read ended short of a description, apart from the input's own
// errors: a read error (its errno) or exhausted memory.
struct ReadFault {
  int readError = 0;
  bool outOfMemory = false;
};

// Reads a class description from `in`: a class name, then (type, name) pairs
// up to the end of input. On a rejected type token or a missing token prints
// the error text on `out` and returns the empty description; a rejected
// token is the last byte taken from `in`, where `in` can give back the rest.
// On a read error or exhausted memory prints nothing, says which in
// `*fault`, and returns the empty description.
ClassDescription readClassDescription(ByteSource& in, Output& out,
                                      const BufferSizes& sizes,
                                      ReadFault* fault);

// Prints "Error. Usage: " on `out` and returns the empty description.
ClassDescription usageError(Output& out);

// The whole run: reads a description from `in` and, if it has a field, writes
// its class to `sink`. Read and write errors and exhausted memory are
// reported on `errors`, and a failed read or exhausted memory writes nothing
// to `sink`. Returns the exit status: 0 when the class was written, else 1.
int runBeangen(ByteSource& in, ByteSink& sink, ByteSink& errors,
               const BufferSizes& sizes = BufferSizes());

}  // namespace beangen

#endif  // BEANGEN_CLASS_READER_H_
