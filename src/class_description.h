// The class description: a class name and its fields, as read from the input.
#ifndef BEANGEN_CLASS_DESCRIPTION_H_
#define BEANGEN_CLASS_DESCRIPTION_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "field_types.h"

namespace beangen {

// Where a token stands in the description's input bytes.
struct TextSpan {
  size_t offset = 0;
  size_t size = 0;
};

// A byte buffer that grows in place where it can (realloc), so that holding a
// large input costs neither a copy per growth nor one allocation per token.
class InputBytes {
 public:
  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }

  // Makes room for at least `extra` more bytes after size(). Throws
  // std::bad_alloc when memory is exhausted, as any allocation does.
  void reserveExtra(size_t extra);

  // Counts `count` bytes written past size() as part of the buffer.
  void grow(size_t count) { size_ += count; }

 private:
  struct Free {
    void operator()(char* p) const;
  };
  std::unique_ptr<char, Free> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// The fields appear in input order; fieldTypes[i] and fieldNames[i] describe
// field i. A description with fieldCount 0 is empty: it is what every input
// error yields, and nothing else of it is read.
struct ClassDescription {
  int32_t fieldCount = 0;
  std::vector<TextSpan> fieldNames;
  std::vector<FieldType> fieldTypes;
  TextSpan className;

  // The input bytes that the spans above point into.
  InputBytes input;

  // Returns the bytes of `span`.
  std::string_view text(TextSpan span) const {
    return std::string_view(input.data() + span.offset, span.size);
  }
  std::string_view fieldName(size_t index) const {
    return text(fieldNames[index]);
  }
};

}  // namespace beangen

#endif  // BEANGEN_CLASS_DESCRIPTION_H_
