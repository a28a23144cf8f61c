#include "arena.h"

#include <algorithm>

namespace beangen {
namespace {

// Whether addresses are 32 bits wide, and blocks of a gigabyte hard to find;
// and the size from which a name's block then reaches for all it can get.
constexpr bool kNarrowAddressSpace = sizeof(void*) < 8;
constexpr size_t kNarrowReach = size_t{64} << 20;

}  // namespace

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
      chunk_offset_(std::exchange(other.chunk_offset_, 0)),
      used_(std::exchange(other.used_, 0)),
      open_(std::exchange(other.open_, 0)) {}

bool NameArena::moveOpenName(size_t extra) {
  size_t needed = open_ + extra;
  if (needed < extra || needed > SIZE_MAX - kSlack) return false;
  needed += kSlack;
  // A name longer than a chunk gets a block of its own, grown by half again
  // each time it fills: each byte moves a bounded number of times, where it
  // moves at all (on Linux a block's pages move, never its bytes), and the
  // block stays within half its name's size. Where that much is not to be
  // had, exactly what is needed.
  size_t size = chunk_size_;
  if (needed > size) size = needed + std::min(needed / 2, SIZE_MAX - needed);
  // A block that holds the open name alone grows where it is.
  bool alone = used_ == 0 && chunk_ != nullptr;
  auto make = [&](size_t bytes) {
    return alone ? growOpenBlock(bytes) : newBlock(bytes);
  };
  // In a 32-bit address space a block that moves as it grows soon finds no
  // space for its old and new sizes at once: a name's block that grows past
  // kNarrowReach takes as much of the space as it can get, while the space
  // is still whole.
  if (kNarrowAddressSpace && size > kNarrowReach &&
      capacity_ + kSlack <= kNarrowReach) {
    for (size_t reach = size_t{1} << 31; reach > size; reach -= reach / 4) {
      if (make(reach)) return true;
    }
  }
  bool made =
      make(size) || (size > needed && size > chunk_size_ && make(needed));
  assert(!made || capacity_ + kSlack >= needed);
  return made;
}

bool NameArena::growOpenBlock(size_t size) {
  platform::LargeBlock& block = chunks_.back();
  size_t slots = slotsFor(size);
  size_t first_slot = static_cast<size_t>(chunk_offset_ >> slot_bits_);
  if (!offsetsLeft(first_slot, slots)) return false;
  platform::LargeBlock grown = platform::growLarge(block, size, open_);
  if (grown.data == nullptr) return false;
  block = grown;
  chunk_ = grown.data;
  capacity_ = grown.size - kSlack;
  // The block's slots, where it may have moved, and the slots it grew into.
  size_t old_slots = slots_.size() - first_slot;
  for (size_t i = 0; i < slots; ++i) {
    char* start = grown.data + (i << slot_bits_);
    if (i < old_slots) {
      slots_[first_slot + i] = start;
    } else if (!slots_.push(start)) {
      return false;
    }
  }
  return true;
}

bool NameArena::newBlock(size_t size) {
  size_t slots = slotsFor(size);
  size_t first_slot = slots_.size();
  if (!offsetsLeft(first_slot, slots)) return false;
  platform::LargeBlock block = platform::allocateLarge(size);
  if (block.data == nullptr) return false;
  if (!chunks_.push(block)) {
    platform::freeLarge(block);
    return false;
  }
  for (size_t i = 0; i < slots; ++i) {
    if (!slots_.push(block.data + (i << slot_bits_))) return false;
  }
  if (open_ > 0) std::memcpy(block.data, chunk_ + used_, open_);
  // Nothing goes past the kept names of the chunk left behind: the open
  // name's bytes and the free space after them go back to the system (huge
  // pages are taken whole when first touched).
  if (chunk_ != nullptr) {
    platform::discard(chunk_ + used_, capacity_ + kSlack - used_);
  }
  chunk_ = block.data;
  capacity_ = block.size - kSlack;
  chunk_offset_ = static_cast<NameOffset>(first_slot) << slot_bits_;
  used_ = 0;
  return true;
}

size_t NameArena::slotsFor(size_t size) const {
  size_t whole = size >> slot_bits_;
  return (size & (chunk_size_ - 1)) == 0 ? whole : whole + 1;
}

bool NameArena::offsetsLeft(size_t first_slot, size_t slots) const {
  // Computed in 64 bits: on a 32-bit system the offset space is wider than
  // size_t.
  uint64_t end = uint64_t{first_slot} + slots;
  return end <= (uint64_t{1} << (kOffsetBits - slot_bits_));
}

}  // namespace beangen
