// SHA-256, by which beangen-build's record knows the bytes it wrote: a file
// whose bytes have another digest was changed since.
#ifndef BEANGEN_DIGEST_H_
#define BEANGEN_DIGEST_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_stream.h"

namespace beangen {

using Digest = std::array<uint8_t, 32>;

// Takes bytes in pieces, as a sink, and gives their SHA-256.
class Sha256 : public ByteSink {
 public:
  Sha256();

  IoResult write(const char* data, size_t size) override;

  // Returns the digest of every byte written; the hash is then spent.
  Digest finish();

 private:
  void compress(const uint8_t* block);

  uint32_t state_[8];
  uint8_t block_[64];
  size_t used_ = 0;     // bytes in block_
  uint64_t total_ = 0;  // bytes written
};

// Returns the SHA-256 of `bytes`.
Digest digestOf(std::string_view bytes);

// Returns `digest` as 64 lower-case hexadecimal digits, as sha256sum prints
// it.
std::string hexOf(const Digest& digest);

// Reads 64 hexadecimal digits into `*digest`. Returns false for anything
// else.
bool parseHex(std::string_view text, Digest* digest);

}  // namespace beangen

#endif  // BEANGEN_DIGEST_H_
