/*
 * Decodes a PNG into RGBA bytes with libpng's simplified reader: the header is read first, then
 * the pixels, with one image struct carried between the two steps. Either step can fail, and the
 * result then holds libpng's message.
 */
#include "support/PngReading.h"

#include <png.h>

#include <cstring>

namespace test_support {
namespace {

png_image EmptyImage() {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return image;
}

// The header is read already; the rows come out as RGBA whatever the file stores.
::testing::AssertionResult FinishRead(png_image& image, DecodedPng& png, const std::string& path) {
  image.format = PNG_FORMAT_RGBA;
  png.width = static_cast<int>(image.width);
  png.height = static_cast<int>(image.height);
  // Sized after the format is set, since the macro depends on it: 3 by 2 pixels need 24 bytes.
  png.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr))
    return ::testing::AssertionFailure() << "cannot decode " << path << ": " << image.message;
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult ReadPngFile(const std::string& path, DecodedPng& png) {
  png_image image = EmptyImage();
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return ::testing::AssertionFailure() << "cannot read " << path << ": " << image.message;
  return FinishRead(image, png, path);
}

}  // namespace test_support
