#include "navigation/PersistantGameControlls.h"

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "social/NotifyPlayerMessage.h"

namespace pindrelle {

void PersistantGameControlls::Describe(pd::Fields<PersistantGameControlls>& f) {
  f.Field("appQuitTrigger", &PersistantGameControlls::appQuitTrigger);
}

void PersistantGameControlls::OnFrame() {
  if (!pd::Input::BackPressed()) return;
  if (appQuitTrigger) {
    pd::Application::Quit();
    return;
  }
  StartRoutine(Warn());
}

// Counts real time, so the window closes on time also while the game stands at time scale 0.
pd::Routine PersistantGameControlls::Warn() {
  NotifyPlayerMessage::ShowMessageToPlayer(kWarning);
  appQuitTrigger = true;
  float timer = 0.0f;
  for (;;) {
    timer += pd::Time::RealDeltaTime();
    if (timer > kQuitWindowRealSeconds) break;
    co_await pd::NextFrame();
  }
  appQuitTrigger = false;
}

}  // namespace pindrelle
