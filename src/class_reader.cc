#include "class_reader.h"

#include <algorithm>
#include <string_view>

#include "arena.h"
#include "field_types.h"
#include "scanner.h"
#include "tokenizer.h"

namespace beangen {
namespace {

using Next = Tokenizer::Next;

constexpr std::string_view kUsageError = "Error. Usage: ";

// Reads the pairs that stand whole in the scanner's window into
// `*description`. Short names go straight into the arena and their fields
// into the list, with both kept in registers meanwhile. Returns false,
// having printed the error or set `*fault`, when a type is rejected or
// memory is exhausted.
bool readWholePairs(Tokenizer& tokens, ClassDescription* description,
                    Output& out, ReadFault* fault) {
  NameArena& arena = description->names;
  FieldList& fields = description->fields;
  NameArena::Run names = arena.beginRun();
  FieldList::Run run = fields.beginRun(names.place);
  std::string_view rejected;
  bool exhausted = false;
  tokens.forWholePairs([&](std::string_view type_token, std::string_view name) {
    // Both tokens stand in the read buffer, with its padding after them.
    std::optional<FieldType> type = findFieldTypePadded(type_token);
    if (!type) {
      rejected = type_token;
      return false;
    }
    if (run.hasRoom() && names.store(name.data(), name.size())) {
      FieldList::push(&run, *type, name.size());
      return true;
    }
    // A long name, a full chunk, a new block: the usual way.
    arena.endRun(names);
    fields.endRun(run, names.place);
    NameRef ref{0, name.size()};
    bool stored = arena.storePadded(name.data(), name.size(), &ref.place) &&
                  fields.push(*type, ref);
    names = arena.beginRun();
    run = fields.beginRun(names.place);
    exhausted = !stored;
    return stored;
  });
  arena.endRun(names);
  fields.endRun(run, names.place);
  if (exhausted) {
    fault->outOfMemory = true;
    return false;
  }
  if (!rejected.empty()) {
    tokens.giveBackAfter(rejected);
    reportInvalidType(rejected, out);
    out << kUsageError;
    return false;
  }
  return true;
}

// Reads a description into `*description` with `tokens`; the reader's
// states are the places in the code. Returns false, having printed the
// error text or set `*fault`, when there is no description to write.
bool readWith(Tokenizer& tokens, ClassDescription* description, Output& out,
              ReadFault* fault) {
  auto failed = [&tokens, fault](Next next) {
    if (next == Next::kReadError) {
      fault->readError = tokens.error();
    } else {
      fault->outOfMemory = true;
    }
    return false;
  };
  auto usage = [&out]() {
    out << kUsageError;
    return false;
  };

  Next next = tokens.next();
  if (next == Next::kEnd) return usage();
  if (next != Next::kToken) return failed(next);
  if (!tokens.keep(&description->className)) {
    return failed(Next::kOutOfMemory);
  }
  for (;;) {
    if (!readWholePairs(tokens, description, out, fault)) return false;
    // A pair that the scanner's window cuts, or the end: a type, or the
    // end; then a name.
    next = tokens.next();
    if (next == Next::kEnd) return description->fieldCount() > 0;
    if (next != Next::kToken) return failed(next);
    std::optional<FieldType> type = findFieldTypePadded(tokens.token());
    if (!type) {
      tokens.giveBackRest();
      reportInvalidType(tokens.token(), out);
      return usage();
    }
    next = tokens.next();
    if (next == Next::kEnd) return usage();
    if (next != Next::kToken) return failed(next);
    NameRef name;
    if (!tokens.keep(&name) || !description->fields.push(*type, name)) {
      return failed(Next::kOutOfMemory);
    }
  }
}

}  // namespace

ClassDescription readDescription(ByteSource& in, Output& out,
                                 const BufferSizes& sizes, ReadFault* fault) {
  // A pipe this large lets its writer run ahead, and the two take turns
  // less often: 500 MB come through in a third of the time that the usual
  // 64 KiB take.
  constexpr size_t kPipeSize = 1 << 20;
  *fault = ReadFault();
  ClassDescription description(sizes.arenaChunk, sizes.fieldBlock);
  // The read buffer, its padding, then the scanner's boundaries; the
  // scanner counts positions in 32 bits.
  size_t capacity = std::min(sizes.read, size_t{1} << 30);
  size_t boundaries_at = (capacity + Scanner::kPadding + 3) & ~size_t{3};
  LargeBuffer buffer(boundaries_at + Scanner::kWindow * sizeof(uint32_t));
  if (buffer.data() == nullptr) {
    fault->outOfMemory = true;
    return ClassDescription();
  }
  in.prepare(kPipeSize);
  Tokenizer tokens(in, description.names, buffer.data(), capacity,
                   reinterpret_cast<uint32_t*>(buffer.data() + boundaries_at));
  if (!readWith(tokens, &description, out, fault)) return ClassDescription();
  return description;
}

}  // namespace beangen
