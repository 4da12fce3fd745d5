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

// Pictures without a file, by name, each with its copies fitted to the widths asked for.
struct Kept {
  std::shared_ptr<const Picture> picture;
  std::map<int, std::shared_ptr<const Picture>> fitted;
  std::uint64_t used = 0;
};

std::map<std::string, Kept>& KeptPictures() {
  static std::map<std::string, Kept> kept;
  return kept;
}

std::uint64_t& Asks() {
  static std::uint64_t asks = 0;
  return asks;
}

// The least recently asked-for picture goes when more than kKept are kept.
template <typename Map>
void KeepFew(Map& pictures) {
  while (pictures.size() > kKept) {
    auto oldest = pictures.begin();
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
      if (it->second.used < oldest->second.used) oldest = it;
    pictures.erase(oldest);
  }
}

// The picture shrunk by a whole factor to at most maxWidth pixels wide (0: as it is).
std::shared_ptr<const Picture> Fitted(std::shared_ptr<const Picture> picture, int maxWidth) {
  if (picture && maxWidth > 0 && picture->width > maxWidth) {
    const int factor = (picture->width + maxWidth - 1) / maxWidth;
    if (picture->height >= factor) picture = Shrunk(*picture, factor);
  }
  return picture;
}

std::shared_ptr<const Picture> KeptPicture(Kept& kept, int maxWidth) {
  kept.used = ++Asks();
  auto [it, added] = kept.fitted.try_emplace(maxWidth);
  if (added) it->second = Fitted(kept.picture, maxWidth);
  return it->second;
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
  if (auto kept = KeptPictures().find(path); kept != KeptPictures().end()) return KeptPicture(kept->second, maxWidth);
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
  picture = Fitted(std::move(picture), maxWidth);
  Cache()[key] = {ec ? std::filesystem::file_time_type{} : written, picture, ++Asks()};
  KeepFew(Cache());
  return picture;
}

void KeepPicture(const std::string& name, std::shared_ptr<const Picture> picture) {
  KeptPictures()[name] = {std::move(picture), {}, ++Asks()};
  KeepFew(KeptPictures());
}

bool HoldsKeptPicture(const std::string& name) { return KeptPictures().contains(name); }

void ClearPictureCache() {
  Cache().clear();
  KeptPictures().clear();
}

}  // namespace pd::engine
