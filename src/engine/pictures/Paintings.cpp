// The saved paintings: the folder, the names, saving through the canvas capture, listing.
#include "platform/Paintings.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include "engine/pictures/CanvasCapture.h"
#include "engine/pictures/PictureCache.h"
#include "engine/pictures/PngFiles.h"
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

// Built afresh at each call. Delete compares a path's parent with this value, so paths from
// SaveCanvas and List match it as they are.
fs::path Folder() { return Application::DataFolder() / "paintings"; }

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

// True when the file is a whole PNG of a painting's size.
bool LooksLikePainting(const fs::path& file, std::string& why) {
  std::FILE* in = std::fopen(file.string().c_str(), "rb");
  if (!in) {
    why = "cannot be read";
    return false;
  }
  // A PNG starts with an 8-byte signature, a 4-byte chunk length and the name IHDR, then the width
  // at byte 16 and the height at byte 20.
  unsigned char head[24] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, in);
  std::fclose(in);
  if (got < sizeof head || png_sig_cmp(head, 0, 8) != 0 || std::string_view(reinterpret_cast<char*>(head + 12), 4) != "IHDR") {
    why = "is not a PNG picture";
    return false;
  }
  auto word = [&](int at) {
    // PNG numbers are big-endian: 00 00 01 02 reads as 258. Widening before the shift keeps a high
    // top byte out of a signed int's sign bit.
    return (static_cast<std::uint32_t>(head[at]) << 24) | (static_cast<std::uint32_t>(head[at + 1]) << 16) |
           (static_cast<std::uint32_t>(head[at + 2]) << 8) | head[at + 3];
  };
  // Comparing the size from the header first means a picture of the wrong size is turned away
  // without being decoded.
  if (word(16) != static_cast<std::uint32_t>(kWidth) || word(20) != static_cast<std::uint32_t>(kHeight)) {
    why = "is not " + std::to_string(kWidth) + "x" + std::to_string(kHeight);
    return false;
  }
  // A whole read finds damage past the header (a file cut short, a broken chunk).
  std::string error;
  if (!engine::LoadPngFile(file, error)) {
    why = "cannot be read: " + error;
    return false;
  }
  return true;
}

}  // namespace

// Throws std::runtime_error at each step that fails. List finds the file again only if levelName
// is "Level" followed by digits, as NamePattern demands.
PaintingFile SaveCanvas(const std::string& levelName) {
  const engine::CanvasCapture& capture = engine::InstalledCanvasCapture();
  // Calling an empty std::function would throw bad_function_call, so this case gets its own
  // message.
  if (!capture) throw std::runtime_error("the painting cannot be saved: nothing can draw the canvas");
  const std::shared_ptr<const engine::Picture> picture = capture(kWidth, kHeight);
  if (!picture) throw std::runtime_error("the painting cannot be saved: the canvas could not be drawn");
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  if (ec) throw std::runtime_error("the painting cannot be saved: cannot make " + Folder().string() + ": " + ec.message());
  // A single clock reading feeds both the file name and the returned savedAt, so List later
  // rebuilds the same time from the name.
  const LocalDateTime now = Clock::Now();
  const std::string base = levelName + "_" + Stamp(now, '-', '_', '-');
  fs::path file = Folder() / (base + ".png");
  // Earlier paintings are not overwritten: if the plain name is taken, "_2" is tried, then "_3",
  // until a name is free.
  for (int n = 2; fs::exists(file); ++n) file = Folder() / (base + "_" + std::to_string(n) + ".png");
  std::string error;
  if (!engine::SavePngFile(file, *picture, error)) throw std::runtime_error("the painting cannot be saved: " + error);
  Log::Info("painting saved: " + file.string());
  return {file.string(), levelName, Stamp(now, '-', ' ', ':')};
}

std::vector<PaintingFile> List() {
  std::vector<PaintingFile> found;
  std::error_code ec;
  // Before the first save there may be no folder; that is an empty gallery, not an error.
  if (!fs::is_directory(Folder(), ec)) return found;
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder(), ec)) {
    const std::string name = entry.path().filename().string();
    std::smatch m;
    if (!entry.is_regular_file(ec) || !std::regex_match(name, m, NamePattern())) {
      Log::Warning("gallery: skipped " + entry.path().string() + ": not a saved painting");
      continue;
    }
    std::string why;
    if (!LooksLikePainting(entry.path(), why)) {
      Log::Warning("gallery: skipped " + entry.path().string() + ": it " + why);
      continue;
    }
    // Rebuilds savedAt in the form SaveCanvas returns: "2026-06-01", "12", "00", "00" become
    // "2026-06-01 12:00:00".
    found.push_back({entry.path().string(), m[1].str(), m[2].str() + " " + m[3].str() + ":" + m[4].str() + ":" + m[5].str()});
  }
  // Newest first; the file name breaks a tie (a later "_2" after the first of that second).
  std::sort(found.begin(), found.end(), [](const PaintingFile& a, const PaintingFile& b) {
    // Plain text comparison is enough for the time. Within one level and second, '_' ranks above
    // '.', so the "_2" file is listed ahead of the first.
    return a.savedAt != b.savedAt ? a.savedAt > b.savedAt : a.path > b.path;
  });
  return found;
}

bool Delete(const std::string& path) {
  std::error_code ec;
  const fs::path file(path);
  // The parent test runs first, so a path outside the folder never reaches remove. When the file
  // is already gone, remove returns false with ec clear, which selects the "no such painting"
  // text.
  if (file.parent_path() != Folder() || !fs::remove(file, ec)) {
    Log::Warning("gallery: cannot delete " + path + (ec ? ": " + ec.message() : ": no such painting"));
    return false;
  }
  // One file can be cached under several widths, so the whole cache is dropped rather than a
  // single key.
  engine::ClearPictureCache();
  return true;
}

}  // namespace pd::Paintings
