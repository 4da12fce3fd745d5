#pragma once
// The player's saved paintings: the canvas drawn without the UI and kept as PNG files in the
// data folder's paintings/ folder, named by level and date, each with a small copy of the same
// name in paintings/thumbnails/ for the gallery. Only regular files inside that folder are
// written, read or deleted: a link there (or a paintings/ that is a link) is never followed.
#include <memory>
#include <string>
#include <vector>

namespace pd {

/// One saved painting.
struct PaintingFile {
  std::string path;     ///< the file
  std::string level;    ///< the level scene it was painted in, e.g. "Level8"
  std::string savedAt;  ///< when, "YYYY-MM-DD HH:MM:SS" on the device's clock
};

namespace Paintings {

/// Width and height, in pixels, of a saved painting.
inline constexpr int kWidth = 1920;
inline constexpr int kHeight = 1080;
/// A painting's thumbnail is shrunk by this whole factor (384 × 216).
inline constexpr int kThumbnailFactor = 5;

/// Draws the canvas now on screen without the UI at kWidth × kHeight and saves it as
/// "<level>_<YYYY-MM-DD>_<HH-MM-SS>.png", with its thumbnail; returns the file. The file is
/// written under a temporary name, synced and renamed: it is whole or not there. Throws
/// std::runtime_error saying what failed (no way to draw, a folder or file that cannot be
/// written); nothing is left behind then.
PaintingFile SaveCanvas(const std::string& levelName);

/// The saved paintings, newest first, from their names and PNG headers only (no picture is
/// decoded). Files that are not ours (another name, no PNG of a painting's size, a link) are
/// skipped with one warning that counts them; temporary files a killed save left go.
std::vector<PaintingFile> List();

/// The painting's thumbnail file when it has one; else the name its thumbnail is shown under
/// from memory when it was made but could not be stored ("memory:<painting>"); else empty.
std::string ThumbnailOf(const PaintingFile& painting);
/// A thumbnail being made from its painting, a part of the painting read at each step (so
/// that a gallery of old paintings never stalls a frame).
class ThumbnailMaking {
 public:
  virtual ~ThumbnailMaking() = default;
  /// Reads the next part of the painting (about a fifth); false once there is nothing left.
  virtual bool Step() = 0;
  /// After the last step: the thumbnail's file. When it was made but could not be stored, the
  /// name it is shown under from memory, with the reason in error; empty with the reason in
  /// error when the painting cannot be read.
  virtual std::string Finish(std::string& error) = 0;
};
/// Starts making the painting's thumbnail.
std::unique_ptr<ThumbnailMaking> StartThumbnail(const PaintingFile& painting);
/// Makes the painting's thumbnail at once and returns what Finish returns.
std::string MakeThumbnail(const PaintingFile& painting, std::string& error);

/// Deletes a saved painting and its thumbnail; false, with a warning, when it cannot be deleted.
bool Delete(const std::string& path);

}  // namespace Paintings
}  // namespace pd
