// Any bytes as a file in the paintings folder: the header read the gallery's listing does, the
// whole decode of the large view, and the thumbnail's making a few rows at a time, which must
// agree with shrinking the whole decode.
// fuzz-sources: engine/pictures/PngFiles.cpp engine/pictures/PictureCache.cpp
// fuzz-sources: engine/pictures/ShrinkingPngReader.cpp engine/pictures/PngCodec.cpp log
// fuzz-libraries: PNG::PNG
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/pictures/PictureCache.h"
#include "engine/pictures/PngFiles.h"
#include "engine/pictures/ShrinkingPngReader.h"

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
  if (picture->width < 5 || picture->height < 5) return 0;
  const auto whole = pd::engine::Shrunk(*picture, 5);
  pd::engine::ShrinkingPngReader::File again(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"), &std::fclose);
  if (!again) return 0;
  pd::engine::ShrinkingPngReader reader(std::move(again), "painting.png", 5);
  while (!reader.Done())
    if (!reader.Read(7, error)) std::abort();  // the whole decode took it
  const auto stepped = reader.Result();
  if (!stepped || stepped->width != whole->width || stepped->height != whole->height || stepped->rgba != whole->rgba)
    std::abort();
  return 0;
}
