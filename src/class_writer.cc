#include "class_writer.h"

#include <cstring>
#include <utility>

#include "field_template.h"
#include "field_types.h"
#include "slack.h"

namespace beangen {
namespace {

// The text of each field in the three blocks of the class. $name$ is the
// field's name as read, $Name$ the same with its first byte capitalized;
// the other variables come from the field's row of the type table.
constexpr std::string_view kDeclaration = "\tprivate $type$ $name$;\n";
constexpr std::string_view kSetter =
    "\tpublic void set$Name$ ($javaType$ $letter$) "
    "{ this.$name$$setterStore$$letter$$setterClose$; }\n";
constexpr std::string_view kGetter =
    "\tpublic $javaType$ get$Name$ () { return this.$name$$getterSuffix$; }";

constexpr TemplateForEveryType kDeclarations = fillForEveryType(kDeclaration);
constexpr TemplateForEveryType kSetters = fillForEveryType(kSetter);
constexpr TemplateForEveryType kGetters = fillForEveryType(kGetter);
static_assert(kDeclarations.filled && kSetters.filled && kGetters.filled,
              "every type fills the templates");

// Names up to this long, and every piece, move as one fixed-size copy: the
// arena, the templates and the output keep that many bytes past each.
constexpr size_t kShortCopy = slack::kShortCopy;
static_assert(FieldTemplate::kPieceCapacity == kShortCopy, "pieces copy whole");

// Copies `size` bytes, at most kShortCopy, from `from` to `to` by copying
// kShortCopy. Returns the end of the copied bytes.
inline char* copyShort(char* to, const char* from, size_t size) {
  std::memcpy(to, from, kShortCopy);
  return to + size;
}

// Returns the most bytes a field with a short name takes in `block`.
constexpr size_t mostBytes(const TemplateForEveryType& block) {
  size_t most = 0;
  for (const FieldTemplate& filled : block.byType) {
    size_t bytes = filled.fixedSize() + filled.names() * kShortCopy;
    if (bytes > most) most = bytes;
  }
  return most;
}

// Returns whether piece `n` is the same text for every type.
constexpr bool sameText(const TemplateForEveryType& block, size_t n) {
  for (const FieldTemplate& filled : block.byType) {
    if (filled.piece(n) != block.byType[0].piece(n)) return false;
  }
  return true;
}

// Returns the bytes to copy for piece `n` of any type: its longest, rounded
// up to a whole copy of 8, 16 or kShortCopy bytes.
constexpr size_t copyWidth(const TemplateForEveryType& block, size_t n) {
  size_t most = 0;
  for (const FieldTemplate& filled : block.byType) {
    if (filled.piece(n).size() > most) most = filled.piece(n).size();
  }
  return most <= 8 ? 8 : most <= 16 ? 16 : kShortCopy;
}

// Writes piece `kPiece` of `field`. Returns the end. A piece that is the
// same for every type is copied from the one place the compiler knows.
template <const TemplateForEveryType& kBlock, size_t kPiece>
inline char* writePiece(char* to, const FieldTemplate& field) {
  constexpr size_t kWidth = copyWidth(kBlock, kPiece);
  if constexpr (sameText(kBlock, kPiece)) {
    constexpr std::string_view kText = kBlock.byType[0].piece(kPiece);
    std::memcpy(to, kText.data(), kWidth);
    return to + kText.size();
  } else {
    std::string_view piece = field.piece(kPiece);
    std::memcpy(to, piece.data(), kWidth);
    return to + piece.size();
  }
}

// Writes name `kName` of `field`, then the piece after it. Returns the end.
template <const TemplateForEveryType& kBlock, size_t kName>
inline char* writeNameAndPiece(char* to, const FieldTemplate& field,
                               const char* name, size_t size) {
  char* first = to;
  to = copyShort(to, name, size);
  if constexpr (kBlock.byType[0].form(kName) == NameForm::kCapitalized) {
    *first = capitalFirstByte(name[0]);
  }
  return writePiece<kBlock, kName + 1>(to, field);
}

// Writes `field` for the short name `name` at `to`. Returns the end.
template <const TemplateForEveryType& kBlock, size_t... kNames>
inline char* writeField(char* to, const FieldTemplate& field, const char* name,
                        size_t size, std::index_sequence<kNames...>) {
  to = writePiece<kBlock, 0>(to, field);
  ((to = writeNameAndPiece<kBlock, kNames>(to, field, name, size)), ...);
  return to;
}

// Returns whether every type's template has the names of type 0's, in the
// same forms.
constexpr bool sameNames(const TemplateForEveryType& block) {
  const FieldTemplate& first = block.byType[0];
  for (const FieldTemplate& filled : block.byType) {
    if (filled.names() != first.names()) return false;
    for (size_t n = 0; n < first.names(); ++n) {
      if (filled.form(n) != first.form(n)) return false;
    }
  }
  return true;
}

// Writes one block of the class: its template for every field. A field's
// text goes straight into the output buffer in fixed-size copies while its
// name is short and the buffer has space; else it is printed in pieces. The
// names of the block's templates are known when compiling.
template <const TemplateForEveryType& kBlock>
void writeBlock(const ClassDescription& description, Output& out) {
  static_assert(sameNames(kBlock), "one shape of template for all types");
  constexpr size_t kNames = kBlock.byType[0].names();
  constexpr size_t kMost = mostBytes(kBlock);
  const NameArena::Locator names = description.names.locator();
  if (out.capacity() < kMost) {
    // A buffer too small for any field's text: all of it in pieces.
    description.fields.forEach(
        names, [&](FieldType type, const char* name, uint64_t size) {
          kBlock.byType[static_cast<size_t>(type)].print(
              std::string_view(name, size), out);
        });
    return;
  }
  // Fields go straight to `to`; the buffer is flushed when `to` passes
  // `stop`.
  char* to = out.reserve(kMost);
  char* const stop = out.limit() - kMost;
  description.fields.forEach(
      names, [&](FieldType type, const char* name, uint64_t size) {
        const FieldTemplate& field = kBlock.byType[static_cast<size_t>(type)];
        if (size > kShortCopy) {
          out.commit(to);
          field.print(std::string_view(name, size), out);
          to = out.reserve(kMost);
          return;
        }
        if (to > stop) {
          out.commit(to);
          to = out.reserve(kMost);
        }
        to = writeField<kBlock>(to, field, name, size,
                                std::make_index_sequence<kNames>());
      });
  out.commit(to);
}

}  // namespace

void writeClassSource(const ClassDescription& description, Output& out) {
  writeClassFields(description, out);
  writeClassAccessors(description, out);
}

void writeClassFields(const ClassDescription& description, Output& out) {
  out << "public class " << description.text(description.className) << " {\n";
  writeBlock<kDeclarations>(description, out);
  out << "\n";
}

void writeClassAccessors(const ClassDescription& description, Output& out) {
  writeBlock<kSetters>(description, out);
  out << "\n";
  writeBlock<kGetters>(description, out);
  out << "\n}";
}

}  // namespace beangen
