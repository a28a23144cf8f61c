// The class description: a class name and its fields, as read from the input.
#ifndef BEANGEN_CLASS_DESCRIPTION_H_
#define BEANGEN_CLASS_DESCRIPTION_H_

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "arena.h"
#include "field_types.h"

namespace beangen {

// A kept name: where it starts in the arena, and its length.
struct NameRef {
  NameOffset offset = 0;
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
// Four bytes, because the memory budget is 8 bytes a field beyond the names'
// own bytes (bench/run judges it), and the side lists and the blocks' unused
// tails need some of it. So a record does not hold where its name starts:
// names are stored one after another in the arena, and a name starts where
// the previous one ended, except the first and the first in a new chunk.
// Those offsets are kept in a side list, and so are the lengths of names too
// long for a record, each list ended by a sentinel:
//
//   jumps_       {index, offset} {index, offset} ... {kSentinel, 0}
//   long_names_  {index, length} ...                 {kSentinel, 0}
//
// forEach() walks the records and both lists together, in input order.
class FieldList {
 public:
  // The design counts fields in a signed 32-bit integer.
  static constexpr size_t kMaxFields = INT32_MAX;
  // Blocks of a huge page: one page fault per half a million fields.
  static constexpr size_t kDefaultBlockSize = platform::kHugePage;

  // Blocks of `block_size` bytes, a power of two of at least 4.
  explicit FieldList(size_t block_size = kDefaultBlockSize);
  ~FieldList();
  FieldList(FieldList&& other) noexcept;
  FieldList& operator=(FieldList&&) = delete;

  // Appends a field of `type` named `name`. Returns false when memory is
  // exhausted or the list holds kMaxFields fields.
  bool push(FieldType type, NameRef name);

  size_t size() const { return size_; }

  // Calls visit(type, name, size) for every field, in order, where `name`
  // points to the bytes of the field's name in the arena of `names`.
  template <typename Visit>
  void forEach(const NameArena::Locator& names, Visit&& visit) const {
    const Listed* jump = jumps_.data();
    const Listed* long_name = long_names_.data();
    const char* name = nullptr;
    const size_t per_block = index_mask_ + 1;
    for (size_t first = 0; first < size_; first += per_block) {
      const uint32_t* record = blocks_[first >> block_shift_];
      size_t count = std::min(per_block, size_ - first);
      for (size_t i = first; i < first + count; ++i, ++record) {
        if (i == jump->index) name = names.at((jump++)->value);
        uint64_t size = *record >> kTypeBits;
        if (size == kLongName) size = (long_name++)->value;
        visit(static_cast<FieldType>(*record & kTypeMask), name, size);
        name += size;
      }
    }
  }

 private:
  friend struct ClassDescription;

  // A record: the type in the low bits, then the name's length, or
  // kLongName for a length listed in long_names_.
  static constexpr int kTypeBits = 3;
  static constexpr uint32_t kTypeMask = (uint32_t{1} << kTypeBits) - 1;
  static constexpr uint32_t kLongName = (uint32_t{1} << (32 - kTypeBits)) - 1;
  static_assert(kFieldTypeCount <= (size_t{1} << kTypeBits),
                "a record's type bits hold every type");

  // A value listed for field `index`: an offset, or a long name's length.
  struct Listed {
    size_t index;
    uint64_t value;
  };
  // The index of each list's last entry, which no field has.
  static constexpr size_t kSentinel = ~size_t{0};

  // The list's state for a run of appends of fields whose names follow one
  // another, held in locals (registers) by ClassDescription::appendFast:
  // where the next record goes, and where the block's capacity ends.
  struct Run {
    uint32_t* at;
    uint32_t* end;
    uint32_t* start;

    bool hasSpace() const { return at != end; }

    // Appends a field with a name shorter than kLongName that follows the
    // one before. Needs hasSpace().
    void push(FieldType type, uint64_t size) { *at++ = pack(type, size); }
  };

  // Lends the list's state to a run whose first name is at `offset`; the
  // run has no space where that name does not follow the last, a block
  // begins or the list is full. Until endRun() nothing else may change the
  // list.
  Run beginRun(NameOffset offset) {
    assert(!in_run_);
    in_run_ = true;
    size_t index = size_ & index_mask_;
    if (index == 0 || offset != next_offset_)
      return Run{nullptr, nullptr, nullptr};
    size_t space = std::min(index_mask_ + 1 - index, kMaxFields - size_);
    uint32_t* at = blocks_.back() + index;
    return Run{at, at + space, at};
  }

  // Takes the state back from a run, keeping its fields; the next name
  // would be at `next_offset`.
  void endRun(const Run& run, NameOffset next_offset) {
    assert(in_run_);
    in_run_ = false;
    if (run.at == run.start) return;
    size_ += static_cast<size_t>(run.at - run.start);
    next_offset_ = next_offset;
  }

  static uint32_t pack(FieldType type, uint64_t size) {
    return static_cast<uint32_t>(type) |
           static_cast<uint32_t>(size << kTypeBits);
  }

  int block_shift_ = 0;
  size_t index_mask_ = 0;
  size_t block_size_;
  PodArray<uint32_t*> blocks_;
  // Offsets of names that do not follow the one before, and lengths of long
  // names, by rising index.
  PodArray<Listed> jumps_;
  PodArray<Listed> long_names_;
  NameOffset next_offset_ = ~NameOffset{0};  // where the next name would be
  size_t size_ = 0;
  // A run holds the state. Kept by every build, so that code built with
  // assertions and without shares one layout.
  bool in_run_ = false;
};

// A class description as the tool reads it: the class name and the fields
// in input order. Move-only: it owns the memory of its names and fields.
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
    return std::string_view(names.at(name.offset), name.size);
  }

  // The fast way in, and the only one for a run of fields: calls
  // produce(append), in which each append(type, name) adds a field; `name`
  // must have NameArena::kSlack readable bytes past its end. append()
  // returns false when memory is exhausted. Short names that fit the
  // current chunk and block go in with fixed-size copies while the arena's
  // and the list's state is held in locals; the others take the plain way
  // (NameArena::store, FieldList::push) in between. Nothing else may change
  // the description while produce() runs: debug builds assert it. Returns
  // what produce() returns.
  template <typename Produce>
  auto appendFast(Produce&& produce) {
    NameArena::Run names_run = names.beginRun();
    FieldList::Run fields_run = fields.beginRun(names_run.offset);
    auto append = [&](FieldType type, std::string_view name) {
      if (fields_run.hasSpace() && names_run.store(name.data(), name.size())) {
        fields_run.push(type, name.size());
        return true;
      }
      // A long name, a full chunk or block, a name after a jump.
      names.endRun(names_run);
      fields.endRun(fields_run, names_run.offset);
      NameRef ref{0, name.size()};
      bool appended = names.store(name.data(), name.size(), &ref.offset) &&
                      fields.push(type, ref);
      names_run = names.beginRun();
      fields_run = fields.beginRun(names_run.offset);
      return appended;
    };
    auto result = produce(append);
    names.endRun(names_run);
    fields.endRun(fields_run, names_run.offset);
    return result;
  }
};

}  // namespace beangen

#endif  // BEANGEN_CLASS_DESCRIPTION_H_
