#pragma once
// PNG files of pictures: saved paintings, the gallery's pictures and screenshots, 8-bit RGBA.
// They are read and written through the PNG codec (PngCodec.h, the one user of libpng).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/pictures/PngCodec.h"
#include "engine/render/Picture.h"

namespace pd::engine {

/// Writes the picture as an 8-bit RGBA PNG; false with a message naming the file and the cause.
bool SavePngFile(const std::filesystem::path& file, const Picture& picture, std::string& error);
/// Writes RGBA rows (top row first, width×height×4 bytes) as a PNG file; false with a message
/// naming the file and the cause.
bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height, std::string& error);
/// Reads any PNG as 8-bit RGBA; nullptr with a message naming the file and the cause when
/// it is missing, damaged or no PNG at all.
std::shared_ptr<const Picture> LoadPngFile(const std::filesystem::path& file, std::string& error);
/// The same from a file opened for reading from its start (and seekable); `name` names it in
/// the error. A PNG whose first chunk is not its header (IHDR) is refused.
std::shared_ptr<const Picture> ReadPng(std::FILE* in, const std::string& name, std::string& error);

}  // namespace pd::engine
