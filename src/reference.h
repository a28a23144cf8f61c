// The reference: the reader, the type table's pieces and the writer as the
// design describes them, written plainly: a token, a field and a piece at a
// time, in plain strings, from and to memory. The tool does not use them;
// the tests and the fuzz target hold the fast reader and writer to them byte
// for byte, as the scanner's vector mask is held to the portable one. The
// program is linked without them.
#ifndef BEANGEN_REFERENCE_H_
#define BEANGEN_REFERENCE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace beangen {

// The class description: the class name, and each field's type token and
// name as read, in input order. fieldCount counts the complete pairs; a
// description with fieldCount 0 is empty, and nothing else of it is read.
struct ReferenceDescription {
  int32_t fieldCount = 0;
  std::vector<std::string> fieldNames;
  std::vector<std::string> fieldTypes;
  std::string className;
};

// Reads a class description from `input`, appending the error texts to
// `*out`. Returns the description, empty on any error.
ReferenceDescription readClassDescription(std::string_view input,
                                          std::string* out);

// Appends "Error. Usage: " to `*out` and returns the empty description.
ReferenceDescription usageError(std::string* out);

// Returns 0 when `token` is one of the type tokens; else appends
// "Invalid type: TOKEN\n" to `*out` and returns 1.
int checkFieldType(std::string_view token, std::string* out);

// Returns the type the accessors of a field of type `token` take and return:
// "int" or "String"; the empty text for a token that is no type.
std::string_view javaTypeOf(std::string_view token);

// Returns the setter body of field `index`, from "{ this." to its line end.
std::string buildSetterBody(size_t index,
                            const ReferenceDescription& description);

// Returns what the getter of field `index` returns after "this.".
std::string buildGetterExpression(size_t index,
                                  const ReferenceDescription& description);

// Returns `name` as its accessor names spell it: a first byte from a to z
// raised to its capital, all else unchanged.
std::string capitalizeName(std::string_view name);

// Appends the class text for `description`, which has at least one field,
// to `*out`.
void writeClassSource(const ReferenceDescription& description,
                      std::string* out);

// The whole run: reads a description from `input` and, if it has a field,
// writes its class, all to `*out`. Returns the exit status, 0 when the class
// was written, else 1: what the tool gives for any input that it reads and
// writes without fault.
int runReference(std::string_view input, std::string* out);

}  // namespace beangen

#endif  // BEANGEN_REFERENCE_H_
