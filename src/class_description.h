// The class description: a class name and its fields, as read from the input.
#ifndef BEANGEN_CLASS_DESCRIPTION_H_
#define BEANGEN_CLASS_DESCRIPTION_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "arena.h"
#include "field_types.h"

namespace beangen {

// A kept name: where it starts in the arena, and its length.
struct NameRef {
  NamePlace place = 0;
  uint64_t size = 0;
};

// The fields of a description in input order, 4 bytes each, in blocks that
// never move. A record holds the field's type and its name's length:
//
//    31                                 3 2     0
//   +------------------------------------+-------+
//   | name length, or kLongName          | type  |
//   +------------------------------------+-------+
//
// It does not hold where the name is. Names are kept one after another in
// the arena, so a name starts where the one before it ended; where it does
// not (the first name, the first in a new chunk), its place is noted apart,
// and so is the length of a name too long for a record:
//
//   places_      {index, place} {index, place} ... {past every field, 0}
//   long_names_  {index, length} ...                {past every field, 0}
//
// forEach() walks the records and both lists together, in input order, so
// a name that does not follow the one before costs one note of 16 bytes and
// leaves the records as they are.
class FieldList {
 public:
  // The most fields a description holds: its count is a signed 32-bit number.
  static constexpr size_t kMaxFields = INT32_MAX;

  // Blocks of `block_size` bytes, a power of two of at least 4.
  explicit FieldList(size_t block_size = platform::kHugePage);
  ~FieldList();
  FieldList(FieldList&& other) noexcept;
  FieldList& operator=(FieldList&&) = delete;

  // Appends a field of `type` named `name`. Returns false when memory is
  // exhausted or the list holds kMaxFields fields.
  bool push(FieldType type, NameRef name) {
    if ((size_ & index_mask_) == 0 || name.size >= kLongName ||
        name.place != next_place_ || size_ >= kMaxFields) {
      return pushSlowly(type, name);
    }
    blocks_.back()[size_ & index_mask_] = pack(type, name.size);
    next_place_ += name.size;
    ++size_;
    return true;
  }

  size_t size() const { return size_; }

  // A run of pushes of fields whose names follow one another, kept in
  // registers: where the next record goes, and where push() would go
  // slowly. While a run lasts nothing else may use the list.
  struct Run {
    uint32_t* at;
    uint32_t* end;
    uint32_t* start;

    bool hasRoom() const { return at != end; }
  };

  // Starts a run whose first name is at `place`; it is empty where that
  // name does not follow the last, a block begins or the list is full.
  Run beginRun(NamePlace place) const {
    size_t index = size_ & index_mask_;
    if (index == 0 || place != next_place_)
      return Run{nullptr, nullptr, nullptr};
    size_t room = std::min(index_mask_ + 1 - index, kMaxFields - size_);
    uint32_t* at = blocks_.back() + index;
    return Run{at, at + room, at};
  }

  // Appends a field to a run that has room, with a name shorter than
  // kLongName that follows the one before.
  static void push(Run* run, FieldType type, uint64_t size) {
    *run->at++ = pack(type, size);
  }

  // Ends a run, keeping its fields; the next name would be at `next_place`.
  void endRun(const Run& run, NamePlace next_place) {
    if (run.at == run.start) return;
    size_ += static_cast<size_t>(run.at - run.start);
    next_place_ = next_place;
  }

  // Calls visit(type, name, size) for every field, in order, where `name`
  // is names.at(place) of the field's name: a pointer to its bytes from a
  // NameArena::Locator.
  template <typename Locator, typename Visit>
  void forEach(const Locator& names, Visit&& visit) const {
    const Noted* noted = places_.data();
    const Noted* long_name = long_names_.data();
    decltype(names.at(NamePlace{})) name{};
    const size_t per_block = index_mask_ + 1;
    for (size_t first = 0; first < size_; first += per_block) {
      const uint32_t* record = blocks_[first >> block_shift_];
      size_t count = std::min(per_block, size_ - first);
      for (size_t i = first; i < first + count; ++i, ++record) {
        if (i == noted->index) name = names.at((noted++)->value);
        uint64_t size = *record >> kTypeBits;
        if (size == kLongName) size = (long_name++)->value;
        visit(static_cast<FieldType>(*record & kTypeMask), name, size);
        name += size;
      }
    }
  }

 private:
  // A record: the type in the low bits, then the name's length, or
  // kLongName for a length noted in long_names_.
  static constexpr int kTypeBits = 3;
  static constexpr uint32_t kTypeMask = (uint32_t{1} << kTypeBits) - 1;
  static constexpr uint32_t kLongName = (uint32_t{1} << (32 - kTypeBits)) - 1;
  static_assert(kFieldTypeCount <= (size_t{1} << kTypeBits),
                "a record's type bits hold every type");

  // A value noted for field `index`: a place, or a long name's length.
  struct Noted {
    size_t index;
    uint64_t value;
  };

  static uint32_t pack(FieldType type, uint64_t size) {
    return static_cast<uint32_t>(type) |
           static_cast<uint32_t>(size << kTypeBits);
  }

  // push() at the start of a block, for a long name, for a name that does
  // not follow the one before, or when the list is full.
  bool pushSlowly(FieldType type, NameRef name);

  int block_shift_ = 0;
  size_t index_mask_ = 0;
  size_t block_size_;
  PodArray<uint32_t*> blocks_;
  // Places noted apart and lengths of long names, by rising index; each
  // ends with an entry of an index no field has.
  PodArray<Noted> places_;
  PodArray<Noted> long_names_;
  NamePlace next_place_ = ~NamePlace{0};  // where the next name would follow
  size_t size_ = 0;
};

// A class description as the tool reads it: the class name and the fields
// in input order. A description with no field is what every input error
// yields. Move-only: it owns the memory of its names and fields.
struct ClassDescription {
  ClassDescription() = default;
  // A description whose names go in chunks of `arena_chunk` bytes and whose
  // fields go in blocks of `field_block` bytes.
  ClassDescription(size_t arena_chunk, size_t field_block)
      : fields(field_block), names(arena_chunk) {}

  NameRef className;
  FieldList fields;
  NameArena names;

  // Returns the number of fields.
  size_t fieldCount() const { return fields.size(); }

  // Returns the bytes of a kept name; NameArena::kSlack bytes past them are
  // readable.
  std::string_view text(NameRef name) const {
    return std::string_view(names.at(name.place), name.size);
  }
};

}  // namespace beangen

#endif  // BEANGEN_CLASS_DESCRIPTION_H_
