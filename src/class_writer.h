// The writer: the text of the Java class for a class description.
#ifndef BEANGEN_CLASS_WRITER_H_
#define BEANGEN_CLASS_WRITER_H_

#include "byte_stream.h"
#include "class_description.h"

namespace beangen {

// Prints the class text for `description`, which has at least one field: the
// class header, the private fields, the setters, the getters on one line and
// the closing brace, with no line end after it.
void writeClassSource(const ClassDescription& description, Output& out);

// The class text in two parts, between which more members may stand:
// writeClassFields() prints the class header, the private fields and the
// empty line after them; writeClassAccessors() the rest.
void writeClassFields(const ClassDescription& description, Output& out);
void writeClassAccessors(const ClassDescription& description, Output& out);

}  // namespace beangen

#endif  // BEANGEN_CLASS_WRITER_H_
