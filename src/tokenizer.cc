#include "tokenizer.h"

#include <algorithm>

namespace beangen {

Tokenizer::Next Tokenizer::nextSlowly() {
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
        token_ = std::string_view(buffer_ + start_, end - start_);
        return Next::kToken;
      }
      // The end of a token gathered from earlier reads.
      state_ = State::kGathered;
      if (!arena_.append(buffer_, end)) return Next::kOutOfMemory;
      token_ = arena_.open();
      return Next::kToken;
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
      size_t from = state_ == State::kGathering ? 0 : start_;
      if (!arena_.append(buffer_ + from, limit_ - from)) {
        return Next::kOutOfMemory;
      }
      state_ = State::kGathering;
    }
    Next filled = refill();
    if (filled == Next::kToken) continue;
    if (filled == Next::kEnd && state_ == State::kGathering) {
      state_ = State::kGathered;
      token_ = arena_.open();
      return Next::kToken;
    }
    return filled;
  }
}

bool Tokenizer::keep(NameRef* name) {
  name->size = token_.size();
  if (state_ == State::kGathered) {
    state_ = State::kBetween;
    arena_.keep(&name->place);
    return true;
  }
  // A token in the read buffer has the scanner's padding after it.
  return arena_.storePadded(token_.data(), token_.size(), &name->place);
}

Tokenizer::Next Tokenizer::refill() {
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

}  // namespace beangen
