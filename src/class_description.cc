#include "class_description.h"

#include <cstdlib>
#include <new>

namespace beangen {

void InputBytes::Free::operator()(char* p) const { std::free(p); }

void InputBytes::reserveExtra(size_t extra) {
  if (extra <= capacity_ - size_) return;
  if (extra > SIZE_MAX - size_) throw std::bad_alloc();
  size_t wanted = size_ + extra;
  size_t capacity = capacity_ > SIZE_MAX / 2 ? SIZE_MAX : capacity_ * 2;
  if (capacity < wanted) capacity = wanted;
  void* grown = std::realloc(data_.get(), capacity);
  if (grown == nullptr) throw std::bad_alloc();
  data_.release();
  data_.reset(static_cast<char*>(grown));
  capacity_ = capacity;
}

}  // namespace beangen
