#pragma once
// What the windowed stand-in shows while its "video" plays: a dark full-screen card that
// blocks input, the placement's name and a bar that fills until the video finishes itself.
#include <string>

#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace pd::services {

class VideoOverlay {
 public:
  /// Puts the overlay on top of the active scene.
  void Show(const std::string& placement);
  /// Fills the bar to `progress` (0..1).
  void SetProgress(float progress);
  /// Takes the overlay away (also fine when the scene already took it).
  void Hide();

 private:
  void Build(const std::string& placement);
  Ref<SceneObject> root_;
  Ref<SceneObject> bar_;
};

}  // namespace pd::services
