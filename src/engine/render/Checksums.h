#pragma once
// The two checksums PNG files carry: CRC-32 on every chunk, Adler-32 on the zlib stream.
#include <cstdint>
#include <span>

namespace pd::engine {

/// CRC-32 (the zlib/PNG polynomial) of the bytes, continuing from a previous result.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);
/// Adler-32 of the bytes, continuing from a previous result (1 to start).
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 1);

}  // namespace pd::engine
