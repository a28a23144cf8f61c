#include "class_reader.h"

#include <algorithm>
#include <string_view>

#include "arena.h"
#include "field_types.h"
#include "scanner.h"
#include "tokenizer.h"

namespace beangen {
namespace {

using Kind = ReadFault::Kind;

// Prints the usage error on `out` and returns the outcome of `fault`.
ReadOutcome usageError(Output& out, ReadFault fault) {
  out << "Error. Usage: ";
  return ReadOutcome{fault, ClassDescription()};
}

// Returns the outcome of a fault that prints nothing.
ReadOutcome silentFault(ReadFault fault) {
  return ReadOutcome{fault, ClassDescription()};
}

// Returns the outcome of a tokenizer that stopped with `taken` where a
// token was needed, for a read error or exhausted memory.
ReadOutcome failed(const Taken& taken) {
  ReadFault fault;
  fault.kind = taken.kind == Taken::Kind::kReadError ? Kind::kReadError
                                                     : Kind::kOutOfMemory;
  fault.error = taken.error;
  return silentFault(fault);
}

// Reads the pairs that stand whole in the scanner's window into
// `*description`, the fast way. Returns the fault that stopped it, with its
// message printed, or kNone.
ReadFault readWholePairs(Tokenizer& tokens, ClassDescription* description,
                         Output& out) {
  ReadFault fault;
  description->appendFast([&](auto& append) {
    tokens.forWholePairs(
        [&](std::string_view type_token, std::string_view name) {
          // Both tokens stand in the read buffer, with its padding after them.
          std::optional<FieldType> type = checkFieldType(type_token, out);
          if (!type) {
            tokens.giveBackAfter(type_token);
            fault = ReadFault{Kind::kInvalidType, tokens.offsetOf(type_token),
                              type_token.size(), 0};
            return false;
          }
          if (!append(*type, name)) {
            fault.kind = Kind::kOutOfMemory;
            return false;
          }
          return true;
        });
    return 0;
  });
  return fault;
}

// Reads a description into `*description` with `tokens`; the reader's
// states are the places in the code.
ReadOutcome readWith(Tokenizer& tokens, ClassDescription* description,
                     Output& out) {
  Taken taken = tokens.next();
  if (taken.kind == Taken::Kind::kEnd) {
    return usageError(out, ReadFault{Kind::kNoClassName, taken.offset, 0, 0});
  }
  if (taken.kind != Taken::Kind::kToken) return failed(taken);
  const ReadFault kNoFields{Kind::kNoFields, taken.offset, taken.token.size(),
                            0};
  if (!tokens.keep(taken.token, &description->className)) {
    return silentFault(ReadFault{Kind::kOutOfMemory, 0, 0, 0});
  }
  for (;;) {
    ReadFault fault = readWholePairs(tokens, description, out);
    if (fault.kind == Kind::kInvalidType) return usageError(out, fault);
    if (fault.kind != Kind::kNone) return silentFault(fault);
    // A pair that the scanner's window cuts, or the end: a type, or the
    // end; then a name.
    taken = tokens.next();
    if (taken.kind == Taken::Kind::kEnd) {
      if (description->fieldCount() == 0) return silentFault(kNoFields);
      return ReadOutcome{ReadFault(), std::move(*description)};
    }
    if (taken.kind != Taken::Kind::kToken) return failed(taken);
    std::optional<FieldType> type = checkFieldType(taken.token, out);
    const ReadFault kAtType{Kind::kInvalidType, taken.offset,
                            taken.token.size(), 0};
    if (!type) {
      tokens.giveBackRest();
      return usageError(out, kAtType);
    }
    taken = tokens.next();
    if (taken.kind == Taken::Kind::kEnd) {
      ReadFault no_name = kAtType;
      no_name.kind = Kind::kNoName;
      return usageError(out, no_name);
    }
    if (taken.kind != Taken::Kind::kToken) return failed(taken);
    NameRef name;
    if (!tokens.keep(taken.token, &name) ||
        !description->fields.push(*type, name)) {
      return silentFault(ReadFault{Kind::kOutOfMemory, 0, 0, 0});
    }
  }
}

}  // namespace

ReadOutcome readClassDescription(ByteSource& in, Output& out,
                                 const ReaderSizes& sizes) {
  // A pipe this large lets its writer run ahead, and the two take turns
  // less often: 500 MB come through in a third of the time that the usual
  // 64 KiB take.
  constexpr size_t kPipeSize = 1 << 20;
  ClassDescription description(sizes.arenaChunk, sizes.fieldBlock);
  // The read buffer, its padding, then the scanner's boundaries; the
  // scanner counts offsets in 32 bits.
  size_t capacity = std::min(sizes.read, size_t{1} << 30);
  size_t boundaries_at = (capacity + Scanner::kPadding + 3) & ~size_t{3};
  LargeBuffer buffer(boundaries_at + Scanner::kWindow * sizeof(uint32_t));
  if (buffer.data() == nullptr) {
    return silentFault(ReadFault{Kind::kOutOfMemory, 0, 0, 0});
  }
  in.prepare(kPipeSize);
  Tokenizer tokens(in, description.names, buffer.data(), capacity,
                   reinterpret_cast<uint32_t*>(buffer.data() + boundaries_at));
  return readWith(tokens, &description, out);
}

}  // namespace beangen
