// The reader: turns the input into a class description.
#ifndef BEANGEN_CLASS_READER_H_
#define BEANGEN_CLASS_READER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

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
// fault that ended the read. After a fault only faultToken() and the fault
// itself are to be read.
struct ReadOutcome {
  ReadOutcome() = default;
  // An outcome whose description keeps its names in chunks of `arena_chunk`
  // bytes and its fields in blocks of `field_block` bytes.
  ReadOutcome(size_t arena_chunk, size_t field_block)
      : description(arena_chunk, field_block) {}

  ReadFault fault;
  // Where the class name starts in the input, once one was read.
  uint64_t classNameOffset = 0;
  // kInvalidType: the rejected token, kept among the description's names.
  NameRef rejected;
  // kNoName: the type that has no name after it.
  FieldType nameless = FieldType::kInt;
  ClassDescription description;
  // Where each field's name starts in the input, in field order, where the
  // read was asked to keep them.
  PodArray<uint64_t> namePlaces;

  bool ok() const { return fault.kind == ReadFault::Kind::kNone; }

  // Returns the token at fault: the rejected type token, the type token
  // with no name after it, or the class name with no fields; else nothing.
  std::string_view faultToken() const;
};

// Whether a read keeps where each field's name starts, for diagnostics.
enum class Places : uint8_t { kNone, kNames };

// Reads a class description from `in`: a class name, then (type, name)
// pairs up to the end of input. Prints nothing: a fault comes back in the
// outcome, and reading stops at it. A rejected token is the last byte taken
// from `in`, where `in` can give back the rest.
ReadOutcome readClassDescription(ByteSource& in,
                                 const ReaderSizes& sizes = ReaderSizes(),
                                 Places places = Places::kNone);

}  // namespace beangen

#endif  // BEANGEN_CLASS_READER_H_
