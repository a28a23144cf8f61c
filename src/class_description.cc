#include "class_description.h"

namespace beangen {
namespace {

// Appends `entry` to `list`, which ends with an entry past every field.
template <typename Noted>
bool note(PodArray<Noted>& list, Noted entry) {
  const Noted kPastEveryField{~size_t{0}, 0};
  if (list.size() == 0) return list.push(entry) && list.push(kPastEveryField);
  list.back() = entry;
  return list.push(kPastEveryField);
}

}  // namespace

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
      places_(std::move(other.places_)),
      long_names_(std::move(other.long_names_)),
      next_place_(other.next_place_),
      size_(std::exchange(other.size_, 0)) {}

bool FieldList::pushSlowly(FieldType type, NameRef name) {
  if (size_ >= kMaxFields) return false;
  if ((size_ & index_mask_) == 0 && (size_ >> block_shift_) == blocks_.size()) {
    platform::LargeBlock block = platform::allocateLarge(block_size_);
    if (block.data == nullptr) return false;
    if (!blocks_.push(reinterpret_cast<uint32_t*>(block.data))) {
      platform::freeLarge(block);
      return false;
    }
  }
  if (name.place != next_place_ && !note(places_, Noted{size_, name.place})) {
    return false;
  }
  uint64_t size = name.size;
  if (size >= kLongName) {
    if (!note(long_names_, Noted{size_, size})) return false;
    size = kLongName;
  }
  blocks_[size_ >> block_shift_][size_ & index_mask_] = pack(type, size);
  next_place_ = name.place + name.size;
  ++size_;
  return true;
}

}  // namespace beangen
