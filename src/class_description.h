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
// never move. A field's name follows the one before it in the arena where it
// can; where it does not (the first name, the first in a new chunk), and at
// every kCheckpoint-th field, its place is noted apart.
class FieldList {
 public:
  // Blocks of `block_size` bytes, a power of two of at least 4.
  explicit FieldList(size_t block_size = platform::kHugePage);
  ~FieldList();
  FieldList(FieldList&& other) noexcept;
  FieldList& operator=(FieldList&&) = delete;

  // Appends a field of `type` named `name`. Returns false when memory is
  // exhausted.
  bool push(FieldType type, NameRef name) {
    if ((size_ & slow_mask_) == 0 || name.size >= kLongName ||
        name.place != next_place_) {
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
  // name does not follow the last or a block or checkpoint begins.
  Run beginRun(NamePlace place) const {
    if ((size_ & slow_mask_) == 0 || place != next_place_) {
      return Run{nullptr, nullptr, nullptr};
    }
    uint32_t* at = blocks_.back() + (size_ & index_mask_);
    return Run{at, at + (slow_mask_ + 1 - (size_ & slow_mask_)), at};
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

  // Calls visit(type, name, size) for every field, in order, with a pointer
  // to the name's bytes, which `names` locates.
  template <typename Visit>
  void forEach(const NameArena::Locator& names, Visit&& visit) const {
    const Noted* noted = places_.data();
    const Noted* long_name = long_names_.data();
    const char* name = nullptr;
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

  FieldType type(size_t i) const {
    return static_cast<FieldType>(record(i) & kTypeMask);
  }
  // Returns the name of field i. Takes up to kCheckpoint steps.
  NameRef name(size_t i) const;

 private:
  // A record: the type in the low bits, then the name's length, or
  // kLongName for a length noted in long_names_.
  static constexpr int kTypeBits = 3;
  static constexpr uint32_t kTypeMask = (uint32_t{1} << kTypeBits) - 1;
  static constexpr uint32_t kLongName = (uint32_t{1} << (32 - kTypeBits)) - 1;
  static_assert(kFieldTypeCount <= (size_t{1} << kTypeBits),
                "a record's type bits hold every type");
  static constexpr size_t kCheckpoint = 4096;

  // A value noted for field `index`: a place, or a long name's length.
  struct Noted {
    size_t index;
    uint64_t value;
  };

  static uint32_t pack(FieldType type, uint64_t size) {
    return static_cast<uint32_t>(type) |
           static_cast<uint32_t>(size << kTypeBits);
  }

  // push() at the start of a block or a checkpoint, for a long name, or for
  // a name that does not follow the one before.
  bool pushSlowly(FieldType type, NameRef name);

  uint32_t record(size_t i) const {
    return blocks_[i >> block_shift_][i & index_mask_];
  }

  // Returns the length of field i's name.
  uint64_t sizeOf(size_t i) const;

  int block_shift_ = 0;
  size_t index_mask_ = 0;
  size_t slow_mask_ = 0;  // push() goes slowly where these bits are 0
  size_t block_size_;
  PodArray<uint32_t*> blocks_;
  // Places noted apart and lengths of long names, by rising index; each
  // ends with an entry of an index no field has.
  PodArray<Noted> places_;
  PodArray<Noted> long_names_;
  NamePlace next_place_ = ~NamePlace{0};  // where the next name would follow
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
    return fields.push(type, name) && countFields();
  }

  // Sets fieldCount to the fields held. Returns false when it cannot count
  // that many.
  bool countFields() {
    if (fields.size() > static_cast<size_t>(INT32_MAX)) return false;
    fieldCount = static_cast<int32_t>(fields.size());
    return true;
  }
};

}  // namespace beangen

#endif  // BEANGEN_CLASS_DESCRIPTION_H_
