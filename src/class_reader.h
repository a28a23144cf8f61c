// The reader: turns the input into a class description.
#ifndef BEANGEN_CLASS_READER_H_
#define BEANGEN_CLASS_READER_H_

#include <cstddef>
#include <cstdint>

#include "byte_stream.h"
#include "class_description.h"
#include "scanner.h"

namespace beangen {

// The sizes of the reader's large buffers. The tool uses the defaults; the
// tests make them tiny, so that a run crosses every refill, chunk and block
// boundary.
struct ReaderSizes {
  // 256 KiB with the scanner's padding: the buffer stays in the processor's
  // cache while it is scanned and its names copied.
  size_t read = (256 << 10) - Scanner::kPadding;
  size_t arenaChunk = NameArena::kDefaultChunkSize;
  size_t fieldBlock = FieldList::kDefaultBlockSize;
};

// Why a read gave no description to write.
struct ReadFault {
  enum class Kind : uint8_t {
    kNone,
    kNoClassName,  // no token at all
    kNoFields,     // a class name and nothing more
    kInvalidType,  // a type token that is no type
    kNoName,       // a type token with no name after it
    kReadError,
    kOutOfMemory,
  };

  Kind kind = Kind::kNone;
  // The token at fault, as it stands in the input: the class name for
  // kNoFields, the type token for kInvalidType and kNoName; for
  // kNoClassName the end of the input, with size 0.
  uint64_t offset = 0;
  uint64_t size = 0;
  int error = 0;  // kReadError: the errno of the failed read
};

// The outcome of a read: a description with at least one field, or the
// fault that ended the read (then `description` is not to be read).
struct ReadOutcome {
  ReadFault fault;
  ClassDescription description;

  bool ok() const { return fault.kind == ReadFault::Kind::kNone; }
};

// Reads a class description from `in`: a class name, then (type, name)
// pairs up to the end of input. At an input fault prints its text on `out`
// as soon as it is found ("Invalid type: TOKEN\n" for a rejected type, then
// "Error. Usage: "; nothing for a class name alone) and reads no further: a
// rejected token is the last byte taken from `in`, where `in` can give back
// the rest. A read error or exhausted memory prints nothing.
ReadOutcome readClassDescription(ByteSource& in, Output& out,
                                 const ReaderSizes& sizes = ReaderSizes());

}  // namespace beangen

#endif  // BEANGEN_CLASS_READER_H_
