#include "arena.h"

namespace beangen {

NameArena::NameArena(size_t chunk_size)
    : chunk_size_(chunk_size), slot_bits_(0), slot_mask_(chunk_size - 1) {
  while ((size_t{1} << slot_bits_) < chunk_size) ++slot_bits_;
}

NameArena::~NameArena() {
  for (size_t i = 0; i < chunks_.size(); ++i) platform::freeLarge(chunks_[i]);
}

NameArena::NameArena(NameArena&& other) noexcept
    : chunk_size_(other.chunk_size_),
      slot_bits_(other.slot_bits_),
      slot_mask_(other.slot_mask_),
      chunks_(std::move(other.chunks_)),
      slots_(std::move(other.slots_)),
      chunk_(std::exchange(other.chunk_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      chunk_place_(std::exchange(other.chunk_place_, 0)),
      used_(std::exchange(other.used_, 0)),
      open_(std::exchange(other.open_, 0)),
      held_(std::exchange(other.held_, 0)) {}

bool NameArena::moveOpenName(size_t extra) {
  size_t needed = open_ + extra;
  if (needed < extra) return false;
  // Doubling for a name longer than a chunk: each byte moves a bounded
  // number of times however long the name grows.
  size_t size = chunk_size_;
  while (size - kSlack < needed) {
    if (size > SIZE_MAX / 2) return false;
    size *= 2;
  }
  size_t slots = size >> slot_bits_;
  size_t first_slot = slots_.size();
  if ((first_slot + slots) > (size_t{1} << (kPlaceBits - slot_bits_))) {
    return false;
  }
  platform::LargeBlock block = platform::allocateLarge(size);
  if (block.data == nullptr) return false;
  if (!chunks_.push(block)) {
    platform::freeLarge(block);
    return false;
  }
  for (size_t i = 0; i < slots; ++i) {
    if (!slots_.push(block.data + (i << slot_bits_))) return false;
  }
  held_ += block.size;
  if (open_ > 0) std::memcpy(block.data, chunk_ + used_, open_);
  // A chunk that held only the open name holds nothing now.
  if (used_ == 0 && chunks_.size() >= 2) {
    platform::LargeBlock& emptied = chunks_[chunks_.size() - 2];
    held_ -= emptied.size;
    platform::freeLarge(emptied);
    emptied = platform::LargeBlock();
  }
  chunk_ = block.data;
  capacity_ = size - kSlack;
  chunk_place_ = static_cast<NamePlace>(first_slot) << slot_bits_;
  used_ = 0;
  return true;
}

}  // namespace beangen
