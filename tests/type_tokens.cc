// Prints the type tokens of the type table, one per line, so that the test
// scripts cover every type the table has.
#include <cstdio>

#include "field_types.h"

int main() {
  for (const beangen::FieldTypeRow& row : beangen::kFieldTypes) {
    std::printf("%.*s\n", static_cast<int>(row.typeToken.size()),
                row.typeToken.data());
  }
  return 0;
}
