/*
 * Computes both checksums so that data may come in pieces: passing one call's result as previous
 * gives the same value as one call over the joined bytes.
 */
#include "engine/render/Checksums.h"

#include <array>

namespace pd::engine {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // Eight shifts, low bit first, work out a whole byte's effect in advance, so Crc32 needs one
    // lookup per byte.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
  // Undoes the previous call's final inversion; a start of 0 becomes all ones.
  std::uint32_t c = previous ^ 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
  constexpr std::uint32_t kMod = 65521;
  // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
  constexpr std::size_t kBlock = 5552;
  // The low half is the byte sum, the high half the sum of those sums: a single byte 97 after the
  // start value 1 gives 0x00620062.
  std::uint32_t a = previous & 0xFFFFu;
  std::uint32_t b = previous >> 16;
  for (std::size_t start = 0; start < bytes.size(); start += kBlock) {
    const std::size_t end = start + kBlock < bytes.size() ? start + kBlock : bytes.size();
    for (std::size_t i = start; i < end; ++i) {
      a += bytes[i];
      b += a;
    }
    a %= kMod;
    b %= kMod;
  }
  return (b << 16) | a;
}

}  // namespace pd::engine
