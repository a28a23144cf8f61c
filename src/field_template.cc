/*
 * Prints a filled-in template for one field, alternating fixed pieces with the name; an empty name
 * leaves just the pieces.
 */
#include "field_template.h"

#include "byte_stream.h"

namespace beangen {

void FieldTemplate::print(std::string_view name, Output& out) const {
  for (size_t i = 0; i < names_; ++i) {
    out << piece(i);
    if (name.empty()) continue;
    if (forms_[i] == NameForm::kCapitalized) {
      out << capitalFirstByte(name[0]) << name.substr(1);
    } else {
      out << name;
    }
  }
  out << piece(names_);
}

}  // namespace beangen
