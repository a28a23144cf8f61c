// The reader: turns the input into a class description.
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
// the error text on `out` and returns a description with no field; a
// rejected token is the last byte taken from `in`, where `in` can give back
// the rest. On a read error or exhausted memory prints nothing, says which
// in `*fault`, and returns a description with no field.
ClassDescription readDescription(ByteSource& in, Output& out,
                                 const BufferSizes& sizes, ReadFault* fault);

}  // namespace beangen

#endif  // BEANGEN_CLASS_READER_H_
