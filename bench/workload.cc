// Prints a deterministic class description with the given number of fields:
// the class name, then one "TYPE NAME" pair per line, all four types, names
// of 4 to 20 bytes. The same count always gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: beangen_workload FIELDS\n");
    return 2;
  }
  long fields = std::atol(argv[1]);
  static const char* const kTypes[] = {"int", "String", "TextField",
                                       "StringItem"};
  static const char kNameBytes[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  uint64_t state = 0x9E3779B97F4A7C15u;
  auto next = [&state](uint32_t bound) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<uint32_t>((state >> 33) % bound);
  };
  std::string out = "Bench\n";
  for (long i = 0; i < fields; ++i) {
    out += kTypes[next(4)];
    out += ' ';
    out += kNameBytes[next(26)];  // a lower-case first byte, as usual
    for (uint32_t n = 3 + next(17); n > 0; --n) {
      out += kNameBytes[next(sizeof kNameBytes - 1)];
    }
    out += '\n';
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
