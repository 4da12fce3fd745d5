/*
 * Pauses and resumes a level by switching the time scale between 0 and 1 and moving the pause
 * panel between two positions. Pausing locks the button, registers Resume with the back key and
 * starts the slide in; resuming undoes each of these and refreshes the colour list. The slide is
 * measured in real time because game time stands still while it runs.
 */
#include "level/PauseMenuButton.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "common/StoreAnalytics.h"
#include "platform/BackKey.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/UiButton.h"
#include "platform/World.h"
#include "shop/ListOfSelectableColors.h"

namespace pindrelle {

namespace {
constexpr float kPanelSlideRate = 50.0f;  // of the way per second of real time: in after 0.02 s

pd::Vec3 Blend(pd::Vec3 from, pd::Vec3 to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}
}  // namespace

void PauseMenuButton::Describe(pd::Fields<PauseMenuButton>& f) {
  f.Field("pausePanel", &PauseMenuButton::pausePanel)
      .Field("colorList", &PauseMenuButton::colorList)
      .Field("pauseHiddenPosition", &PauseMenuButton::pauseHiddenPosition)
      .Field("pauseShownPosition", &PauseMenuButton::pauseShownPosition)
      .Field("analyticsDataToSend", &PauseMenuButton::analyticsDataToSend)
      .Field("buyIndicator", &PauseMenuButton::buyIndicator);
  f.Operation("PauseMenu", &PauseMenuButton::PauseMenu).Operation("Resume", &PauseMenuButton::Resume);
}

void PauseMenuButton::OnWake() {
  // Both positions are assigned here, replacing whatever the fields held before the wake.
  pauseHiddenPosition = {2000.0f, 0.0f, 0.0f};
  pauseShownPosition = {0.0f, 0.0f, 0.0f};
  colorList = pd::FindOfType<ListOfSelectableColors>(true);
  // Read once, so the pause and resume events both carry the session time at wake.
  analyticsDataToSend = {{"timeSinceStart", pd::Analytics::Installed().ElapsedSessionTime()}};
  if (buyIndicator) buyIndicator->SetActive(false);
}

void PauseMenuButton::PauseMenu() {
  SoundManager::PlayButtonClickIfAny();
  SetPauseButtonInteractable(false);
  // Without a panel this object stands in as the key; Resume must close with the same choice.
  pd::BackKey::Opened(pausePanel ? *pausePanel : Object(), [this] { Resume(); });
  StartRoutine(ShowPanel());
  SendStoreEvent("gameWasPaused", analyticsDataToSend);
}

void PauseMenuButton::Resume() {
  SoundManager::PlayButtonClickIfAny();
  SetPauseButtonInteractable(true);
  pd::BackKey::Closed(pausePanel ? *pausePanel : Object());
  StopRoutines();  // a slide still under way must not bring the panel back
  StartRoutine(HidePanel());
  if (colorList) colorList->DisplayColorsToChoose();
  SendStoreEvent("gameWasResumed", analyticsDataToSend);
}

pd::Routine PauseMenuButton::ShowPanel() {
  pd::Time::SetTimeScale(0.0f);
  const double start = pd::Time::RealTimeSinceStart();
  // Without a panel the game still freezes, but there is nothing to slide.
  while (pausePanel) {
    // After 0.01 s t is 0.5 and x is 1000; from 0.02 s on the clamp holds t at 1, so a slow frame
    // cannot overshoot.
    const float t = std::min(static_cast<float>(pd::Time::RealTimeSinceStart() - start) * kPanelSlideRate, 1.0f);
    pausePanel->GetTransform().SetLocalPosition(Blend(pauseHiddenPosition, pauseShownPosition, t));
    // The exact comparison ends the loop because at t = 1 the blend gives 2000 + (0 - 2000),
    // exactly 0.
    if (pausePanel->GetTransform().LocalPosition() == pauseShownPosition) break;
    co_await pd::NextFrame();
  }
}

pd::Routine PauseMenuButton::HidePanel() {
  pd::Time::SetTimeScale(1.0f);
  if (pausePanel) pausePanel->GetTransform().SetLocalPosition(pauseHiddenPosition);
  co_return;
}

void PauseMenuButton::SetPauseButtonInteractable(bool interactable) {
  if (auto* button = Object().GetComponent<pd::Button>()) button->interactable = interactable;
}

}  // namespace pindrelle
