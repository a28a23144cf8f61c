// Prints a deterministic class description; the same arguments always give
// the same bytes.
//   beangen_workload FIELDS        the class name, then one "TYPE NAME" pair
//                                  per line, all four types, names of 4 to 20
//                                  bytes
//   beangen_workload --one-byte N  "int a" N times: the least name per field
//   beangen_workload --spaces N    N spaces, then "Point int x"
//   beangen_workload --names N SIZE [STEP]
//                                  N String fields with names of SIZE bytes,
//                                  the i-th STEP * i bytes longer
//   beangen_workload --record N    a record of beangen-build's 1.3 with N
//                                  digests for Foo.java, in no order, as
//                                  runs stopped one after another would
//                                  leave it
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Writes `out` to standard output once it has grown, and clears it.
void drain(std::string& out, bool all) {
  if (all || out.size() > (1 << 16)) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  if (argc == 3 && std::strcmp(argv[1], "--one-byte") == 0) {
    out = "A\n";
    for (long i = std::atol(argv[2]); i > 0; --i) {
      out += "int a\n";
      drain(out, false);
    }
  } else if (argc == 3 && std::strcmp(argv[1], "--spaces") == 0) {
    for (long left = std::atol(argv[2]); left > 0;) {
      long n = left < (1 << 16) ? left : (1 << 16);
      out.assign(static_cast<size_t>(n), ' ');
      drain(out, true);
      left -= n;
    }
    out = "Point int x";
  } else if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--names") == 0) {
    long count = std::atol(argv[2]);
    long long size = std::atoll(argv[3]);
    long long step = argc == 5 ? std::atoll(argv[4]) : 0;
    out = "Names";
    for (long i = 0; i < count; ++i) {
      out += "\nString n";
      for (long long left = size + step * i - 1; left > 0;) {
        long long n = left < (1 << 16) ? left : (1 << 16);
        out.append(static_cast<size_t>(n), 'a' + static_cast<char>(i % 26));
        drain(out, true);
        left -= n;
      }
    }
    out += '\n';
  } else if (argc == 3 && std::strcmp(argv[1], "--record") == 0) {
    out =
        "# beangen-build: the classes it wrote in this folder, each after the "
        "SHA-256 of the bytes it wrote\n";
    uint64_t state = 0x2545F4914F6CDD1Du;
    static const char kHex[] = "0123456789abcdef";
    for (long i = std::atol(argv[2]); i > 0; --i) {
      for (int digit = 0; digit < 64; ++digit) {
        if (digit % 16 == 0) {
          state = state * 6364136223846793005u + 1442695040888963407u;
        }
        out += kHex[(state >> (4 * (digit % 16))) & 15];
      }
      out += " Foo.java\n";
      drain(out, false);
    }
  } else if (argc == 2) {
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
    out = "Bench\n";
    for (long i = 0; i < fields; ++i) {
      out += kTypes[next(4)];
      out += ' ';
      out += kNameBytes[next(26)];  // a lower-case first byte, as usual
      for (uint32_t n = 3 + next(17); n > 0; --n) {
        out += kNameBytes[next(sizeof kNameBytes - 1)];
      }
      out += '\n';
      drain(out, false);
    }
  } else {
    std::fprintf(stderr,
                 "usage: beangen_workload FIELDS | --one-byte N | --spaces N | "
                 "--names N SIZE [STEP] | --record N\n");
    return 2;
  }
  drain(out, true);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
