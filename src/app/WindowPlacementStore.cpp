#include "app/WindowPlacementStore.h"

#include "app/CommandLine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace pd::app {
namespace {
// The stored keys; a run without WindowWidth stored opens at the window's usual size.
constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kFullScreen = "WindowFullScreen";
// Set by the player (or a device's set-up) for a notch or rounded corners; never written here.
constexpr const char* kSafeInset = "WindowSafeInset";
}  // namespace

std::optional<sdl::WindowPlacement> LoadWindowPlacement() {
  if (!Prefs::HasKey(kWidth) || !Prefs::HasKey(kHeight)) return std::nullopt;
  sdl::WindowPlacement placement;
  placement.x = Prefs::GetInt(kX, placement.x);
  placement.y = Prefs::GetInt(kY, placement.y);
  placement.width = Prefs::GetInt(kWidth, placement.width);
  placement.height = Prefs::GetInt(kHeight, placement.height);
  placement.fullScreen = Prefs::GetInt(kFullScreen, 0) != 0;
  return placement;
}

void SaveWindowPlacement(const sdl::WindowPlacement& placement) {
  const Prefs::WriteGroup group;
  Prefs::SetInt(kX, placement.x);
  Prefs::SetInt(kY, placement.y);
  Prefs::SetInt(kWidth, placement.width);
  Prefs::SetInt(kHeight, placement.height);
  Prefs::SetInt(kFullScreen, placement.fullScreen ? 1 : 0);
}

engine::SafeInset LoadSafeInset() {
  const std::string text = Prefs::GetString(kSafeInset);
  engine::SafeInset inset;
  if (text.empty()) return inset;
  if (!ParseSafeInset(text, inset)) {
    Log::Warning(std::string("the stored ") + kSafeInset + " '" + text +
                 "' is not LEFT,TOP,RIGHT,BOTTOM in whole pixels; the window keeps no inset");
    return {};
  }
  return inset;
}

}  // namespace pd::app
