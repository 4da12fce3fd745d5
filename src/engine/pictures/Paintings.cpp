// The saved paintings: the folder, the names, saving through the canvas capture, listing,
// thumbnails, deleting; every file goes through a KeptFolder, so nothing outside is touched.
#include "platform/Paintings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>

#include "engine/pictures/CanvasCapture.h"
#include "engine/pictures/KeptFolder.h"
#include "engine/pictures/PictureCache.h"
#include "engine/pictures/PngFiles.h"
#include "engine/pictures/ShrinkingPngReader.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace pd::engine {

namespace {
// One function-local static serves both accessors below; it is built on first use, so installing a
// capture does not depend on the order in which globals are initialised.
CanvasCapture& Capture() {
  static CanvasCapture capture;
  return capture;
}
}  // namespace

void SetCanvasCapture(CanvasCapture capture) { Capture() = std::move(capture); }
const CanvasCapture& InstalledCanvasCapture() { return Capture(); }

}  // namespace pd::engine

namespace pd::Paintings {

namespace {

namespace fs = std::filesystem;
using engine::KeptFolder;

constexpr const char* kFolderName = "paintings";
constexpr const char* kThumbnailFolderName = "thumbnails";
constexpr std::size_t kNamedSkips = 3;  // skipped files the one warning names

fs::path FolderPath() { return Application::DataFolder() / kFolderName; }

// The paintings folder, made (with the data folder) when `make`; nullopt with the reason.
std::optional<KeptFolder> PaintingsFolder(bool make, std::string& error) {
  if (Application::DataFolder().empty()) {
    error = "there is no data folder";
    return std::nullopt;
  }
  std::error_code ec;
  if (make) fs::create_directories(Application::DataFolder(), ec);
  std::optional<KeptFolder> data = KeptFolder::OpenRoot(Application::DataFolder().string(), error);
  return data ? data->Sub(kFolderName, make, error) : std::nullopt;
}

// "Level8_2026-06-01_12-00-00.png", perhaps with "_2" … before ".png" when saved twice in a second.
const std::regex& NamePattern() {
  // The groups are level, date, hour, minute and second; the repeat number is matched but not
  // captured. "Level8_2026-06-01_12-00-00_2.png" gives "Level8", "2026-06-01", "12", "00" and
  // "00".
  static const std::regex pattern(R"(^(Level\d+)_(\d{4}-\d{2}-\d{2})_(\d{2})-(\d{2})-(\d{2})(?:_\d+)?\.png$)");
  return pattern;
}

std::string Stamp(const LocalDateTime& t, char dateSep, char between, char timeSep) {
  char text[32];
  // The separators choose the form: '-', '_', '-' gives "2026-06-01_12-00-00" for a file name, and
  // '-', ' ', ':' gives "2026-06-01 12:00:00" for savedAt. Zero padding makes such texts sort in
  // time order.
  std::snprintf(text, sizeof text, "%04d%c%02d%c%02d%c%02d%c%02d%c%02d", t.year, dateSep, t.month, dateSep, t.day,
                between, t.hour, timeSep, t.minute, timeSep, t.second);
  return text;
}

KeptFolder::Writer PngOf(const engine::Picture& picture, bool fast = false) {
  return [&picture, fast](std::FILE* file, std::string& error) {
    return engine::WritePngTo(file, picture.rgba, picture.width, picture.height, error, fast);
  };
}

// True when the file's header says it is a PNG of a painting's size; the pixels are not read
// (a file damaged further on is listed, shows no thumbnail, and can be deleted).
bool LooksLikePainting(const KeptFolder& folder, const std::string& name, std::string& why) {
  auto in = folder.OpenToRead(name, why);
  if (!in) return false;
  std::uint32_t width = 0, height = 0;
  if (!engine::ReadPngSize(in.get(), width, height, why)) return false;
  if (width != static_cast<std::uint32_t>(kWidth) || height != static_cast<std::uint32_t>(kHeight)) {
    why = "is not " + std::to_string(kWidth) + "x" + std::to_string(kHeight);
    return false;
  }
  return true;
}

// One warning for every file skipped: their count, the first few named with the reason.
void WarnSkipped(const std::vector<std::string>& skipped) {
  if (skipped.empty()) return;
  std::string text = "gallery: skipped " + std::to_string(skipped.size()) + " file" + (skipped.size() == 1 ? "" : "s") +
                     " in " + FolderPath().string() + " that " + (skipped.size() == 1 ? "is" : "are") +
                     " not saved paintings: ";
  for (std::size_t i = 0; i < std::min(skipped.size(), kNamedSkips); ++i) text += (i ? "; " : "") + skipped[i];
  if (skipped.size() > kNamedSkips) text += "; and " + std::to_string(skipped.size() - kNamedSkips) + " more";
  Log::Warning(text);
}

// Thumbnails whose painting is gone, and temporary files of killed writes, go.
void Tidy(const KeptFolder& paintings, const std::set<std::string>& kept) {
  paintings.RemoveLeftovers();
  std::string error;
  std::optional<KeptFolder> thumbnails = paintings.Sub(kThumbnailFolderName, false, error);
  if (!thumbnails) return;
  thumbnails->RemoveLeftovers();
  for (const std::string& name : thumbnails->RegularFiles())
    if (!kept.contains(name) && name.rfind(KeptFolder::kPartialPrefix, 0) != 0) thumbnails->RemoveFile(name, error);
}

// Writes `small` as the thumbnail of painting `name`; false with the reason when it cannot.
bool StoreThumbnail(const KeptFolder& paintings, const std::string& name, const engine::Picture& small,
                    std::string& error) {
  std::optional<KeptFolder> thumbnails = paintings.Sub(kThumbnailFolderName, true, error);
  // Not synced: a thumbnail lost to a power cut fails its header check and is made again.
  return thumbnails && thumbnails->WriteWhole(name, PngOf(small, true), true, error, nullptr, false);
}

// The name a thumbnail that could not be stored is shown under, from memory, for this run.
std::string InMemoryThumbnailName(const std::string& paintingPath) { return "memory:" + paintingPath; }

std::string KeepThumbnailInMemory(const std::string& paintingPath, std::shared_ptr<const engine::Picture> small) {
  const std::string name = InMemoryThumbnailName(paintingPath);
  engine::KeepPicture(name, std::move(small));
  return name;
}

// The painting's stored thumbnail when it is whole and of a thumbnail's size, else empty.
std::string StoredThumbnailOf(const PaintingFile& painting) {
  std::string error;
  const std::optional<KeptFolder> folder = PaintingsFolder(false, error);
  const std::optional<KeptFolder> thumbnails = folder ? folder->Sub(kThumbnailFolderName, false, error) : std::nullopt;
  const std::string name = fs::path(painting.path).filename().string();
  if (!thumbnails) return {};
  auto in = thumbnails->OpenToRead(name, error);
  std::uint32_t width = 0, height = 0;
  if (!in || !engine::ReadPngSize(in.get(), width, height, error) || width != kWidth / kThumbnailFactor ||
      height != kHeight / kThumbnailFactor)
    return {};
  return thumbnails->Path() + "/" + name;
}

}  // namespace

PaintingFile SaveCanvas(const std::string& levelName) {
  const engine::CanvasCapture& capture = engine::InstalledCanvasCapture();
  if (!capture) throw std::runtime_error("the painting cannot be saved: nothing can draw the canvas");
  const std::shared_ptr<const engine::Picture> picture = capture(kWidth, kHeight);
  if (!picture) throw std::runtime_error("the painting cannot be saved: the canvas could not be drawn");
  std::string error;
  const std::optional<KeptFolder> folder = PaintingsFolder(true, error);
  if (!folder) throw std::runtime_error("the painting cannot be saved: " + error);
  const LocalDateTime now = Clock::Now();
  const std::string base = levelName + "_" + Stamp(now, '-', '_', '-');
  std::string name = base + ".png";
  for (int n = 2;; ++n) {
    bool clash = false;
    if (!folder->Holds(name) && folder->WriteWhole(name, PngOf(*picture), false, error, &clash)) break;
    if (!clash && !folder->Holds(name)) throw std::runtime_error("the painting cannot be saved: " + error);
    name = base + "_" + std::to_string(n) + ".png";  // that second's name is taken (even by a link)
  }
  const std::string file = folder->Path() + "/" + name;
  const std::shared_ptr<const engine::Picture> small = engine::Shrunk(*picture, kThumbnailFactor);
  if (!StoreThumbnail(*folder, name, *small, error)) {
    Log::Warning("no thumbnail stored for painting " + name + " (the gallery shows it from memory): " + error);
    KeepThumbnailInMemory(file, small);
  }
  Log::Info("painting saved: " + file);
  return {file, levelName, Stamp(now, '-', ' ', ':')};
}

std::vector<PaintingFile> List() {
  std::vector<PaintingFile> found;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(FolderPath(), ec))) return found;
  std::string error;
  const std::optional<KeptFolder> folder = PaintingsFolder(false, error);
  if (!folder) {
    Log::Warning("gallery: no paintings read: " + error);
    return found;
  }
  std::vector<std::string> others;
  std::vector<std::string> names = folder->RegularFiles(&others);
  std::vector<std::string> skipped;
  for (const std::string& other : others)
    if (other != kThumbnailFolderName) skipped.push_back(other + " (not a regular file)");
  std::set<std::string> kept;
  for (const std::string& name : names) {
    if (name.rfind(KeptFolder::kPartialPrefix, 0) == 0) continue;  // a killed save's leftover: tidied below
    std::smatch m;
    std::string why;
    if (!std::regex_match(name, m, NamePattern())) {
      skipped.push_back(name + " (not a saved painting's name)");
    } else if (!LooksLikePainting(*folder, name, why)) {
      skipped.push_back(name + " (it " + why + ")");
    } else {
      found.push_back({folder->Path() + "/" + name, m[1].str(),
                       m[2].str() + " " + m[3].str() + ":" + m[4].str() + ":" + m[5].str()});
      kept.insert(name);
    }
  }
  std::sort(skipped.begin(), skipped.end());
  WarnSkipped(skipped);
  Tidy(*folder, kept);
  // Newest first; the file name breaks a tie (a later "_2" after the first of that second).
  std::sort(found.begin(), found.end(), [](const PaintingFile& a, const PaintingFile& b) {
    return a.savedAt != b.savedAt ? a.savedAt > b.savedAt : a.path > b.path;
  });
  return found;
}

std::string ThumbnailOf(const PaintingFile& painting) {
  std::string file = StoredThumbnailOf(painting);
  if (file.empty() && engine::HoldsKeptPicture(InMemoryThumbnailName(painting.path)))
    file = InMemoryThumbnailName(painting.path);
  return file;
}

namespace {

constexpr int kRowsAStep = kHeight / 5;

class MakingFromPainting final : public ThumbnailMaking {
 public:
  explicit MakingFromPainting(const PaintingFile& painting)
      : painting_(painting), name_(fs::path(painting.path).filename().string()) {
    folder_ = PaintingsFolder(false, error_);
    if (!folder_) return;
    auto in = folder_->OpenToRead(name_, error_);
    if (in) reader_ = std::make_unique<engine::ShrinkingPngReader>(std::move(in), painting.path, kThumbnailFactor);
  }

  bool Step() override {
    if (!reader_ || reader_->Done()) return false;
    return reader_->Read(kRowsAStep, error_) && !reader_->Done();
  }

  std::string Finish(std::string& error) override {
    while (Step()) {
    }
    const std::shared_ptr<const engine::Picture> small = reader_ ? reader_->Result() : nullptr;
    if (small && (reader_->Width() != kWidth || reader_->Height() != kHeight))
      error_ = painting_.path + " is not " + std::to_string(kWidth) + "x" + std::to_string(kHeight);
    if (!small || !error_.empty()) {
      error = error_.empty() ? painting_.path + " cannot be read" : error_;
      return {};
    }
    std::string why;
    if (StoreThumbnail(*folder_, name_, *small, why)) {
      if (std::string file = StoredThumbnailOf(painting_); !file.empty()) return file;
      why = "it does not read back whole";
    }
    error = "the thumbnail of " + painting_.path + " cannot be stored (" + why + "); it is shown from memory";
    return KeepThumbnailInMemory(painting_.path, small);
  }

 private:
  PaintingFile painting_;
  std::string name_;
  std::string error_;
  std::optional<KeptFolder> folder_;
  std::unique_ptr<engine::ShrinkingPngReader> reader_;
};

}  // namespace

std::unique_ptr<ThumbnailMaking> StartThumbnail(const PaintingFile& painting) {
  return std::make_unique<MakingFromPainting>(painting);
}

std::string MakeThumbnail(const PaintingFile& painting, std::string& error) {
  return StartThumbnail(painting)->Finish(error);
}

bool Delete(const std::string& path) {
  const fs::path file(path);
  std::string error = "no such painting";
  std::optional<KeptFolder> folder;
  if (file.parent_path() == FolderPath()) folder = PaintingsFolder(false, error);
  const std::string name = file.filename().string();
  if (!folder || !folder->RemoveFile(name, error)) {
    Log::Warning("gallery: cannot delete " + path + ": " + error);
    return false;
  }
  if (std::optional<KeptFolder> thumbnails = folder->Sub(kThumbnailFolderName, false, error))
    thumbnails->RemoveFile(name, error);
  engine::ClearPictureCache();
  return true;
}

}  // namespace pd::Paintings
