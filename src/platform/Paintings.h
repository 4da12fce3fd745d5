#pragma once
// The player's saved paintings: the canvas drawn without the UI and kept as PNG files in the
// data folder's paintings/ folder, named by level and date.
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

/// Draws the canvas now on screen without the UI at kWidth × kHeight and saves it as
/// "<level>_<YYYY-MM-DD>_<HH-MM-SS>.png"; returns the file. Throws std::runtime_error saying
/// what failed (no way to draw, a folder or file that cannot be written).
PaintingFile SaveCanvas(const std::string& levelName);

/// The saved paintings, newest first. A file in the folder that is not one of ours (another
/// name, or not a readable PNG of a painting's size) is skipped with a warning in the log.
std::vector<PaintingFile> List();

/// Deletes a saved painting; false, with a warning, when it cannot be deleted.
bool Delete(const std::string& path);

}  // namespace Paintings
}  // namespace pd
