// beangen-build's making of one class, in memory: from a description's
// bytes to the bytes of its .java file, or to the diagnostics that say why
// there is none. It touches no file, so the playground page makes its
// classes with it too.
#ifndef BEANGEN_CLASS_MAKER_H_
#define BEANGEN_CLASS_MAKER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "class_reader.h"
#include "diagnostics.h"

namespace beangen {

// The most bytes beangen-build reads of one description: far beyond a
// class's fields, and held in memory whole.
constexpr uint64_t kLongestDescription = uint64_t{64} << 20;

// Returns what beangen-build says of a description longer than
// kLongestDescription, which it does not read.
std::string tooLongDescriptionMessage();

// The most errors reported of one description; a note after them says that
// it has more.
constexpr size_t kMostErrors = 20;

// What every class gets from beangen-build's settings.
struct ClassSettings {
  std::string header;         // before each class
  std::string packageFolder;  // where each class goes below the output
  bool itemConstructor = false;
};

// A type name that a class's fields use, in their declarations or their
// accessors, and where the name of the first such field stands.
struct TypeUse {
  std::string_view type;  // from the type table
  uint64_t at = 0;
};

// A class made of a description, or the diagnostics of one that is not.
struct MadeClass {
  bool made = false;    // the class is made, and `text` holds it
  std::string name;     // the class name, where one was read
  uint64_t nameAt = 0;  // where it stands in the description
  std::string path;     // its file below the output folder
  std::string text;     // that file's bytes: the header, then the class
  std::vector<Diagnostic> diagnostics;  // about the description, by `file`
  std::vector<TypeUse> uses;  // where the description was read, each once
};

// Makes the class of the description `bytes`, from the file `file` (which
// only its diagnostics name): checks the whole description, every token in
// order, for every fault (a UTF-16 text or a byte-order mark, a wrong
// class name, type or field name, fields that clash), and where it has
// none, reads it as beangen does and writes the .java file's bytes. The
// diagnostics come in the order of the places they point at, at most
// kMostErrors errors with their notes.
MadeClass makeClass(std::string_view file, std::string_view bytes,
                    const ClassSettings& settings);

// Returns what is wrong with a description, in beangen-build's words, by
// the fault of `read`: "type 'int' has no field name after it", say.
std::string readFaultMessage(const ReadOutcome& read);

}  // namespace beangen

#endif  // BEANGEN_CLASS_MAKER_H_
