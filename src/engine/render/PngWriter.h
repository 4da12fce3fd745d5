#pragma once
// Screenshots as PNG files: 8-bit RGBA, written through libpng.
#include <cstdint>
#include <span>
#include <string>

namespace pd::engine {

/// Writes RGBA rows (top row first, width×height×4 bytes) as a PNG file; false with a message
/// naming the file and the cause.
bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height, std::string& error);

}  // namespace pd::engine
