// Prints the fuzzer's dictionary: every type token of the type table and
// every whitespace byte, so that a new type is fuzzed as soon as it is in
// the table.
#include <cstdio>

#include "field_types.h"
#include "scanner.h"

int main() {
  std::printf("# Type tokens and separators of class descriptions.\n");
  for (const beangen::FieldTypeRow& row : beangen::kFieldTypes) {
    std::printf("\"%.*s\"\n", static_cast<int>(row.typeToken.size()),
                row.typeToken.data());
  }
  for (int c = 0; c < 256; ++c) {
    if (beangen::isWhitespace(static_cast<char>(c)))
      std::printf("\"\\x%02x\"\n", c);
  }
  std::printf("\"\\x00\"\n");
  return 0;
}
