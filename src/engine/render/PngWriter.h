#pragma once
// Screenshots as PNG files: 8-bit RGBA, written through libpng.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace pd::engine {

/// Writes RGBA rows (top row first, width×height×4 bytes) as a PNG file; false with a message
/// naming the file and the cause.
bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height, std::string& error);
/// The same into an open file (flushed, not closed); false with the cause in error. `fast`
/// compresses less for speed (thumbnails made while the gallery is open).
bool WritePngTo(std::FILE* file, std::span<const std::uint8_t> rgba, int width, int height, std::string& error,
                bool fast = false);

}  // namespace pd::engine
