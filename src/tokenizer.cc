/*
 * Serves the calls that the header's fast path cannot: those that need a new window, a new read or
 * the arena. Boundaries are in turn the start and the end of a token, so the state tells which the
 * next one is, across windows and reads. nextSlowly() uses up the boundaries first, then the bytes
 * not yet scanned, and only then reads more, since a refill overwrites the buffer.
 */
#include "tokenizer.h"

#include <algorithm>

namespace beangen {

Taken Tokenizer::nextSlowly() {
  checkInvariants();
  if (state_ == State::kGathered) {
    arena_.drop();
    state_ = State::kBetween;
  }
  for (;;) {
    if (boundary_ < scanner_.count()) {
      if (state_ == State::kBetween) {
        start_ = scanner_[boundary_++];
        state_ = State::kInToken;
        if (boundary_ == scanner_.count()) continue;
      }
      size_t end = scanner_[boundary_++];
      position_ = end;
      if (state_ == State::kInToken) {
        state_ = State::kBetween;
        return Taken{Taken::Kind::kToken,
                     std::string_view(buffer_ + start_, end - start_),
                     base_ + start_, 0};
      }
      // The end of a token gathered from earlier reads.
      state_ = State::kGathered;
      if (!arena_.append(buffer_, end)) return stop(Taken::Kind::kOutOfMemory);
      return Taken{Taken::Kind::kToken, arena_.open(), gathered_from_, 0};
    }
    if (scanned_ < limit_) {
      size_t size = std::min(limit_ - scanned_, Scanner::kWindow);
      scanner_.scan(buffer_ + scanned_, size, state_ == State::kBetween,
                    static_cast<uint32_t>(scanned_));
      scanned_ += size;
      boundary_ = 0;
      continue;
    }
    // The buffer is used up. A token that goes on past it waits in the
    // arena for the rest.
    if (state_ != State::kBetween) {
      size_t from = 0;
      if (state_ == State::kInToken) {
        from = start_;
        gathered_from_ = base_ + start_;
      }
      // This copy comes before refill(), which overwrites the bytes. In kGathering the whole
      // buffer is inside the token, so it goes in from 0.
      if (!arena_.append(buffer_ + from, limit_ - from)) {
        return stop(Taken::Kind::kOutOfMemory);
      }
      state_ = State::kGathering;
    }
    Taken::Kind filled = refill();
    if (filled == Taken::Kind::kToken) continue;
    if (filled == Taken::Kind::kEnd && state_ == State::kGathering) {
      state_ = State::kGathered;
      return Taken{Taken::Kind::kToken, arena_.open(), gathered_from_, 0};
    }
    return stop(filled);
  }
}

bool Tokenizer::keep(std::string_view token, NameRef* name) {
  name->size = token.size();
  // The gathered token is already the arena's open name, so it is kept in place, without a copy;
  // leaving kGathered stops the next call from dropping it.
  if (state_ == State::kGathered) {
    state_ = State::kBetween;
    arena_.keep(&name->offset);
    return true;
  }
  return arena_.store(token.data(), token.size(), &name->offset);
}

Taken::Kind Tokenizer::refill() {
  if (ended_) return error_ != 0 ? Taken::Kind::kReadError : Taken::Kind::kEnd;
  // limit_ still holds the size of the previous read here: after reads of 100 and 50 bytes, base_
  // is 100 for the second.
  base_ += limit_;
  IoResult read = readRetrying(in_, buffer_, capacity_);
  limit_ = read.count;
  position_ = scanned_ = boundary_ = 0;
  scanner_.clear();
  if (read.error != 0) {
    error_ = read.error;
    ended_ = true;
    return Taken::Kind::kReadError;
  }
  ended_ = read.count == 0;
  return ended_ ? Taken::Kind::kEnd : Taken::Kind::kToken;
}

}  // namespace beangen
