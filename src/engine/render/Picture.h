#pragma once
// A picture in memory: RGBA rows, top row first. Paintings and their thumbnails are these.
#include <cstdint>
#include <memory>
#include <vector>

namespace pd::engine {

struct Picture {
  std::uint64_t id = 0;  ///< unique per picture made by MakePicture: what a backend caches its texture by
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes
};

/// A picture with a fresh id, owning rgba (width × height × 4 bytes).
inline std::shared_ptr<const Picture> MakePicture(int width, int height, std::vector<std::uint8_t> rgba) {
  static std::uint64_t lastId = 0;
  auto picture = std::make_shared<Picture>();
  picture->id = ++lastId;
  picture->width = width;
  picture->height = height;
  picture->rgba = std::move(rgba);
  return picture;
}

}  // namespace pd::engine
