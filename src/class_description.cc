/*
 * Keeps a class's fields as packed 32-bit records in blocks allocated on demand. An append secures
 * a block, lists a name's offset or length where the record cannot imply it, then writes the
 * record and raises the count last.
 */
#include "class_description.h"

namespace beangen {
namespace {

// Appends `entry` to `list`, whose last entry is the sentinel.
template <typename Listed>
bool list(PodArray<Listed>& list, Listed entry, size_t sentinel) {
  const Listed kEnd{sentinel, 0};
  if (list.size() == 0) return list.push(entry) && list.push(kEnd);
  // Overwrites the old sentinel, so indexes keep rising and forEach() needs no bounds check.
  list.back() = entry;
  return list.push(kEnd);
}

}  // namespace

// For 16-byte blocks the shift stops at 2 and the mask is 3: four records each.
FieldList::FieldList(size_t block_size) : block_size_(block_size) {
  while ((size_t{4} << block_shift_) < block_size) ++block_shift_;
  index_mask_ = (size_t{1} << block_shift_) - 1;
}

FieldList::~FieldList() {
  for (size_t i = 0; i < blocks_.size(); ++i) {
    platform::freeLarge(
        platform::LargeBlock{reinterpret_cast<char*>(blocks_[i]), block_size_});
  }
}

FieldList::FieldList(FieldList&& other) noexcept
    : block_shift_(other.block_shift_),
      index_mask_(other.index_mask_),
      block_size_(other.block_size_),
      blocks_(std::move(other.blocks_)),
      jumps_(std::move(other.jumps_)),
      long_names_(std::move(other.long_names_)),
      next_offset_(other.next_offset_),
      size_(std::exchange(other.size_, 0)) {}

bool FieldList::push(FieldType type, NameRef name) {
  assert(!in_run_);
  if (size_ >= kMaxFields) return false;
  // The second test reuses a block left by a push that failed after allocating it.
  if ((size_ & index_mask_) == 0 && (size_ >> block_shift_) == blocks_.size()) {
    platform::LargeBlock block = platform::allocateLarge(block_size_);
    if (block.data == nullptr) return false;
    if (!blocks_.push(reinterpret_cast<uint32_t*>(block.data))) {
      platform::freeLarge(block);
      return false;
    }
  }
  if (name.offset != next_offset_ &&
      !list(jumps_, Listed{size_, name.offset}, kSentinel)) {
    return false;
  }
  uint64_t size = name.size;
  // A length equal to kLongName is listed too, since that value is the marker.
  if (size >= kLongName) {
    if (!list(long_names_, Listed{size_, size}, kSentinel)) return false;
    size = kLongName;
  }
  blocks_[size_ >> block_shift_][size_ & index_mask_] = pack(type, size);
  next_offset_ = name.offset + name.size;
  ++size_;
  return true;
}

}  // namespace beangen
