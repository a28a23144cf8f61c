// The scanner: finds where tokens start and end, 64 bytes at a time, with
// SSE2 on x86-64, NEON on ARM where the compiler offers it, and portable code
// elsewhere (or everywhere, when built with BEANGEN_SCALAR_SCANNER).
#ifndef BEANGEN_SCANNER_H_
#define BEANGEN_SCANNER_H_

#include <cstddef>
#include <cstdint>

#ifdef _MSC_VER
#include <intrin.h>
#endif
#if !defined(BEANGEN_SCALAR_SCANNER)
#if defined(__SSE2__) || defined(_M_X64)
#define BEANGEN_SSE2_SCANNER 1
#include <emmintrin.h>
#elif (defined(__ARM_NEON) || defined(_M_ARM64)) && \
    (!defined(__BYTE_ORDER__) || __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
#define BEANGEN_NEON_SCANNER 1
#include <arm_neon.h>
#endif
#endif

#include "slack.h"

namespace beangen {

// Space, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool isWhitespace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Returns a mask of the 64 bytes from `p`: bit i is set when p[i] is
// whitespace. Portable code.
inline uint64_t whitespaceMaskScalar(const char* p) {
  uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) {
    mask |= static_cast<uint64_t>(isWhitespace(p[i])) << i;
  }
  return mask;
}

#ifdef BEANGEN_SSE2_SCANNER
// The same mask with SSE2, 16 bytes per step.
inline uint64_t whitespaceMaskVector(const char* p) {
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i four = _mm_set1_epi8(4);
  uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    // Tab to carriage return: the byte minus '\t' is at most 4, unsigned.
    __m128i offset = _mm_sub_epi8(bytes, tab);
    __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(offset, four), offset);
    __m128i white = _mm_or_si128(_mm_cmpeq_epi8(bytes, space), control);
    mask |=
        static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(white)))
        << (16 * i);
  }
  return mask;
}
#elif defined(BEANGEN_NEON_SCANNER)
// The same mask with NEON, 16 bytes per step.
inline uint64_t whitespaceMaskVector(const char* p) {
  const uint8x16_t space = vdupq_n_u8(' ');
  const uint8x16_t tab = vdupq_n_u8('\t');
  const uint8x16_t four = vdupq_n_u8(4);
  // Each byte's bit of the mask, to be gathered by adding neighbours.
  static const uint8_t kBits[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                    1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t bits = vld1q_u8(kBits);
  uint8x16_t white[4];
  for (int i = 0; i < 4; ++i) {
    uint8x16_t bytes = vld1q_u8(reinterpret_cast<const uint8_t*>(p + 16 * i));
    // Tab to carriage return: the byte minus '\t' is at most 4, unsigned.
    uint8x16_t control = vcleq_u8(vsubq_u8(bytes, tab), four);
    white[i] = vandq_u8(vorrq_u8(vceqq_u8(bytes, space), control), bits);
  }
  // Adding neighbouring bytes three times over leaves in byte i the bits of
  // bytes 8i to 8i + 7: the mask, in the order of its bytes in memory.
#if defined(__aarch64__) || defined(_M_ARM64)
  uint8x16_t sum =
      vpaddq_u8(vpaddq_u8(white[0], white[1]), vpaddq_u8(white[2], white[3]));
  sum = vpaddq_u8(sum, sum);
  uint64_t mask = vgetq_lane_u64(vreinterpretq_u64_u8(sum), 0);
#else
  uint8x8_t sums[4];
  for (int i = 0; i < 4; ++i) {
    sums[i] = vpadd_u8(vget_low_u8(white[i]), vget_high_u8(white[i]));
  }
  uint8x8_t sum =
      vpadd_u8(vpadd_u8(sums[0], sums[1]), vpadd_u8(sums[2], sums[3]));
  uint64_t mask = vget_lane_u64(vreinterpret_u64_u8(sum), 0);
#endif
  return mask;
}
#else
inline uint64_t whitespaceMaskVector(const char* p) {
  return whitespaceMaskScalar(p);
}
#endif

// The mask that the tokenizer uses.
inline uint64_t whitespaceMask(const char* p) {
  return whitespaceMaskVector(p);
}

// Returns the number of trailing zero bits of `bits`, which is not 0.
inline int countTrailingZeros(uint64_t bits) {
#if defined(__GNUC__)
  return __builtin_ctzll(bits);
#elif defined(_MSC_VER)
  unsigned long index;
  _BitScanForward64(&index, bits);
  return static_cast<int>(index);
#else
  int count = 0;
  for (; (bits & 1) == 0; bits >>= 1) ++count;
  return count;
#endif
}

// The token boundaries of a stretch of bytes: the positions where a token
// starts (a byte that is not whitespace after one that is) or ends (a
// whitespace byte after one that is not), in order, so that starts and ends
// alternate.
class Scanner {
 public:
  // The readable bytes a scanned buffer needs past its end: the last block
  // is read whole.
  static constexpr size_t kPadding = slack::kReadPadding;
  static_assert(slack::kScanBlock == 64, "a block is one 64-bit mask");
  // The most bytes one call scans, and so the most boundaries it finds.
  // 4 KiB: the window's boundaries, at most one per byte, take 16 KiB and
  // stay in the first-level cache with the window itself.
  static constexpr size_t kWindow = 4096;

  // Keeps the boundaries it finds in `boundaries`, an array of kWindow.
  explicit Scanner(uint32_t* boundaries) : boundaries_(boundaries) {}

  // Finds the boundaries in the `size` bytes (at most kWindow) from `data`.
  // The byte before `data` counts as whitespace when `after_whitespace`.
  // Positions count from `base`, the offset of `data` in its buffer.
  void scan(const char* data, size_t size, bool after_whitespace,
            uint32_t base) {
    uint32_t* out = boundaries_;
    uint64_t previous = after_whitespace ? 1 : 0;
    for (size_t block = 0; block < size; block += 64) {
      uint64_t white = whitespaceMask(data + block);
      // Bit i: byte i differs from the byte before it.
      uint64_t changes = white ^ ((white << 1) | previous);
      previous = white >> 63;
      if (size - block < 64) {
        changes &= (uint64_t{1} << (size - block)) - 1;  // past the end
      }
      uint32_t at = base + static_cast<uint32_t>(block);
      while (changes != 0) {
        *out++ = at + static_cast<uint32_t>(countTrailingZeros(changes));
        changes &= changes - 1;
      }
    }
    count_ = static_cast<size_t>(out - boundaries_);
  }

  // Forgets the boundaries found.
  void clear() { count_ = 0; }

  // The boundaries the last scan() found.
  size_t count() const { return count_; }
  const uint32_t* boundaries() const { return boundaries_; }
  uint32_t operator[](size_t i) const { return boundaries_[i]; }

 private:
  uint32_t* boundaries_;
  size_t count_ = 0;
};

}  // namespace beangen

#endif  // BEANGEN_SCANNER_H_
