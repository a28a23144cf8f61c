// The tokenizer: splits the input into whitespace-separated tokens. The
// input streams through one read buffer, which the scanner goes through a
// window at a time; a token that the buffer's end cuts is gathered in the
// arena as it arrives, whatever its length.
#ifndef BEANGEN_TOKENIZER_H_
#define BEANGEN_TOKENIZER_H_

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "arena.h"
#include "byte_stream.h"
#include "class_description.h"
#include "scanner.h"

namespace beangen {

// What the tokenizer took: a token, or why there is none.
struct Taken {
  enum class Kind : uint8_t { kToken, kEnd, kReadError, kOutOfMemory };

  Kind kind;
  // kToken: the token, valid until the tokenizer is next called.
  std::string_view token;
  // kToken: where the token starts in the input; kEnd: the input's length.
  uint64_t offset;
  // kReadError: the errno of the failed read.
  int error;
};

class Tokenizer {
 public:
  // Reads `in` through `buffer`, of `capacity` bytes and Scanner::kPadding
  // more; the scanner keeps its boundaries in `boundaries`, an array of
  // Scanner::kWindow. Tokens cut by the buffer's end are gathered in
  // `arena`, as its open name.
  Tokenizer(ByteSource& in, NameArena& arena, char* buffer, size_t capacity,
            uint32_t* boundaries)
      : in_(in),
        arena_(arena),
        buffer_(buffer),
        capacity_(capacity),
        scanner_(boundaries) {}

  // Takes the next token. A token has slack::kTypeMatch readable bytes
  // past its end.
  Taken next() {
    // Most tokens stand whole in the window the scanner went through.
    if (state_ == State::kBetween && boundary_ + 2 <= scanner_.count()) {
      size_t start = scanner_[boundary_];
      position_ = scanner_[boundary_ + 1];
      boundary_ += 2;
      return Taken{Taken::Kind::kToken,
                   std::string_view(buffer_ + start, position_ - start),
                   base_ + start, 0};
    }
    return nextSlowly();
  }

  // Calls take(type, name) for each pair of tokens standing whole in the
  // scanner's window, as most do, until it returns false; the tokens of a
  // pair it takes are taken, as by next(). Each token has
  // Scanner::kPadding readable bytes past its end.
  template <typename Take>
  void forWholePairs(Take&& take) {
    if (state_ != State::kBetween) return;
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

  // Returns where `token`, which forWholePairs() gave, starts in the input.
  uint64_t offsetOf(std::string_view token) const {
    return base_ + static_cast<uint64_t>(token.data() - buffer_);
  }

  // Keeps the last token in the arena, and puts where in `*name`. Returns
  // false when memory is exhausted.
  bool keep(std::string_view token, NameRef* name);

  // Gives the source back the bytes read past the last token.
  void giveBackRest() { in_.giveBack(limit_ - position_); }

  // Gives the source back the bytes read past `token`, which forWholePairs()
  // gave.
  void giveBackAfter(std::string_view token) {
    in_.giveBack(limit_ -
                 static_cast<size_t>(token.data() + token.size() - buffer_));
  }

 private:
  // Where the tokenizer stands between two calls.
  enum class State {
    // Between tokens; the last token, if any, stands in the read buffer.
    kBetween,
    // Inside a token that starts at start_ in the read buffer.
    kInToken,
    // Inside a token that began in an earlier read: its bytes so far are
    // the arena's open name.
    kGathering,
    // Between tokens, the last one being the arena's open name, to be kept
    // or dropped before anything else goes to the arena.
    kGathered,
  };

  // next() where the window ends, a token began in an earlier read or the
  // last token was gathered.
  Taken nextSlowly();

  // Reads the next bytes into the buffer: kToken when there are some, kEnd
  // or kReadError. After the end or an error the source is not asked again:
  // at a terminal, each read after the end would wait for one more
  // end-of-file key.
  Taken::Kind refill();

  // Returns what the tokenizer takes when it cannot go on: the end, or the
  // read error.
  Taken stop(Taken::Kind kind) const {
    return Taken{kind, std::string_view(), base_ + limit_, error_};
  }

  // Checks the invariants between calls, in debug builds.
  void checkInvariants() const {
    assert(boundary_ <= scanner_.count());
    assert(scanned_ <= limit_ && limit_ <= capacity_);
    assert(position_ <= limit_);
    assert(state_ != State::kInToken || start_ <= scanned_);
    assert((state_ == State::kGathering || state_ == State::kGathered) ==
           !arena_.open().empty());
  }

  ByteSource& in_;
  NameArena& arena_;
  char* buffer_;
  size_t capacity_;
  Scanner scanner_;
  State state_ = State::kBetween;
  size_t boundary_ = 0;  // the next of the scanner's boundaries
  size_t scanned_ = 0;   // the end of the bytes scanned
  size_t limit_ = 0;     // the end of the bytes read
  size_t position_ = 0;  // just after the last token
  size_t start_ = 0;     // where the token being read starts, in kInToken
  uint64_t base_ = 0;    // the input offset of the buffer's first byte
  uint64_t gathered_from_ = 0;  // the input offset of the token gathered
  bool ended_ = false;          // the source said its end, or failed
  int error_ = 0;
};

}  // namespace beangen

#endif  // BEANGEN_TOKENIZER_H_
