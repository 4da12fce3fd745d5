/*
 * Encodes RGBA pixels in memory as a PNG through libpng, either into a stream the caller keeps
 * open or into a file opened here by path. The path route checks the size, opens the file and
 * passes its stream to the other, then puts the path in front of any cause that comes back.
 * Failure returns false with error filled; success leaves error untouched.
 */
#include "engine/render/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pd::engine {
namespace {

struct OutFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Sides are widened before multiplying so the product cannot overflow int; 2x3 needs exactly 24
// bytes.
bool SizesFit(std::span<const std::uint8_t> rgba, int width, int height) {
  return width > 0 && height > 0 &&
         rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// libpng's simplified writer over 8-bit RGBA rows, top row first.
png_image RgbaImage(int width, int height) {
  png_image image;
  // libpng needs opaque null on entry, and the flags must start at 0 for a later |=.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  return image;
}

}  // namespace

bool WritePngTo(std::FILE* file, std::span<const std::uint8_t> rgba, int width, int height, std::string& error,
                bool fast) {
  if (!SizesFit(rgba, width, height)) {
    error = std::to_string(rgba.size()) + " bytes are not " + std::to_string(width) + "x" + std::to_string(height) +
            " RGBA pixels";
    return false;
  }
  png_image image = RgbaImage(width, height);
  if (fast) image.flags |= PNG_IMAGE_FLAG_FAST;
  // A row stride of 0 means tightly packed rows.
  if (!png_image_write_to_stdio(&image, file, 0, rgba.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  // Flushing here turns a failed buffered write into an error, since the closer ignores fclose's
  // result.
  if (std::fflush(file) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height, std::string& error) {
  if (!SizesFit(rgba, width, height)) {  // refused before a file is made
    error = "cannot write " + path + ": " + std::to_string(rgba.size()) + " bytes are not " + std::to_string(width) +
            "x" + std::to_string(height) + " RGBA pixels";
    return false;
  }
  const std::unique_ptr<std::FILE, OutFileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot open " + path + " for writing: " + std::strerror(errno);
    return false;
  }
  std::string cause;
  if (!WritePngTo(file.get(), rgba, width, height, cause)) {
    error = "cannot write " + path + ": " + cause;
    return false;
  }
  return true;
}

}  // namespace pd::engine
