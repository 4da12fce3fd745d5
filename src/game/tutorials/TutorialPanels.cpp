/*
 * Helpers that tutorials share for switching panels, reading taps and blocking presses. Panel
 * state lives only in the scene objects' active flags, which SetShown writes and FirstShown reads
 * back, so no step counter can drift from what is shown. TapCatcher keeps one image per tutorial
 * and toggles it, while Tapped reads the pointer directly and so still sees taps the image
 * catches.
 */
#include "tutorials/TutorialPanels.h"

#include "audio/SoundManager.h"
#include "platform/Input.h"

namespace pindrelle::TutorialPanels {

void SetShown(const pd::Ref<pd::SceneObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

void SetShown(const pd::Ref<pd::Image>& painter, bool shown) {
  if (painter) painter->Object().SetActive(shown);
}

// Looks at the panel's own flag, so a panel under an inactive parent still counts as shown.
bool IsShown(const pd::Ref<pd::SceneObject>& panel) { return panel && panel->ActiveSelf(); }

void ShowFirstOnly(const std::vector<pd::Ref<pd::SceneObject>>& panels) {
  for (size_t i = 0; i < panels.size(); ++i) SetShown(panels[i], i == 0);
}

void Advance(const pd::Ref<pd::SceneObject>& from, const pd::Ref<pd::SceneObject>& to) {
  SetShown(from, false);
  SetShown(to, true);
  Click();
}

int FirstShown(const std::vector<pd::Ref<pd::SceneObject>>& panels) {
  for (size_t i = 0; i < panels.size(); ++i)
    if (IsShown(panels[i])) return static_cast<int>(i);
  return -1;
}

void Click() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
}

bool Tapped() { return pd::Input::PointerReleased(); }

namespace {
// Three screens wide and high: the whole canvas, wherever the tutorial's object sits on it.
constexpr pd::Vec2 kCatcherSize{3.0f * 1920.0f, 3.0f * 1080.0f};
}  // namespace

void TapCatcher::Catch(pd::SceneObject& tutorial) {
  // The image is added on the first Catch only; later activations just enable it again, so images
  // do not pile up on the object.
  if (!image_) {
    pd::UiRect* rect = tutorial.GetComponent<pd::UiRect>();
    if (!rect) rect = &tutorial.AddComponent<pd::UiRect>();
    rect->size = kCatcherSize;
    pd::Image& image = tutorial.AddComponent<pd::Image>();
    image.color = {0.0f, 0.0f, 0.0f, 0.0f};
    image.raycastTarget = true;  // catches presses though fully transparent
    image_ = image;
  }
  image_->SetEnabled(true);
}

void TapCatcher::Release() {
  if (image_) image_->SetEnabled(false);
}

// `accepted` is held by reference across the wait, so the flag must live as long as the routine
// can run.
pd::Routine AcceptAfter(double seconds, bool& accepted) {
  co_await pd::WaitSeconds(seconds);
  accepted = true;
}

}  // namespace pindrelle::TutorialPanels
