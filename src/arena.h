// The arena: where a description's names are kept, in large chunks that
// never move once a name is in them; and the two plain containers the
// description is built from.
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
  const T& back() const { return data_[size_ - 1]; }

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

// Where a kept name starts: an offset in the arena's address space, below
// 2^kPlaceBits.
using NamePlace = uint64_t;

// Keeps names in chunks of a fixed size (larger only for a name that does
// not fit), each name's bytes together. A name is built open, by appending,
// then kept or dropped; a whole name can also be stored at once.
class NameArena {
 public:
  // Readable bytes past the end of every name, for copies that move a fixed
  // number of bytes.
  static constexpr size_t kSlack = slack::kNameSlack;
  static constexpr int kPlaceBits = 40;

  // Chunks of `chunk_size` bytes, a power of two of at least 2 * kSlack.
  explicit NameArena(size_t chunk_size = platform::kHugePage);
  ~NameArena();
  NameArena(NameArena&& other) noexcept;
  NameArena& operator=(NameArena&&) = delete;

  // Stores `size` (at least 1) bytes from `data` as one name, and its place
  // in `*place`. Returns false when memory is exhausted.
  bool store(const char* data, size_t size, NamePlace* place) {
    if (open_ == 0 && size <= room()) {
      std::memcpy(chunk_ + used_, data, size);
      *place = placeOf(used_);
      used_ += size;
      return true;
    }
    if (!append(data, size)) return false;
    keep(place);
    return true;
  }

  // Stores like store(), where kSlack bytes from `data` are readable and no
  // name is open: a short name then moves as one fixed-size copy.
  bool storePadded(const char* data, size_t size, NamePlace* place) {
    assert(open_ == 0 && size > 0);
    if (size <= kSlack && size <= room()) {
      std::memcpy(chunk_ + used_, data, kSlack);
      *place = placeOf(used_);
      used_ += size;
      return true;
    }
    return store(data, size, place);
  }

  // A run of stores of short names, kept in registers: where the next name
  // goes, where a name must end by, and the place of the next name. While a
  // run lasts nothing else may use the arena.
  struct Run {
    char* at;
    const char* end;
    NamePlace place;

    // Stores a name of `size` bytes from `data`, which has kSlack readable
    // bytes, if it is short and the chunk has room. Returns whether it did.
    bool store(const char* data, size_t size) {
      if (size > kSlack || size > static_cast<size_t>(end - at)) return false;
      std::memcpy(at, data, kSlack);
      at += size;
      place += size;
      return true;
    }
  };

  // Starts a run, where no name is open.
  Run beginRun() const {
    assert(open_ == 0);
    return Run{chunk_ + used_, chunk_ + capacity_, chunk_place_ + used_};
  }

  // Ends a run, keeping the names stored in it.
  void endRun(const Run& run) {
    assert(run.at >= chunk_ + used_ && run.at <= chunk_ + capacity_);
    assert(run.place == chunk_place_ + static_cast<size_t>(run.at - chunk_));
    used_ = static_cast<size_t>(run.at - chunk_);
  }

  // Appends `size` bytes from `data` to the open name. Returns false when
  // memory is exhausted.
  bool append(const char* data, size_t size) {
    if (size > room() - open_ && !moveOpenName(size)) return false;
    std::memcpy(chunk_ + used_ + open_, data, size);
    open_ += size;
    return true;
  }

  // Returns the open name.
  std::string_view open() const {
    return std::string_view(chunk_ + used_, open_);
  }

  // Closes the open name, which is not empty, keeping it; puts its place in
  // `*place`.
  void keep(NamePlace* place) {
    assert(open_ > 0 && used_ + open_ <= capacity_);
    *place = placeOf(used_);
    used_ += open_;
    open_ = 0;
  }

  // Closes the open name, dropping it.
  void drop() { open_ = 0; }

  // Returns the bytes of the chunks the arena holds.
  size_t bytesHeld() const { return held_; }

  // Finds where kept names start, while no name is added.
  class Locator {
   public:
    // Returns where the name kept at `place` starts.
    const char* at(NamePlace place) const {
      return slots_[place >> slot_bits_] + (place & slot_mask_);
    }

   private:
    friend class NameArena;
    Locator(char* const* slots, int slot_bits, NamePlace slot_mask)
        : slots_(slots), slot_bits_(slot_bits), slot_mask_(slot_mask) {}
    char* const* slots_;
    int slot_bits_;
    NamePlace slot_mask_;
  };

  Locator locator() const {
    return Locator(slots_.data(), slot_bits_, slot_mask_);
  }

  // Returns where the name kept at `place` starts.
  const char* at(NamePlace place) const { return locator().at(place); }

 private:
  size_t room() const { return capacity_ - used_; }
  NamePlace placeOf(size_t offset) const { return chunk_place_ + offset; }

  // Makes room for `extra` bytes more in the open name: moves it to a new
  // chunk, or to a block of its own when it outgrows a chunk, or grows the
  // block it has alone. Returns false when memory is exhausted.
  bool moveOpenName(size_t extra);

  // Grows the current block, which holds the open name alone, to `size`
  // bytes. Returns false when it cannot.
  bool growOpenBlock(size_t size);

  // Moves the open name to a new block of `size` bytes. Returns false when
  // memory is exhausted.
  bool newBlock(size_t size);

  // Returns the slots of the place space that a block of `size` bytes takes.
  size_t slotsFor(size_t size) const;

  // Returns whether `slots` slots from `first_slot` are within the place
  // space.
  bool placesLeft(size_t first_slot, size_t slots) const;

  size_t chunk_size_;
  int slot_bits_;
  NamePlace slot_mask_;
  // Every chunk ever made; a chunk that held only an open name is freed
  // when the name moves, and its entry left empty.
  PodArray<platform::LargeBlock> chunks_;
  // Slot i of the address space starts at slots_[i].
  PodArray<char*> slots_;
  // The chunk names go to: its memory, usable size and place, the bytes of
  // kept names, and the bytes of the open name after them.
  char* chunk_ = nullptr;
  size_t capacity_ = 0;
  NamePlace chunk_place_ = 0;
  size_t used_ = 0;
  size_t open_ = 0;
  size_t held_ = 0;
};

}  // namespace beangen

#endif  // BEANGEN_ARENA_H_
