#pragma once
// The pictures UI pictures show, read once per file (and again when the file changes); the
// 64 asked for last are kept.
#include <memory>
#include <string>

#include "engine/render/Picture.h"

namespace pd::engine {

/// The picture in file, shrunk by a whole factor to at most maxWidth pixels wide (0: as it
/// is), or nullptr (one warning per file) when it cannot be read.
std::shared_ptr<const Picture> CachedPicture(const std::string& file, int maxWidth = 0);
/// picture shrunk by averaging factor × factor blocks of pixels.
std::shared_ptr<const Picture> Shrunk(const Picture& picture, int factor);
/// Forgets every picture read (a deleted painting's pixels go with it).
void ClearPictureCache();

}  // namespace pd::engine
