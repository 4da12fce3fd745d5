#pragma once
// A small zlib compressor for screenshots: LZ77 with hash chains, fixed Huffman codes.
#include <cstdint>
#include <span>
#include <vector>

namespace pd::engine {

/// The bytes as a zlib stream (RFC 1950 around one fixed-Huffman deflate block, RFC 1951).
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes);

}  // namespace pd::engine
