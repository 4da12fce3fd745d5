/*
 * Turns the file name a screenshot was asked for into an open folder and a bare file name, or
 * throws. Inside works on the path's text and gives back a path below the root, or an empty one as
 * its refusal. PlaceScreenshot then opens the root and walks down that path one folder at a time,
 * so the caller gets a handle to the last folder instead of a path to look up again. No picture is
 * written here.
 */
#include "app/ScreenshotPlace.h"

#include <iterator>
#include <stdexcept>

namespace pd::app {

namespace fs = std::filesystem;

namespace {

// `file` as a path relative to `root`, or empty when it would lie outside.
fs::path Inside(const fs::path& root, const std::string& file) {
  // Normalising folds the dots by text alone: "a/../b.png" becomes "b.png" and is accepted, while
  // "a/../../b.png" becomes "../b.png" and is refused by the loop below.
  const fs::path path = fs::path(file).lexically_normal();
  fs::path relative = path;
  if (path.is_absolute()) {
    // With root /data/shots, the file /data/shots/a/b.png becomes "a/b.png" and /data/c.png
    // becomes "../c.png".
    relative = path.lexically_relative(root.lexically_normal());
    std::error_code ec;
    const fs::path real = fs::canonical(root, ec);  // /tmp/x named through a link to it
    // The second try, against the root with its links resolved, runs only when the first one led
    // outside and the root could be resolved. If canonical fails, ec is set and the first answer
    // stands, to be refused below.
    if ((relative.empty() || *relative.begin() == "..") && !ec) relative = path.lexically_relative(real);
  }
  // "." is the root folder itself, which is no file. The root-path test matters on Windows, where
  // "C:x" or "\x" carries a root without counting as absolute.
  if (relative.empty() || relative == "." || relative.has_root_path()) return {};
  // A trailing slash shows up as an empty last part, so "a/" is refused here as a folder and not a
  // file.
  for (const fs::path& part : relative)
    if (part == ".." || part == "." || part.empty()) return {};
  return relative;
}

}  // namespace

// Throws in two separate cases: the name leads outside the root, found before any folder is
// opened, or a folder on the way cannot be opened, when the message carries the reason left in
// `error`.
ScreenshotPlace PlaceScreenshot(const fs::path& root, const std::string& file) {
  const fs::path relative = Inside(root, file);
  if (relative.empty() || !relative.has_filename())
    throw std::runtime_error("screenshot: '" + file + "' is outside the screenshots folder " + root.string() +
                             " (name a file inside it, or start the game with --screenshots DIR)");
  std::string error;
  std::optional<engine::KeptFolder> folder = engine::KeptFolder::OpenRoot(root.string(), error);
  // Opens every part but the last: for "a/b/c.png" it opens a, then b inside a, and leaves c.png
  // as the name. For a plain "c.png" the body never runs and the root is the folder. A failed step
  // empties `folder`, which ends the loop with that step's error still in place.
  for (auto part = relative.begin(); folder && std::next(part) != relative.end(); ++part)
    folder = folder->Sub(part->string(), false, error);
  if (!folder) throw std::runtime_error("screenshot: cannot write '" + file + "': " + error);
  // The folder is moved out, so the open handle passes to the caller.
  return {std::move(*folder), relative.filename().string()};
}

}  // namespace pd::app
