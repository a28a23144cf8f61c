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

// Returns the outcome of `fault`, with no description.
ReadOutcome faulted(ReadFault fault) {
  ReadOutcome outcome;
  outcome.fault = fault;
  return outcome;
}

// Returns the outcome of a tokenizer that stopped with `taken` where a
// token was needed, for a read error or exhausted memory.
ReadOutcome failed(const Taken& taken) {
  ReadFault fault;
  fault.kind = taken.kind == Taken::Kind::kReadError ? Kind::kReadError
                                                     : Kind::kOutOfMemory;
  fault.error = taken.error;
  return faulted(fault);
}

// Reads the pairs that stand whole in the scanner's window into
// `*description`, the fast way, and where kPlaces asks, where each name
// starts into `*places`. Returns the fault that stopped it, or kNone; for
// kInvalidType the rejected token, still in the read buffer, goes in
// `*rejected`.
template <bool kPlaces>
ReadFault readWholePairs(Tokenizer& tokens, ClassDescription* description,
                         std::string_view* rejected,
                         PodArray<uint64_t>* places) {
  ReadFault fault;
  description->appendFast([&](auto& append) {
    tokens.forWholePairs(
        [&](std::string_view type_token, std::string_view name) {
          // Both tokens stand in the read buffer, with its padding after them.
          std::optional<FieldType> type = checkFieldType(type_token);
          if (!type) {
            tokens.giveBackAfter(type_token);
            fault = ReadFault{Kind::kInvalidType, tokens.offsetOf(type_token),
                              type_token.size(), 0};
            *rejected = type_token;
            return false;
          }
          if (!append(*type, name)) {
            fault.kind = Kind::kOutOfMemory;
            return false;
          }
          if constexpr (kPlaces) {
            if (!places->push(tokens.offsetOf(name))) {
              fault.kind = Kind::kOutOfMemory;
              return false;
            }
          }
          return true;
        });
    return 0;
  });
  return fault;
}

// Returns the outcome of the rejected type `token` of `fault`, kept in the
// arena of `*outcome` while `tokens` still holds it.
ReadOutcome rejectedType(Tokenizer& tokens, std::string_view token,
                         ReadFault fault, ReadOutcome* outcome) {
  if (!tokens.keep(token, &outcome->rejected)) {
    return faulted(ReadFault{Kind::kOutOfMemory, 0, 0, 0});
  }
  outcome->fault = fault;
  return std::move(*outcome);
}

// Reads a description into `*outcome` with `tokens`, and where kPlaces asks,
// where each name starts; the reader's states are the places in the code.
template <bool kPlaces>
ReadOutcome readWith(Tokenizer& tokens, ReadOutcome* outcome) {
  ClassDescription* description = &outcome->description;
  Taken taken = tokens.next();
  if (taken.kind == Taken::Kind::kEnd) {
    return faulted(ReadFault{Kind::kNoClassName, taken.offset, 0, 0});
  }
  if (taken.kind != Taken::Kind::kToken) return failed(taken);
  outcome->classNameOffset = taken.offset;
  const ReadFault kNoFields{Kind::kNoFields, taken.offset, taken.token.size(),
                            0};
  if (!tokens.keep(taken.token, &description->className)) {
    return faulted(ReadFault{Kind::kOutOfMemory, 0, 0, 0});
  }
  for (;;) {
    std::string_view rejected;
    ReadFault fault = readWholePairs<kPlaces>(tokens, description, &rejected,
                                              &outcome->namePlaces);
    if (fault.kind == Kind::kInvalidType) {
      return rejectedType(tokens, rejected, fault, outcome);
    }
    if (fault.kind != Kind::kNone) return faulted(fault);
    // A pair that the scanner's window cuts, or the end: a type, or the
    // end; then a name.
    taken = tokens.next();
    if (taken.kind == Taken::Kind::kEnd) {
      // The class name stays readable, as the fault's token.
      if (description->fieldCount() == 0) outcome->fault = kNoFields;
      return std::move(*outcome);
    }
    if (taken.kind != Taken::Kind::kToken) return failed(taken);
    std::optional<FieldType> type = checkFieldType(taken.token);
    const ReadFault kAtType{Kind::kInvalidType, taken.offset,
                            taken.token.size(), 0};
    if (!type) {
      tokens.giveBackRest();
      return rejectedType(tokens, taken.token, kAtType, outcome);
    }
    taken = tokens.next();
    if (taken.kind == Taken::Kind::kEnd) {
      ReadFault no_name = kAtType;
      no_name.kind = Kind::kNoName;
      ReadOutcome nameless = faulted(no_name);
      nameless.nameless = *type;
      return nameless;
    }
    if (taken.kind != Taken::Kind::kToken) return failed(taken);
    NameRef name;
    if (!tokens.keep(taken.token, &name) ||
        !description->fields.push(*type, name)) {
      return faulted(ReadFault{Kind::kOutOfMemory, 0, 0, 0});
    }
    if constexpr (kPlaces) {
      if (!outcome->namePlaces.push(taken.offset)) {
        return faulted(ReadFault{Kind::kOutOfMemory, 0, 0, 0});
      }
    }
  }
}

}  // namespace

std::string_view ReadOutcome::faultToken() const {
  switch (fault.kind) {
    case Kind::kInvalidType:
      return description.text(rejected);
    case Kind::kNoName:
      return rowOf(nameless).typeToken;
    case Kind::kNoFields:
      return description.text(description.className);
    case Kind::kNone:
    case Kind::kNoClassName:
    case Kind::kReadError:
    case Kind::kOutOfMemory:
      break;
  }
  return std::string_view();
}

ReadOutcome readClassDescription(ByteSource& in, const ReaderSizes& sizes,
                                 Places places) {
  // A pipe this large lets its writer run ahead, and the two take turns
  // less often: 500 MB come through in a third of the time that the usual
  // 64 KiB take.
  constexpr size_t kPipeSize = 1 << 20;
  ReadOutcome outcome(sizes.arenaChunk, sizes.fieldBlock);
  // The read buffer, its padding, then the scanner's boundaries; the
  // scanner counts offsets in 32 bits.
  size_t capacity = std::min(sizes.read, size_t{1} << 30);
  size_t boundaries_at = (capacity + Scanner::kPadding + 3) & ~size_t{3};
  LargeBuffer buffer(boundaries_at + Scanner::kWindow * sizeof(uint32_t));
  if (buffer.data() == nullptr) {
    return faulted(ReadFault{Kind::kOutOfMemory, 0, 0, 0});
  }
  in.prepare(kPipeSize);
  Tokenizer tokens(in, outcome.description.names, buffer.data(), capacity,
                   reinterpret_cast<uint32_t*>(buffer.data() + boundaries_at));
  return places == Places::kNames ? readWith<true>(tokens, &outcome)
                                  : readWith<false>(tokens, &outcome);
}

}  // namespace beangen
