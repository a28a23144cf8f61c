#include "field_types.h"

namespace beangen {
namespace internal {

std::optional<FieldType> checkLaterRows(std::string_view token, int row) {
  for (; row >= 0; row = kRowsByLength.next[row]) {
    if (isRow(token, row)) return static_cast<FieldType>(row);
  }
  return std::nullopt;
}

}  // namespace internal
}  // namespace beangen
