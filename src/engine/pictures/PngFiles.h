#pragma once
// PNG files of pictures: saved paintings and the gallery's pictures. Reading goes through
// libpng here; writing through the engine's PNG writer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Picture.h"

namespace pd::engine {

/// Writes the picture as an 8-bit RGBA PNG; false with a message naming the file and the cause.
bool SavePngFile(const std::filesystem::path& file, const Picture& picture, std::string& error);
/// Reads any PNG as 8-bit RGBA; nullptr with a message naming the file and the cause when
/// it is missing, damaged or no PNG at all.
std::shared_ptr<const Picture> LoadPngFile(const std::filesystem::path& file, std::string& error);
/// The same from a file opened for reading from its start (and seekable); `name` names it in
/// the error. A PNG whose first chunk is not its header (IHDR) is refused.
std::shared_ptr<const Picture> ReadPng(std::FILE* in, const std::string& name, std::string& error);
/// Width and height from a PNG's first 24 bytes (signature and header chunk), or false with
/// the cause: what a listing reads without decoding a picture.
bool ReadPngSize(std::FILE* in, std::uint32_t& width, std::uint32_t& height, std::string& error);

}  // namespace pd::engine
