// Templates of class text for the fields of one type: the text around a
// field's name, filled in from the type table when the tool is compiled.
#ifndef BEANGEN_FIELD_TEMPLATE_H_
#define BEANGEN_FIELD_TEMPLATE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "field_types.h"
#include "slack.h"

namespace beangen {

class Output;

// Returns `c` made a capital if it is a byte from a to z, else `c`: the
// capital of an accessor's name, and ASCII's upper case wherever it is
// needed.
constexpr char capitalFirstByte(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// How a field's name stands in a template.
enum class NameForm : uint8_t {
  kAsRead,       // $name$
  kCapitalized,  // $Name$: a first byte from a to z made a capital
};

// A template made ready for the fields of one type: its variables filled in
// from the type's row, but for the field name, which stands between pieces
// of fixed text. Each piece has a slot of its own of kPieceCapacity bytes,
// so that a copy may move the whole slot. Aligned so that finding a type's
// template takes a shift.
class alignas(256) FieldTemplate {
 public:
  // The most names a template holds: the setter and the getter name their
  // field twice; two more leave space for a template of a later type.
  static constexpr size_t kMaxNames = 4;
  // A piece's capacity: a copy of slack::kShortCopy bytes moves it whole.
  static constexpr size_t kPieceCapacity = slack::kShortCopy;

  // Fills in `text` for fields of `type`. Variables: $name$, $Name$,
  // $type$, $javaType$, $letter$, and the row's $setterStore$,
  // $setterClose$ and $getterSuffix$. Returns false for an unknown
  // variable, more than kMaxNames names or a piece longer than its capacity.
  constexpr bool fill(std::string_view text, FieldType type) {
    const FieldTypeRow& row = rowOf(type);
    for (;;) {
      size_t dollar = text.find('$');
      if (!appendFixed(text.substr(0, dollar))) return false;
      if (dollar == std::string_view::npos) return true;
      size_t close = text.find('$', dollar + 1);
      if (close == std::string_view::npos) return false;
      std::string_view variable = text.substr(dollar + 1, close - dollar - 1);
      text.remove_prefix(close + 1);

      bool filled = false;
      if (variable == "name" || variable == "Name") {
        if (names_ == kMaxNames) return false;
        forms_[names_++] =
            variable == "name" ? NameForm::kAsRead : NameForm::kCapitalized;
        filled = true;
      } else if (variable == "type") {
        filled = appendFixed(row.typeToken);
      } else if (variable == "javaType") {
        filled = appendFixed(row.javaType);
      } else if (variable == "letter") {
        filled = appendFixed(row.typeToken.substr(0, 1));
      } else if (variable == "setterStore") {
        filled = appendFixed(row.setterStore);
      } else if (variable == "setterClose") {
        filled = appendFixed(row.setterClose);
      } else if (variable == "getterSuffix") {
        filled = appendFixed(row.getterSuffix);
      }
      if (!filled) return false;
    }
  }

  // A template has names() names and one piece more: piece 0, name 0,
  // piece 1, ..., name names() - 1, piece names().
  constexpr size_t names() const { return names_; }
  constexpr NameForm form(size_t i) const { return forms_[i]; }
  // Returns piece i, whose slot is readable past its end.
  constexpr std::string_view piece(size_t i) const {
    return std::string_view(pieces_[i], sizes_[i]);
  }
  // Returns the bytes of all pieces together.
  constexpr size_t fixedSize() const {
    size_t size = 0;
    for (size_t i = 0; i <= names_; ++i) size += sizes_[i];
    return size;
  }

  // Prints the text for the field named `name`.
  void print(std::string_view name, Output& out) const;

 private:
  constexpr bool appendFixed(std::string_view text) {
    char* piece = pieces_[names_];
    size_t& size = sizes_[names_];
    if (text.size() > kPieceCapacity - size) return false;
    for (char c : text) piece[size++] = c;
    return true;
  }

  char pieces_[kMaxNames + 1][kPieceCapacity] = {};
  size_t sizes_[kMaxNames + 1] = {};
  NameForm forms_[kMaxNames] = {};
  size_t names_ = 0;
};

// A template filled in for every type, at compile time; `filled` tells
// whether all went well.
struct TemplateForEveryType {
  FieldTemplate byType[kFieldTypeCount] = {};
  bool filled = true;
};

constexpr TemplateForEveryType fillForEveryType(std::string_view text) {
  TemplateForEveryType result;
  for (const FieldTypeRow& row : kFieldTypes) {
    result.filled &=
        result.byType[static_cast<size_t>(row.type)].fill(text, row.type);
  }
  return result;
}

}  // namespace beangen

#endif  // BEANGEN_FIELD_TEMPLATE_H_
