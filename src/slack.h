// How far past the end of its bytes each buffer may be read or written: the
// fast paths read and copy fixed widths, which end past the bytes they keep.
// Every width is here, and each buffer's slack is tied to the widths that
// reach into it.
//
//   read buffer   [ bytes read ......... | kReadPadding ]  scanner blocks,
//                                                           padded match,
//                                                           name copies
//   arena chunk   [ names ... | name | kNameSlack ]          name copies,
//                                                           padded match
//   output buffer [ capacity ........... | kOutputSlack ]   piece and name
//                                                           copies
#ifndef BEANGEN_SLACK_H_
#define BEANGEN_SLACK_H_

#include <cstddef>

namespace beangen {
namespace slack {

// The scanner reads whole blocks of this many bytes, the last one past the
// bytes it scans.
constexpr size_t kScanBlock = 64;
// The padded type match reads this many bytes from a token's start.
constexpr size_t kTypeMatch = 16;
// Names and template pieces up to this long move as one copy of this many
// bytes.
constexpr size_t kShortCopy = 32;

// Readable bytes past the end of the read buffer.
constexpr size_t kReadPadding = 64;
// Readable bytes past the end of every name kept in the arena.
constexpr size_t kNameSlack = 32;
// Writable bytes past the capacity the output buffer gives.
constexpr size_t kOutputSlack = 64;

static_assert(kReadPadding >= kScanBlock,
              "the scanner's last block stays in the read buffer");
static_assert(kReadPadding >= kTypeMatch,
              "a token at the read buffer's end is matched in it");
static_assert(kReadPadding >= kNameSlack,
              "a name in the read buffer is stored with one copy");
static_assert(kNameSlack >= kShortCopy,
              "a short name in the arena is copied whole");
static_assert(kNameSlack >= kTypeMatch,
              "a token gathered in the arena is matched in it");
static_assert(kOutputSlack >= kShortCopy,
              "a copy at the output's end stays in its slack");

}  // namespace slack
}  // namespace beangen

#endif  // BEANGEN_SLACK_H_
