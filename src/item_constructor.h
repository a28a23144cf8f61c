// The constructors beangen-build may add to a class with item fields
// (TextField, StringItem): the phone's Java has no reflection, so a class
// whose items are private needs a constructor to be given them.
#ifndef BEANGEN_ITEM_CONSTRUCTOR_H_
#define BEANGEN_ITEM_CONSTRUCTOR_H_

#include "byte_stream.h"
#include "class_description.h"

namespace beangen {

// Returns whether `description` has a field of an item type.
bool hasItemFields(const ClassDescription& description);

// Prints, for a class with item fields, a constructor with no arguments and
// one that takes the items in field order and keeps them, each on its line,
// then an empty line: what stands between writeClassFields() and
// writeClassAccessors().
void writeItemConstructors(const ClassDescription& description, Output& out);

}  // namespace beangen

#endif  // BEANGEN_ITEM_CONSTRUCTOR_H_
