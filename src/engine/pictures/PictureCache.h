#pragma once
// The pictures UI pictures show, read once per file (and again when the file changes), or kept
// in memory by name when they have no file; the 64 asked for last of each are kept.
#include <memory>
#include <string>

#include "engine/render/Picture.h"

namespace pd::engine {

/// The picture in file, shrunk by a whole factor to at most maxWidth pixels wide (0: as it
/// is), or nullptr (one warning per file) when it cannot be read.
std::shared_ptr<const Picture> CachedPicture(const std::string& file, int maxWidth = 0);
/// picture shrunk by averaging factor × factor blocks of pixels.
std::shared_ptr<const Picture> Shrunk(const Picture& picture, int factor);
/// Keeps `picture`, which has no file, for CachedPicture(name): a thumbnail that could not be
/// stored. The 64 asked for last are kept, as of pictures read.
void KeepPicture(const std::string& name, std::shared_ptr<const Picture> picture);
/// True while a picture kept by KeepPicture under name is still kept.
bool HoldsKeptPicture(const std::string& name);
/// Forgets every picture read or kept (a deleted painting's pixels go with it).
void ClearPictureCache();

}  // namespace pd::engine
