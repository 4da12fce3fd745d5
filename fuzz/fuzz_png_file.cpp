// Any bytes as a file in the paintings folder: the header read the gallery's listing does,
// the whole decode a thumbnail's making does, and the shrinking to a thumbnail.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/pictures/PictureCache.h"
#include "engine/pictures/PngFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!in) return 0;
  std::string error;
  std::uint32_t width = 0, height = 0;
  const bool headed = pd::engine::ReadPngSize(in, width, height, error);
  std::rewind(in);
  const auto picture = pd::engine::ReadPng(in, "painting.png", error);
  std::fclose(in);
  if (!picture) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  // What decoded has the size its header gave, and pixels for all of it.
  if (!headed || picture->width != static_cast<int>(width) || picture->height != static_cast<int>(height) ||
      picture->rgba.size() != static_cast<std::size_t>(width) * height * 4)
    std::abort();
  if (picture->width >= 5 && picture->height >= 5) pd::engine::Shrunk(*picture, 5);
  return 0;
}
