#include "engine/input/InputSystem.h"

#include <stdexcept>

#include "engine/input/BackKeyTakers.h"

namespace pd::engine {
namespace {
InputSystem* g_current = nullptr;
}  // namespace

InputSystem::InputSystem() {
  if (g_current) throw std::logic_error("a second InputSystem was made while one exists");
  g_current = this;
}

InputSystem::~InputSystem() {
  if (World::Exists()) World::Get().RemoveSystem(this);
  if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Current() { return g_current; }

void InputSystem::PushPointerDown(Vec2 windowPx) { queue_.PushPointerDown(windowPx); }
void InputSystem::PushPointerMove(Vec2 windowPx) { queue_.PushPointerMove(windowPx); }
void InputSystem::PushPointerUp() { queue_.PushPointerUp(); }
void InputSystem::PushBack() { queue_.PushBack(); }

void InputSystem::SampleInput() {
  const PointerState& pointer = queue_.Sample();
  if (pointer.backPressed && BackKeyTakers::CloseTopmost()) queue_.TakeBackPress();
  overUi_ = ui_.Update(pointer, viewport_);
}

bool InputSystem::PointerOverUi() const {
  if (!overUi_) overUi_ = UiEventSystem::Over(queue_.State().position, viewport_);
  return *overUi_;
}

void InputSystem::Reset() {
  queue_.Reset();
  ui_.Cancel();
  overUi_ = false;
  BackKeyTakers::Reset();
}

}  // namespace pd::engine
