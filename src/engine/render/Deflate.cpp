/*
 * Compresses bytes in one greedy pass. At each position ZlibCompress asks MatchFinder for the
 * longest earlier copy, writes either that match or a single literal through BitWriter, and then
 * inserts the positions it has covered. BitWriter appends to the same vector that takes the header
 * and the checksum directly, so the header must go in before any bits and the checksum only after
 * Finish.
 */
#include "engine/render/Deflate.h"

#include <algorithm>
#include <array>

#include "engine/render/Checksums.h"

namespace pd::engine {
namespace {

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 24;  // enough for flat-coloured game frames; deeper buys little

constexpr std::array<std::uint16_t, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                      33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Deflate writes bits from the least significant end; Huffman codes go most significant first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  // Bits above count must be zero, or they would spill into the values that follow. Fewer than 8
  // bits stay pending between calls, so the 64-bit buffer has ample room; a count of 0 writes
  // nothing.
  void Put(std::uint32_t bits, int count) {
    buffer_ |= static_cast<std::uint64_t>(bits) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFFu));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }

  // Reverses the code because Put sends the low bit first: the 5-bit code 00011 is passed on as
  // 11000.
  void PutCode(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Put(reversed, length);
  }

  // Pads the last byte with zero bits; does nothing when the output already ends on a byte
  // boundary.
  void Finish() {
    if (filled_ > 0) Put(0, 8 - filled_);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void PutLiteralOrLength(BitWriter& bits, int symbol) {
  if (symbol < 144) {
    bits.PutCode(0x30u + static_cast<std::uint32_t>(symbol), 8);
  } else if (symbol < 256) {
    bits.PutCode(0x190u + static_cast<std::uint32_t>(symbol - 144), 9);
  } else if (symbol < 280) {
    bits.PutCode(static_cast<std::uint32_t>(symbol - 256), 7);
  } else {
    bits.PutCode(0xC0u + static_cast<std::uint32_t>(symbol - 280), 8);
  }
}

template <std::size_t N>
int CodeIndex(const std::array<std::uint16_t, N>& bases, int value) {
  // Finds the last base not above value, which must be at least the first base. Length 258 gets
  // the last entry, with no extra bits, rather than the range starting at 227.
  const auto after = std::upper_bound(bases.begin(), bases.end(), value);
  return static_cast<int>(after - bases.begin()) - 1;
}

// Each number is sent as the code of its range plus the offset within it. Length 20 at distance
// 100 becomes symbol 269 with offset 1 in 2 bits, then distance code 13 with offset 3 in 5 bits.
void PutMatch(BitWriter& bits, int length, int distance) {
  const int lengthCode = CodeIndex(kLengthBase, length);
  PutLiteralOrLength(bits, 257 + lengthCode);
  bits.Put(static_cast<std::uint32_t>(length - kLengthBase[lengthCode]), kLengthExtra[lengthCode]);
  const int distanceCode = CodeIndex(kDistanceBase, distance);
  bits.PutCode(static_cast<std::uint32_t>(distanceCode), 5);
  bits.Put(static_cast<std::uint32_t>(distance - kDistanceBase[distanceCode]), kDistanceExtra[distanceCode]);
}

// Reads three bytes, so callers first check that many remain. The top bits of the product index
// head_; a collision only costs a chain step, since Longest compares the real bytes.
std::uint32_t Hash(const std::uint8_t* p) {
  const std::uint32_t v = p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
  return (v * 2654435761u) >> (32 - kHashBits);
}

// Chains of earlier positions with the same hash: head_ holds the newest one, previous_ links each
// to the one before it, and -1 ends a chain. previous_ is a ring of kWindow slots, so its memory
// stays fixed however long the input is.
class MatchFinder {
 public:
  explicit MatchFinder(std::span<const std::uint8_t> data)
      : data_(data), head_(std::size_t{1} << kHashBits, -1), previous_(kWindow, -1) {}

  void Insert(int position) {
    // The last two positions have too few bytes to hash and can start no match.
    if (position + kMinMatch > static_cast<int>(data_.size())) return;
    const std::uint32_t h = Hash(&data_[static_cast<std::size_t>(position)]);
    previous_[static_cast<std::size_t>(position % kWindow)] = head_[h];
    head_[h] = position;
  }

  // The longest earlier match at position (before it is inserted): {length, distance}.
  std::pair<int, int> Longest(int position) const {
    const int available = std::min(kMaxMatch, static_cast<int>(data_.size()) - position);
    if (available < kMinMatch) return {0, 0};
    const std::uint8_t* here = &data_[static_cast<std::size_t>(position)];
    int bestLength = 0;
    int bestDistance = 0;
    int candidate = head_[Hash(here)];
    for (int chain = 0; chain < kMaxChain && candidate >= 0; ++chain) {
      const int distance = position - candidate;
      if (distance <= 0 || distance > kWindow) break;
      // The copy may run past position into the bytes being matched, so five equal bytes become
      // one literal and a match of length 4 at distance 1.
      const std::uint8_t* there = &data_[static_cast<std::size_t>(candidate)];
      int length = 0;
      while (length < available && there[length] == here[length]) ++length;
      // On a tie the earlier candidate stays, which is the nearer one and never needs more
      // distance bits.
      if (length > bestLength) {
        bestLength = length;
        bestDistance = distance;
        if (length == available) break;
      }
      const int next = previous_[static_cast<std::size_t>(candidate % kWindow)];
      if (next >= candidate) break;  // a slot reused after the window moved on
      candidate = next;
    }
    return bestLength >= kMinMatch ? std::pair{bestLength, bestDistance} : std::pair{0, 0};
  }

 private:
  std::span<const std::uint8_t> data_;
  std::vector<int> head_;
  std::vector<int> previous_;
};

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

// Empty input still gives a complete stream: the header, a block holding only its end symbol, and
// the checksum 1, 8 bytes in all.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size() / 8 + 64);
  out.push_back(0x78);  // deflate, 32 KiB window
  out.push_back(0x01);  // no dictionary, fastest; 0x7801 is a multiple of 31 as zlib requires
  BitWriter bits(out);
  bits.Put(1, 1);  // final block
  bits.Put(1, 2);  // fixed Huffman codes
  MatchFinder finder(bytes);
  const int size = static_cast<int>(bytes.size());
  for (int position = 0; position < size;) {
    const auto [length, distance] = finder.Longest(position);
    if (length == 0) {
      PutLiteralOrLength(bits, bytes[static_cast<std::size_t>(position)]);
      finder.Insert(position++);
      continue;
    }
    PutMatch(bits, length, distance);
    // Positions inside the match are inserted too, so that later matches can start there.
    for (const int end = position + length; position < end; ++position) finder.Insert(position);
  }
  PutLiteralOrLength(bits, 256);  // end of block
  // The checksum must start on a byte boundary, and pending bits would otherwise be lost.
  bits.Finish();
  PutBigEndian32(out, Adler32(bytes));
  return out;
}

}  // namespace pd::engine
