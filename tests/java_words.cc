// Prints the words that beangen-build takes for no name, one a line:
// "keyword WORD" for each of Java's keywords and literals, then
// "restricted WORD" for each name that may name a field but no type, so that
// tests/JavaKeywords.java holds them to the JDK's.
#include <cstdio>

#include "java_names.h"

int main() {
  for (std::string_view word : beangen::javaKeywords()) {
    std::printf("keyword %.*s\n", static_cast<int>(word.size()), word.data());
  }
  for (std::string_view word : beangen::javaRestrictedTypeNames()) {
    std::printf("restricted %.*s\n", static_cast<int>(word.size()),
                word.data());
  }
  return 0;
}
