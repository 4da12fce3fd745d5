/*
 * Whole pictures move between memory and PNG files here, with the coding itself left to PngDecoder
 * and WritePngTo. SavePngFile goes through WritePng, and LoadPngFile opens the file and passes it
 * to ReadPng. Files opened here close themselves on every return path, while ReadPng leaves its
 * caller's file open.
 */
#include "engine/pictures/PngFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace pd::engine {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The sign tests come first because a negative int cast to size_t would turn huge. A 640 × 480
// picture needs exactly 1,228,800 bytes.
bool SizesFit(std::span<const std::uint8_t> rgba, int width, int height) {
  return width > 0 && height > 0 &&
         rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}
}  // namespace

bool SavePngFile(const std::filesystem::path& file, const Picture& picture, std::string& error) {
  if (!SizesFit(picture.rgba, picture.width, picture.height)) {
    error = "cannot write " + file.string() + ": the picture has no pixels";
    return false;
  }
  return WritePng(file.string(), picture.rgba, picture.width, picture.height, error);
}

bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height, std::string& error) {
  if (!SizesFit(rgba, width, height)) {  // refused before a file is made
    error = "cannot write " + path + ": " + std::to_string(rgba.size()) + " bytes are not " + std::to_string(width) +
            "x" + std::to_string(height) + " RGBA pixels";
    return false;
  }
  const File file(std::fopen(path.c_str(), "wb"));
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

std::shared_ptr<const Picture> LoadPngFile(const std::filesystem::path& file, std::string& error) {
  const File in(std::fopen(file.string().c_str(), "rb"));
  if (!in) {
    error = "cannot read " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return ReadPng(in.get(), file.string(), error);
}

std::shared_ptr<const Picture> ReadPng(std::FILE* in, const std::string& name, std::string& error) {
  PngDecoder png(in, name);
  if (!png.Start(error)) return nullptr;
  // Start has limited both sides to 8192, so a header cannot ask for more than 268,435,456 bytes
  // here. The buffer is also exactly the size ReadAll fills.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(png.Width()) * static_cast<std::size_t>(png.Height()) * 4);
  if (!png.ReadAll(rgba.data(), error)) return nullptr;
  return MakePicture(png.Width(), png.Height(), std::move(rgba));
}

}  // namespace pd::engine
