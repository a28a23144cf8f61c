// The reference: the reader, the type table and the writer as the design
// describes them, written plainly, a token, a field and a piece at a time,
// in plain strings, from and to memory. It has its own type table and
// whitespace set and shares nothing with the program but these
// declarations: the tests and the fuzz target hold the program to it byte
// for byte, so that a slip in the program's table or templates shows as a
// difference.
#ifndef BEANGEN_TESTS_REFERENCE_H_
#define BEANGEN_TESTS_REFERENCE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace beangen {
namespace reference {

// The class description: the class name, and each field's type token and
// name as read, in input order. fieldCount counts the complete pairs; a
// description with fieldCount 0 is empty, and nothing else of it is read.
struct ClassDescription {
  int32_t fieldCount = 0;
  std::vector<std::string> fieldNames;
  std::vector<std::string> fieldTypes;
  std::string className;
};

// Reads a class description from `input`, appending the error texts to
// `*out`. Returns the description, empty on any error.
ClassDescription readClassDescription(std::string_view input, std::string* out);

// Appends "Error. Usage: " to `*out` and returns the empty description.
ClassDescription usageError(std::string* out);

// Returns 0 when `token` is one of the type tokens; else appends
// "Invalid type: TOKEN\n" to `*out` and returns 1.
int checkFieldType(std::string_view token, std::string* out);

// Returns the type the accessors of a field of type `token` take and return:
// "int" or "String"; the empty text for a token that is no type.
std::string_view javaTypeOf(std::string_view token);

// Returns the setter body of field `index`, from "{ this." to its line end.
std::string buildSetterBody(size_t index, const ClassDescription& description);

// Returns what the getter of field `index` returns after "this.".
std::string buildGetterExpression(size_t index,
                                  const ClassDescription& description);

// Returns `name` as its accessor names spell it: a first byte from a to z
// raised to its capital, all else unchanged.
std::string capitalizeName(std::string_view name);

// Appends the class text for `description`, which has at least one field,
// to `*out`.
void writeClassSource(const ClassDescription& description, std::string* out);

// The whole run: reads a description from `input` and, if it has a field,
// writes its class, all to `*out`. Returns the exit status, 0 when the class
// was written, else 1: what the program gives for any input that it reads
// and writes without an I/O fault.
int run(std::string_view input, std::string* out);

// Returns the type tokens of the design's table, in its order.
std::vector<std::string_view> typeTokens();

}  // namespace reference
}  // namespace beangen

#endif  // BEANGEN_TESTS_REFERENCE_H_
