#pragma once
// Where the protocol's `screenshot FILE` may write: inside the screenshots folder only (the
// data folder, or the folder given with --screenshots). FILE is a path relative to that folder
// or an absolute path inside it; its folders must exist and none may be a link.
#include <filesystem>
#include <string>

#include "engine/pictures/KeptFolder.h"

namespace pd::app {

struct ScreenshotPlace {
  engine::KeptFolder folder;  ///< the folder the file goes in, opened without following links
  std::string name;           ///< the file's name in it
};

/// The place of `file` inside `root`; throws std::runtime_error naming the file and why not.
ScreenshotPlace PlaceScreenshot(const std::filesystem::path& root, const std::string& file);

}  // namespace pd::app
