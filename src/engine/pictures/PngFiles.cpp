#include "engine/pictures/PngFiles.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/PngWriter.h"

namespace pd::engine {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports trouble through longjmp; its message is kept here for the error text.
void KeepMessage(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text) *text = message;
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}
}  // namespace

bool SavePngFile(const std::filesystem::path& file, const Picture& picture, std::string& error) {
  const auto bytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
  if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != bytes) {
    error = "cannot write " + file.string() + ": the picture has no pixels";
    return false;
  }
  return WritePng(file.string(), picture.rgba, picture.width, picture.height, error);
}

std::shared_ptr<const Picture> LoadPngFile(const std::filesystem::path& file, std::string& error) {
  File in(std::fopen(file.string().c_str(), "rb"));
  if (!in) {
    error = "cannot read " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return ReadPng(in.get(), file.string(), error);
}

bool ReadPngSize(std::FILE* in, std::uint32_t& width, std::uint32_t& height, std::string& error) {
  unsigned char head[24] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, in);
  if (got < sizeof head || png_sig_cmp(head, 0, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
    error = "is not a PNG picture";
    return false;
  }
  auto word = [&](int at) {
    return (static_cast<std::uint32_t>(head[at]) << 24) | (static_cast<std::uint32_t>(head[at + 1]) << 16) |
           (static_cast<std::uint32_t>(head[at + 2]) << 8) | head[at + 3];
  };
  width = word(16);
  height = word(20);
  return true;
}

std::shared_ptr<const Picture> ReadPng(std::FILE* file, const std::string& name, std::string& error) {
  // The header chunk comes first in a PNG; libpng itself would skip unknown chunks before it,
  // and the size a listing reads from the first 24 bytes would not be the size decoded.
  std::uint32_t headerWidth = 0, headerHeight = 0;
  if (!ReadPngSize(file, headerWidth, headerHeight, error) || std::fseek(file, 8, SEEK_SET) != 0) {
    error = name + " is not a PNG picture";
    return nullptr;
  }
  std::string message;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, &KeepMessage, &IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "cannot read " + name + ": libpng could not start";
    return nullptr;
  }
  std::vector<std::uint8_t> rgba;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0, height = 0;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = name + " is damaged: " + message;
    return nullptr;
  }
  png_init_io(png, file);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  width = png_get_image_width(png, info);
  height = png_get_image_height(png, info);
  // Any colour type and depth comes out as 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (width == 0 || height == 0 || width > 8192 || height > 8192 || png_get_rowbytes(png, info) != width * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = name + " has a size or format a painting cannot have";
    return nullptr;
  }
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return MakePicture(static_cast<int>(width), static_cast<int>(height), std::move(rgba));
}

}  // namespace pd::engine
