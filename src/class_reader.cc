#include "class_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "arena.h"
#include "class_writer.h"
#include "field_types.h"

#if defined(__GNUC__)
#define BEANGEN_NOINLINE __attribute__((noinline))
#elif defined(_MSC_VER)
#define BEANGEN_NOINLINE __declspec(noinline)
#else
#define BEANGEN_NOINLINE
#endif

namespace beangen {
namespace {

// Splits the input into whitespace-separated tokens. The input streams
// through one read buffer, which the scanner goes through a window at a
// time; a token that the buffer's end cuts is gathered in the arena as it
// arrives, whatever its length.
class Tokenizer {
 public:
  enum class Next { kToken, kEnd, kReadError, kOutOfMemory };

  // Reads through `buffer`, of `capacity` bytes and Scanner::kPadding more;
  // the scanner keeps its boundaries in `boundaries`.
  Tokenizer(ByteSource& in, NameArena& arena, char* buffer, size_t capacity,
            uint32_t* boundaries)
      : in_(in),
        arena_(arena),
        buffer_(buffer),
        capacity_(capacity),
        scanner_(boundaries) {}

  // Takes the next token: kToken, with token() set until the next call;
  // kEnd when only whitespace was left; kReadError, with error() set; or
  // kOutOfMemory when a token did not fit.
  Next next() {
    // Most tokens stand whole in the window the scanner went through.
    if (boundary_ + 2 <= scanner_.count() && !in_token_ && !gathered_) {
      size_t start = scanner_[boundary_];
      position_ = scanner_[boundary_ + 1];
      boundary_ += 2;
      token_ = std::string_view(buffer_ + start, position_ - start);
      return Next::kToken;
    }
    return nextSlowly();
  }

  // Calls take(type, name) for each pair of tokens standing whole in the
  // scanner's window, as most do, until it returns false; the tokens of a
  // pair it takes are taken, as by next().
  template <typename Take>
  void forWholePairs(Take&& take) {
    if (in_token_ || gathered_) return;
    const uint32_t* const boundaries = scanner_.boundaries();
    const uint32_t* at = boundaries + boundary_;
    const uint32_t* const end = boundaries + scanner_.count();
    const char* const buffer = buffer_;
    while (end - at >= 4) {
      std::string_view type(buffer + at[0], at[1] - at[0]);
      std::string_view name(buffer + at[2], at[3] - at[2]);
      at += 4;
      if (!take(type, name)) break;
    }
    if (at != boundaries + boundary_) position_ = at[-1];
    boundary_ = static_cast<size_t>(at - boundaries);
  }

  // next() where the window ends or a token began in an earlier read. Kept
  // apart, so that next() stays small enough to inline.
  BEANGEN_NOINLINE Next nextSlowly() {
    if (gathered_) {
      arena_.drop();
      gathered_ = false;
    }
    for (;;) {
      if (boundary_ < scanner_.count()) {
        if (!in_token_) {
          start_ = scanner_[boundary_++];
          in_token_ = true;
          if (boundary_ == scanner_.count()) continue;
        }
        size_t end = scanner_[boundary_++];
        in_token_ = false;
        position_ = end;
        if (!gathering_) {
          token_ = std::string_view(buffer_ + start_, end - start_);
          return Next::kToken;
        }
        gathering_ = false;
        gathered_ = true;
        if (!arena_.append(buffer_, end)) return Next::kOutOfMemory;
        token_ = arena_.open();
        return Next::kToken;
      }
      if (scanned_ < limit_) {
        size_t size = std::min(limit_ - scanned_, Scanner::kWindow);
        scanner_.scan(buffer_ + scanned_, size, !in_token_,
                      static_cast<uint32_t>(scanned_));
        scanned_ += size;
        boundary_ = 0;
        continue;
      }
      // The buffer is used up. A token that goes on past it waits in the
      // arena for the rest.
      if (in_token_) {
        size_t from = gathering_ ? 0 : start_;
        if (!arena_.append(buffer_ + from, limit_ - from)) {
          return Next::kOutOfMemory;
        }
        gathering_ = true;
      }
      Next filled = refill();
      if (filled == Next::kToken) continue;
      if (filled == Next::kEnd && in_token_) {
        in_token_ = gathering_ = false;
        gathered_ = true;
        token_ = arena_.open();
        return Next::kToken;
      }
      return filled;
    }
  }

  // Returns the last token.
  std::string_view token() const { return token_; }

  // Keeps the last token in the arena, and puts where in `*name`. Returns
  // false when memory is exhausted.
  bool keep(NameRef* name) {
    name->size = token_.size();
    if (gathered_) {
      gathered_ = false;
      arena_.keep(&name->place);
      return true;
    }
    // A token in the read buffer has the scanner's padding after it.
    static_assert(Scanner::kPadding >= NameArena::kSlack, "padded tokens");
    return arena_.storePadded(token_.data(), token_.size(), &name->place);
  }

  // Returns the errno of the read that failed.
  int error() const { return error_; }

  // Gives the source back the bytes read past the last token.
  void giveBackRest() { in_.giveBack(limit_ - position_); }

  // Gives the source back the bytes read past `token`, which stands whole
  // in the read buffer.
  void giveBackAfter(std::string_view token) {
    in_.giveBack(limit_ -
                 static_cast<size_t>(token.data() + token.size() - buffer_));
  }

 private:
  // Reads the next bytes into the buffer: kToken when there are some, kEnd
  // or kReadError. After the end or an error the source is not asked again:
  // at a terminal, each read after the end would wait for one more
  // end-of-file key.
  Next refill() {
    if (ended_) return error_ != 0 ? Next::kReadError : Next::kEnd;
    IoResult read = readRetrying(in_, buffer_, capacity_);
    limit_ = read.count;
    position_ = scanned_ = boundary_ = 0;
    scanner_.clear();
    if (read.error != 0) {
      error_ = read.error;
      ended_ = true;
      return Next::kReadError;
    }
    ended_ = read.count == 0;
    return ended_ ? Next::kEnd : Next::kToken;
  }

  ByteSource& in_;
  NameArena& arena_;
  char* buffer_;
  size_t capacity_;
  Scanner scanner_;
  size_t boundary_ = 0;  // the next of the scanner's boundaries
  size_t scanned_ = 0;   // the end of the bytes scanned
  size_t limit_ = 0;     // the end of the bytes read
  size_t position_ = 0;  // just after the last token
  size_t start_ = 0;     // where the token being read starts
  std::string_view token_;
  bool in_token_ = false;   // past a token's start, before its end
  bool gathering_ = false;  // the token being read began in an earlier read
  bool gathered_ = false;   // the last token is the arena's open name
  bool ended_ = false;
  int error_ = 0;
};

using Next = Tokenizer::Next;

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
    if (!arena.storePadded(name.data(), name.size(), &ref.place) ||
        !fields.push(*type, ref)) {
      exhausted = true;
      return false;
    }
    names = arena.beginRun();
    run = fields.beginRun(names.place);
    return true;
  });
  arena.endRun(names);
  fields.endRun(run, names.place);
  if (exhausted || !description->countFields()) {
    fault->outOfMemory = true;
    return false;
  }
  if (!rejected.empty()) {
    tokens.giveBackAfter(rejected);
    reportInvalidType(rejected, out);
    usageError(out);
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
    usageError(out);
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
    if (next == Next::kEnd) return description->fieldCount > 0;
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
    if (!tokens.keep(&name) || !description->addField(*type, name)) {
      return failed(Next::kOutOfMemory);
    }
  }
}

// Reports a failed read or write, with the system's reason, on `errors`.
void report(ByteSink& errors, const char* what, int error) {
  const std::string_view kParts[] = {"beangen: ", what, ": ",
                                     platform::errorText(error)};
  char line[512];  // a longer reason is cut; the line still ends
  size_t size = 0;
  for (std::string_view part : kParts) {
    size_t n = std::min(part.size(), sizeof line - 1 - size);
    std::memcpy(line + size, part.data(), n);
    size += n;
  }
  line[size++] = '\n';
  writeAll(errors, line, size);
}

int reportOutOfMemory(ByteSink& errors) {
  static constexpr char kMessage[] = "beangen: out of memory\n";
  writeAll(errors, kMessage, sizeof kMessage - 1);
  return 1;
}

}  // namespace

ClassDescription usageError(Output& out) {
  out << "Error. Usage: ";
  return ClassDescription();
}

ClassDescription readClassDescription(ByteSource& in, Output& out,
                                      const BufferSizes& sizes,
                                      ReadFault* fault) {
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

int runBeangen(ByteSource& in, ByteSink& sink, ByteSink& errors,
               const BufferSizes& sizes) {
  Output out(sink, sizes.output);
  if (!out.allocated()) return reportOutOfMemory(errors);
  ReadFault fault;
  ClassDescription description = readClassDescription(in, out, sizes, &fault);
  if (fault.outOfMemory) return reportOutOfMemory(errors);
  if (fault.readError != 0) {
    report(errors, "read error", fault.readError);
    return 1;
  }
  if (description.fieldCount > 0) writeClassSource(description, out);
  if (!out.flush()) {
    report(errors, "write error", out.error());
    return 1;
  }
  return description.fieldCount > 0 ? 0 : 1;
}

}  // namespace beangen
