#pragma once
// Screenshots as PNG files: 8-bit RGBA, compressed with our own deflate.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pd::engine {

/// A PNG file's bytes for RGBA rows (top row first, width×height×4 bytes); empty on bad sizes.
std::vector<std::uint8_t> EncodePng(std::span<const std::uint8_t> rgba, int width, int height);

/// Writes RGBA rows as a PNG file; false with a message naming the file and the cause.
bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height, std::string& error);

}  // namespace pd::engine
