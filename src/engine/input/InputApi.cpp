// pd::Input over the run's input system; with none, nothing is ever pressed.
#include "engine/input/InputSystem.h"
#include "platform/Input.h"

namespace pd::Input {
namespace {
// Looks the system up on every call, so one made or destroyed between calls is noticed. The
// fallback is static so that the returned reference outlives the call.
const engine::PointerState& State() {
  static const engine::PointerState kNothing{};
  const engine::InputSystem* input = engine::InputSystem::Current();
  return input ? input->Pointer() : kNothing;
}
}  // namespace

bool PointerHeld() { return State().held; }
bool PointerWentDown() { return State().wentDown; }
bool PointerReleased() { return State().released; }
Vec2 PointerScreenPosition() { return State().position; }
bool BackPressed() { return State().backPressed; }
// Unlike the pointer's getters, this is worked out from the sampled keys and stick on each call.
Vec2 AimAxes() {
  const engine::InputSystem* input = engine::InputSystem::Current();
  return input ? input->AimAxes() : Vec2{};
}
float LaunchSlide() {
  const engine::InputSystem* input = engine::InputSystem::Current();
  return input ? input->LaunchSlide() : 0.0f;
}
bool ShootPressed() {
  const engine::InputSystem* input = engine::InputSystem::Current();
  return input && input->ShootPressed();
}
// Only leaves a request for the next SampleInput, which uses it up; with no system the request is
// dropped.
void OpenAim() {
  if (engine::InputSystem* input = engine::InputSystem::Current()) input->OpenAim();
}
// May run a UI hit test on the first call of a frame; later calls reuse its answer.
bool PointerOverUi() {
  const engine::InputSystem* input = engine::InputSystem::Current();
  return input && input->PointerOverUi();
}

}  // namespace pd::Input
