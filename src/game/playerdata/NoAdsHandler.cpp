#include "playerdata/NoAdsHandler.h"

#include <cmath>
#include <cstdio>

#include "common/StoredKeys.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "playerdata/GemManager.h"

namespace pindrelle {

pd::Ref<NoAdsHandler> NoAdsHandler::_instance;

std::string AdFreeCountdown(float secondsLeft) {
  // Clamped at zero because the last countdown step can overshoot. For example, 125.8 seconds
  // become 125 and show as "02:05".
  const long long whole = static_cast<long long>(std::floor(std::max(secondsLeft, 0.0f)));
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
  return text;
}

void NoAdsHandler::Describe(pd::Fields<NoAdsHandler>& f) {
  f.Static("noAdsTimer", &noAdsTimer).Static("_instance", &_instance);
  f.Field("timeAmount", &NoAdsHandler::timeAmount)
      .Field("costOFAction", &NoAdsHandler::costOFAction)
      .Field("timerText", &NoAdsHandler::timerText)
      .Field("_timerAnimator", &NoAdsHandler::_timerAnimator)
      .Field("interval", &NoAdsHandler::interval);
  f.Operation("SetNoAdsTimer", &NoAdsHandler::SetNoAdsTimer);
}

NoAdsHandler* NoAdsHandler::Instance() {
  // Covers callers that ask before the handler has woken.
  if (!_instance)
    if (NoAdsHandler* found = pd::FindOfType<NoAdsHandler>()) found->Become();
  return _instance.Get();
}

void NoAdsHandler::Become() {
  _instance = this;
  pd::KeepAcrossScenes(Object());
}

// A copy met in a later scene leaves, but its scene's countdown label and animator go on
// showing the one clock, so the time left is seen in every level.
void NoAdsHandler::OnWake() {
  // If Instance() already recorded this object, neither branch applies and only the gem display is
  // looked up.
  if (!_instance) {
    Become();
  } else if (_instance.Get() != this) {
    _instance->timerText = timerText;
    _instance->_timerAnimator = _timerAnimator;
    _instance->gemManager = pd::FindOfType<GemManager>();
    if (noAdsTimer > 0.0f && _timerAnimator) _timerAnimator->Play("ShowTimer");  // time bought earlier still runs
    pd::Destroy(Object());
    return;
  }
  gemManager = pd::FindOfType<GemManager>();
}

void NoAdsHandler::OnFrame() {
  if (_instance.Get() != this) return;  // a copy on its way out
  if (noAdsTimer <= 0.0f) {
    if (_timerAnimator) _timerAnimator->SetTrigger("TimerOff");
    // Drops the negative remainder of the last step, which would otherwise shorten the next
    // purchase.
    noAdsTimer = 0.0f;
    return;
  }
  noAdsTimer -= pd::Time::DeltaTime();
  interval = AdFreeCountdown(noAdsTimer);
  if (timerText) timerText->text = interval;
}

void NoAdsHandler::SetNoAdsTimer() {
  if (_timerAnimator) _timerAnimator->SetTrigger("TimerOn");
  GemManager::gemAmount = Read(kGemAmount);  // the stored gems: a grant may have come since
  if (GemManager::gemAmount < costOFAction) return;
  if (_timerAnimator) _timerAnimator->Play("ShowTimer");
  GemManager::gemAmount -= costOFAction;
  CommitGemAmount(gemManager);
  noAdsTimer += timeAmount;
}

}  // namespace pindrelle
