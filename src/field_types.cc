#include "field_types.h"

#include "byte_stream.h"

namespace beangen {
namespace internal {

void reportInvalidType(std::string_view token, Output& out) {
  out << "Invalid type: " << token << "\n";
}

}  // namespace internal
}  // namespace beangen
