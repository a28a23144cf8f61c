// The arena: where a description's names are kept, in large chunks that
// never move once a name is in them; and the growable array the description
// is built from.
#ifndef BEANGEN_ARENA_H_
#define BEANGEN_ARENA_H_

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform.h"
#include "slack.h"

namespace beangen {

// A growable array of plain values that reports exhausted memory by its
// return value.
template <typename T>
class PodArray {
  static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

 public:
  PodArray() = default;
  ~PodArray() { std::free(data_); }
  PodArray(PodArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  PodArray& operator=(PodArray&&) = delete;

  // Appends `value`. Returns false when memory is exhausted.
  bool push(const T& value) {
    if (size_ == capacity_ && !grow()) return false;
    data_[size_++] = value;
    return true;
  }

  size_t size() const { return size_; }
  const T* data() const { return data_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }

 private:
  bool grow() {
    size_t capacity = capacity_ == 0 ? 16 : 2 * capacity_;
    if (capacity > SIZE_MAX / sizeof(T)) return false;
    void* grown = std::realloc(data_, capacity * sizeof(T));
    if (grown == nullptr) return false;
    data_ = static_cast<T*>(grown);
    capacity_ = capacity;
    return true;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Where a kept name starts: an offset in the arena's own offset space, in
// which chunk i covers the offsets from i * chunk size on. Offsets stay below
// 2^NameArena::kOffsetBits.
using NameOffset = uint64_t;

// Keeps names in chunks of a fixed size (larger only for a name that does
// not fit one), each name's bytes together and kSlack readable bytes past
// every name. A name is either stored whole, or built open by appending and
// then kept or dropped.
class NameArena {
 public:
  // Readable bytes past the end of every name, for copies that move a fixed
  // number of bytes.
  static constexpr size_t kSlack = slack::kNameSlack;
  // 2^40 bytes (1 TiB) of names, more than any machine holds in memory;
  // the bound keeps the table of chunk starts (one pointer per chunk-sized
  // slot of the offset space) finite.
  static constexpr int kOffsetBits = 40;
  // Chunks of a huge page: one page fault per 2 MiB of names.
  static constexpr size_t kDefaultChunkSize = platform::kHugePage;

  // Chunks of `chunk_size` bytes, a power of two of at least 2 * kSlack.
  explicit NameArena(size_t chunk_size = kDefaultChunkSize);
  ~NameArena();
  NameArena(NameArena&& other) noexcept;
  NameArena& operator=(NameArena&&) = delete;

  // Stores `size` (at least 1) bytes from `data` as one name, and its offset
  // in `*offset`. Returns false when memory is exhausted.
  bool store(const char* data, size_t size, NameOffset* offset) {
    assert(!in_run_ && size > 0);
    if (open_ == 0 && size <= freeSpace()) {
      std::memcpy(chunk_ + used_, data, size);
      *offset = offsetOf(used_);
      used_ += size;
      return true;
    }
    if (!append(data, size)) return false;
    keep(offset);
    return true;
  }

  // Appends `size` bytes from `data` to the open name. Returns false when
  // memory is exhausted.
  bool append(const char* data, size_t size) {
    assert(!in_run_);
    if (size > freeSpace() - open_ && !moveOpenName(size)) return false;
    std::memcpy(chunk_ + used_ + open_, data, size);
    open_ += size;
    return true;
  }

  // Returns the open name.
  std::string_view open() const {
    return std::string_view(chunk_ + used_, open_);
  }

  // Closes the open name, which is not empty, keeping it; puts its offset
  // in `*offset`.
  void keep(NameOffset* offset) {
    assert(!in_run_ && open_ > 0 && used_ + open_ <= capacity_);
    *offset = offsetOf(used_);
    used_ += open_;
    open_ = 0;
  }

  // Closes the open name, dropping it.
  void drop() { open_ = 0; }

  // Finds where kept names start, while no name is added.
  class Locator {
   public:
    // Returns where the name kept at `offset` starts.
    const char* at(NameOffset offset) const {
      return slots_[offset >> slot_bits_] + (offset & slot_mask_);
    }

   private:
    friend class NameArena;
    Locator(char* const* slots, int slot_bits, NameOffset slot_mask)
        : slots_(slots), slot_bits_(slot_bits), slot_mask_(slot_mask) {}
    char* const* slots_;
    int slot_bits_;
    NameOffset slot_mask_;
  };

  Locator locator() const {
    return Locator(slots_.data(), slot_bits_, slot_mask_);
  }

  // Returns where the name kept at `offset` starts.
  const char* at(NameOffset offset) const { return locator().at(offset); }

 private:
  friend struct ClassDescription;

  // The arena's state for a run of stores of short names, held in locals
  // (registers) by ClassDescription::appendFast: where the next name goes,
  // where the chunk's capacity ends, and the next name's offset.
  struct Run {
    char* at;
    const char* end;
    NameOffset offset;

    // Stores a name of `size` bytes from `data`, which has kSlack readable
    // bytes, if it is short and the chunk has space. Returns whether it did.
    bool store(const char* data, size_t size) {
      if (size > kSlack || size > static_cast<size_t>(end - at)) return false;
      std::memcpy(at, data, kSlack);
      at += size;
      offset += size;
      return true;
    }
  };

  // Lends the arena's state to a run, where no name is open; until endRun()
  // nothing else may change the arena.
  Run beginRun() {
    assert(!in_run_ && open_ == 0);
    in_run_ = true;
    return Run{chunk_ + used_, chunk_ + capacity_, chunk_offset_ + used_};
  }

  // Takes the state back from a run, keeping the names stored in it.
  void endRun(const Run& run) {
    assert(in_run_ && run.at >= chunk_ + used_ && run.at <= chunk_ + capacity_);
    assert(run.offset == chunk_offset_ + static_cast<size_t>(run.at - chunk_));
    in_run_ = false;
    used_ = static_cast<size_t>(run.at - chunk_);
  }

  size_t freeSpace() const { return capacity_ - used_; }
  NameOffset offsetOf(size_t in_chunk) const {
    return chunk_offset_ + in_chunk;
  }

  // Makes space for `extra` bytes more in the open name: moves it to a new
  // chunk, or to a block of its own when it outgrows a chunk, or grows the
  // block it has alone. Returns false when memory is exhausted.
  bool moveOpenName(size_t extra);

  // Grows the current block, which holds the open name alone, to `size`
  // bytes. Returns false when it cannot.
  bool growOpenBlock(size_t size);

  // Moves the open name to a new block of `size` bytes. Returns false when
  // memory is exhausted.
  bool newBlock(size_t size);

  // Returns the slots of the offset space that a block of `size` bytes
  // takes.
  size_t slotsFor(size_t size) const;

  // Returns whether `slots` slots from `first_slot` are within the offset
  // space.
  bool offsetsLeft(size_t first_slot, size_t slots) const;

  size_t chunk_size_;
  int slot_bits_;
  NameOffset slot_mask_;
  // Every chunk ever made; a chunk that held only an open name is freed
  // when the name moves, and its entry left empty.
  PodArray<platform::LargeBlock> chunks_;
  // Slot i of the offset space starts at slots_[i].
  PodArray<char*> slots_;
  // The chunk names go to: its memory, capacity and first offset, the bytes
  // of kept names, and the bytes of the open name after them.
  char* chunk_ = nullptr;
  size_t capacity_ = 0;
  NameOffset chunk_offset_ = 0;
  size_t used_ = 0;
  size_t open_ = 0;
  // A run holds the state. Kept by every build, so that code built with
  // assertions and without shares one layout.
  bool in_run_ = false;
};

}  // namespace beangen

#endif  // BEANGEN_ARENA_H_
