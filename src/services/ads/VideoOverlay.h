#pragma once
// What the windowed stand-in shows while its "video" plays: a dark full-screen card that
// blocks input, the placement's name, a bar that fills until the video finishes itself, and
// three buttons the player answers with: watch to the end, skip, or a simulated failure.
#include <functional>
#include <string>

#include "platform/VideoAds.h"

#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace pd::services {

class VideoOverlay {
 public:
  /// Puts the overlay on top of the active scene; a button press calls ended with its result.
  void Show(const std::string& placement, std::function<void(ShowResult)> ended = nullptr);
  /// Fills the bar to `progress` (0..1).
  void SetProgress(float progress);
  /// Takes the overlay away (also fine when the scene already took it).
  void Hide();

 private:
  void Build(const std::string& placement, const std::function<void(ShowResult)>& ended);
  Ref<SceneObject> root_;
  Ref<SceneObject> bar_;
};

}  // namespace pd::services
