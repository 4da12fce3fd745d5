#include "engine/pictures/PictureCache.h"

#include <filesystem>
#include <map>

#include "engine/pictures/PngFiles.h"
#include "platform/Log.h"

namespace pd::engine {

namespace {
// Pictures kept at most: a gallery scrolled over a thousand thumbnails keeps the last pages only.
constexpr std::size_t kKept = 64;

struct Entry {
  std::filesystem::file_time_type written{};
  std::shared_ptr<const Picture> picture;  // nullptr: could not be read at that time
  std::uint64_t used = 0;                  // when last asked for, in asks
};

std::map<std::string, Entry>& Cache() {
  static std::map<std::string, Entry> cache;
  return cache;
}

std::uint64_t& Asks() {
  static std::uint64_t asks = 0;
  return asks;
}

// The least recently asked-for picture goes when more than kKept are kept.
void KeepFew() {
  while (Cache().size() > kKept) {
    auto oldest = Cache().begin();
    for (auto it = Cache().begin(); it != Cache().end(); ++it)
      if (it->second.used < oldest->second.used) oldest = it;
    Cache().erase(oldest);
  }
}
}  // namespace

std::shared_ptr<const Picture> Shrunk(const Picture& picture, int factor) {
  const int w = picture.width / factor, h = picture.height / factor;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const auto at = [&](int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + x) * 4;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx) sum += picture.rgba[at(x * factor + dx, y * factor + dy) + c];
        rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>(sum / (factor * factor));
      }
  return MakePicture(w, h, std::move(rgba));
}

std::shared_ptr<const Picture> CachedPicture(const std::string& path, int maxWidth) {
  if (path.empty()) return nullptr;
  const std::string file = path;
  const std::string key = path + "@" + std::to_string(maxWidth);
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(file, ec);
  auto it = Cache().find(key);
  if (it != Cache().end()) it->second.used = ++Asks();
  if (it != Cache().end() && !ec && it->second.written == written) return it->second.picture;
  if (it != Cache().end() && ec && !it->second.picture) return nullptr;  // still missing: warned already
  std::string error;
  std::shared_ptr<const Picture> picture = LoadPngFile(file, error);
  if (!picture) Log::Warning("picture not shown: " + error);
  if (picture && maxWidth > 0 && picture->width > maxWidth) {
    const int factor = (picture->width + maxWidth - 1) / maxWidth;
    if (picture->height >= factor) picture = Shrunk(*picture, factor);
  }
  Cache()[key] = {ec ? std::filesystem::file_time_type{} : written, picture, ++Asks()};
  KeepFew();
  return picture;
}

void ClearPictureCache() { Cache().clear(); }

}  // namespace pd::engine
