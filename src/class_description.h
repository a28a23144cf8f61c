// The class description: a class name and its fields, as read from the input.
#ifndef BEANGEN_CLASS_DESCRIPTION_H_
#define BEANGEN_CLASS_DESCRIPTION_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "arena.h"
#include "field_types.h"

namespace beangen {

// A kept name: where it starts in the arena, and its length.
struct NameRef {
  NamePlace place = 0;
  uint64_t size = 0;
};

// The fields of a description in input order, 8 bytes each, in blocks that
// never move.
class FieldList {
 public:
  // Blocks of `block_size` bytes, a power of two of at least 8.
  explicit FieldList(size_t block_size = platform::kHugePage);
  ~FieldList();
  FieldList(FieldList&& other) noexcept;
  FieldList& operator=(FieldList&&) = delete;

  // Appends a field of `type` named `name`. Returns false when memory is
  // exhausted.
  bool push(FieldType type, NameRef name) {
    if ((size_ & index_mask_) == 0 || name.size >= kLongName) {
      return pushSlowly(type, name);
    }
    blocks_.back()[size_ & index_mask_] = pack(type, name.size, name.place);
    ++size_;
    return true;
  }

  size_t size() const { return size_; }

  // Calls visit(type, name) for every field, in order.
  template <typename Visit>
  void forEach(Visit&& visit) const {
    const size_t per_block = index_mask_ + 1;
    for (size_t first = 0; first < size_; first += per_block) {
      const uint64_t* record = blocks_[first >> block_shift_];
      const uint64_t* end = record + std::min(per_block, size_ - first);
      for (; record != end; ++record) {
        NameRef name = unpackName(*record);
        visit(static_cast<FieldType>(*record & kTypeMask), name);
      }
    }
  }

  FieldType type(size_t i) const {
    return static_cast<FieldType>(record(i) & kTypeMask);
  }
  // Returns the name of field i.
  NameRef name(size_t i) const { return unpackName(record(i)); }

 private:
  // A record: the type in the low bits, then the name's length, or
  // kLongName for a length found in long_names_, then the name's place.
  static constexpr int kTypeBits = 3;
  static constexpr int kSizeBits = 64 - kTypeBits - NameArena::kPlaceBits;
  static constexpr uint64_t kTypeMask = (uint64_t{1} << kTypeBits) - 1;
  static constexpr uint64_t kLongName = (uint64_t{1} << kSizeBits) - 1;
  static_assert(kFieldTypeCount <= (size_t{1} << kTypeBits),
                "a record's type bits hold every type");

  static uint64_t pack(FieldType type, uint64_t size, NamePlace place) {
    return static_cast<uint64_t>(type) | (size << kTypeBits) |
           (place << (kTypeBits + kSizeBits));
  }

  NameRef unpackName(uint64_t bits) const {
    NameRef name{bits >> (kTypeBits + kSizeBits),
                 (bits >> kTypeBits) & kLongName};
    if (name.size == kLongName) name.size = longNameSize(name.place);
    return name;
  }

  // push() at the start of a block or for a long name.
  bool pushSlowly(FieldType type, NameRef name);

  uint64_t record(size_t i) const {
    return blocks_[i >> block_shift_][i & index_mask_];
  }

  // Returns the length of the long name at `place`.
  uint64_t longNameSize(NamePlace place) const;

  int block_shift_ = 0;
  size_t index_mask_ = 0;
  size_t block_size_;
  PodArray<uint64_t*> blocks_;
  // The names of kLongName length, in the order of their places.
  PodArray<NameRef> long_names_;
  size_t size_ = 0;
};

// The fields appear in input order. A description with fieldCount 0 is
// empty: it is what every input error yields, and nothing else of it is
// read. Move-only: it owns the memory of its names and fields.
struct ClassDescription {
  ClassDescription() = default;
  // A description whose names go in chunks of `arena_chunk` bytes and whose
  // fields go in blocks of `field_block` bytes.
  ClassDescription(size_t arena_chunk, size_t field_block)
      : fields(field_block), names(arena_chunk) {}

  int32_t fieldCount = 0;
  NameRef className;
  FieldList fields;
  NameArena names;

  // Returns the bytes of a kept name; NameArena::kSlack bytes past them are
  // readable.
  std::string_view text(NameRef name) const {
    return std::string_view(names.at(name.place), name.size);
  }
  std::string_view fieldName(size_t index) const {
    return text(fields.name(index));
  }
  FieldType fieldType(size_t index) const { return fields.type(index); }

  // Appends a field. Returns false when memory is exhausted or fieldCount
  // would overflow.
  bool addField(FieldType type, NameRef name) {
    if (fieldCount == std::numeric_limits<int32_t>::max() ||
        !fields.push(type, name)) {
      return false;
    }
    ++fieldCount;
    return true;
  }
};

}  // namespace beangen

#endif  // BEANGEN_CLASS_DESCRIPTION_H_
