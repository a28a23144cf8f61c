#include "class_description.h"

namespace beangen {

FieldList::FieldList(size_t block_size) : block_size_(block_size) {
  while ((size_t{8} << block_shift_) < block_size) ++block_shift_;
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
      long_names_(std::move(other.long_names_)),
      size_(std::exchange(other.size_, 0)) {}

bool FieldList::pushSlowly(FieldType type, NameRef name) {
  if ((size_ & index_mask_) == 0 && (size_ >> block_shift_) == blocks_.size()) {
    platform::LargeBlock block = platform::allocateLarge(block_size_);
    if (block.data == nullptr) return false;
    if (!blocks_.push(reinterpret_cast<uint64_t*>(block.data))) {
      platform::freeLarge(block);
      return false;
    }
  }
  uint64_t size = name.size;
  if (size >= kLongName) {
    if (!long_names_.push(name)) return false;
    size = kLongName;
  }
  blocks_[size_ >> block_shift_][size_ & index_mask_] =
      pack(type, size, name.place);
  ++size_;
  return true;
}

uint64_t FieldList::longNameSize(NamePlace place) const {
  // Binary search: places rise with the input.
  size_t low = 0, high = long_names_.size();
  while (high - low > 1) {
    size_t middle = low + (high - low) / 2;
    if (long_names_[middle].place <= place) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return long_names_[low].size;
}

}  // namespace beangen
