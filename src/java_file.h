// A .java file as beangen-build writes it: a header, beangen's class text,
// and the constructors it may add to a class with item fields (TextField,
// StringItem): the phone's Java has no reflection, so a class whose items
// are private needs a constructor to be given them.
#ifndef BEANGEN_JAVA_FILE_H_
#define BEANGEN_JAVA_FILE_H_

#include <string_view>

#include "byte_stream.h"
#include "class_description.h"
#include "field_types.h"

namespace beangen {

// Prints the .java file of `description`, which has at least one field:
// `header`, then the class text, with the item constructors between its
// fields and its accessors where `item_constructor` asks for them and the
// class has items.
void writeJavaFile(const ClassDescription& description, std::string_view header,
                   bool item_constructor, Output& out);

// Returns whether a field of `type` is an item the application gives
// (TextField, StringItem), which the item constructors take.
bool isItemType(FieldType type);

// Returns whether `description` has a field of an item type.
bool hasItemFields(const ClassDescription& description);

// Prints, for a class with item fields, a constructor with no arguments and
// one that takes the items in field order and keeps them, each on its line,
// then an empty line: what stands between writeClassFields() and
// writeClassAccessors().
void writeItemConstructors(const ClassDescription& description, Output& out);

}  // namespace beangen

#endif  // BEANGEN_JAVA_FILE_H_
