#pragma once
// The panels of a tutorial: scene objects shown and hidden by activating them, a painter
// image beside them, the click of each step and the tap that advances tap-driven tutorials.
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"

namespace pindrelle::TutorialPanels {

/// Shows or hides a panel (nothing when it is not set).
void SetShown(const pd::Ref<pd::SceneObject>& panel, bool shown);
/// Shows or hides the painter image's object (nothing when it is not set).
void SetShown(const pd::Ref<pd::Image>& painter, bool shown);
/// True when the panel is set and active itself.
bool IsShown(const pd::Ref<pd::SceneObject>& panel);
/// Shows the first panel and hides the others.
void ShowFirstOnly(const std::vector<pd::Ref<pd::SceneObject>>& panels);
/// One step: hides `from`, shows `to`, plays the button click.
void Advance(const pd::Ref<pd::SceneObject>& from, const pd::Ref<pd::SceneObject>& to);
/// The index of the first shown panel in the list, -1 when none is shown.
int FirstShown(const std::vector<pd::Ref<pd::SceneObject>>& panels);
/// Plays the button click when a sound manager exists.
void Click();
/// A tap this frame: the primary touch was released.
bool Tapped();

/// While a tutorial waits for taps, a see-through image over the whole screen on the
/// tutorial's own object catches every press: a tap lands on nothing under the panels (a
/// colour to buy, the pause button, an offer), while the tutorial's own buttons, drawn above
/// it, still take theirs. Needs the tutorial's object on a Canvas.
class TapCatcher {
 public:
  /// From now on presses stop at the tutorial.
  void Catch(pd::SceneObject& tutorial);
  /// Presses go through again (the tutorial let go).
  void Release();

 private:
  pd::Ref<pd::Image> image_;
};
/// Waits `seconds` of game time, then sets `accepted` (the tutorial's canGoThroughTutorial);
/// started on the tutorial that owns the flag, so it never outlives it.
pd::Routine AcceptAfter(double seconds, bool& accepted);

}  // namespace pindrelle::TutorialPanels
