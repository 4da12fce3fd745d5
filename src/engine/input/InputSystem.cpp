/*
 * Turns queued pointer, key and stick events into one frame's input for the game and the UI. The
 * push methods only queue; SampleInput then samples the pointer, offers a back press to the open
 * panels, lets the keys aim or move the focus, and updates the UI last. A request to open the aim
 * made in one frame takes effect in the next SampleInput, which also clears it, so it must be
 * repeated to last.
 */
#include "engine/input/InputSystem.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/BackKeyTakers.h"
#include "engine/ui/GridLayouts.h"

namespace pd::engine {
namespace {
InputSystem* g_current = nullptr;

// A stick pushed past this far is a flick that moves the focus; it must come back within the
// rest distance before the next flick counts.
constexpr float kFlick = 0.5f;
constexpr float kRest = 0.3f;

// The slide keys count as plain directions here because this is used only while the aim is closed.
// One step a frame: Left and Up pressed together give Left.
std::optional<FocusStep> DirectionStep(const NavKeyState& keys) {
  if (keys.Pressed(NavKey::Left) || keys.Pressed(NavKey::SlideLeft)) return FocusStep::Left;
  if (keys.Pressed(NavKey::Right) || keys.Pressed(NavKey::SlideRight)) return FocusStep::Right;
  if (keys.Pressed(NavKey::Up)) return FocusStep::Up;
  if (keys.Pressed(NavKey::Down)) return FocusStep::Down;
  return std::nullopt;
}

std::optional<FocusStep> TabStep(const NavKeyState& keys) {
  if (keys.Pressed(NavKey::Tab)) return FocusStep::Next;
  if (keys.Pressed(NavKey::TabBack)) return FocusStep::Previous;
  return std::nullopt;
}

float Held(const NavKeyState& keys, NavKey key) { return keys.Held(key) ? 1.0f : 0.0f; }
}  // namespace

// The check comes before the assignment, so a refused second instance leaves the first one
// current.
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

// Back skips the key state: its down joins the pointer's queue and its up is dropped.
void InputSystem::PushKey(NavKey key, bool down) {
  if (key != NavKey::Back) {
    keys_.Push(key, down);
  } else if (down) {
    queue_.PushBack();
  }
}

void InputSystem::PushStick(Vec2 axes) { keys_.PushStick(axes); }

Vec2 InputSystem::AimAxes() const {
  if (!aimOpen_) return {};
  const NavKeyState& keys = keys_.State();
  // Opposite keys cancel and the stick adds to them. Right and Up give (1, 1), of length 1.41,
  // scaled to about (0.71, 0.71); a stick at (0.4, 0) alone keeps its strength.
  Vec2 axes{Held(keys, NavKey::Right) - Held(keys, NavKey::Left) + keys.stick.x,
            Held(keys, NavKey::Up) - Held(keys, NavKey::Down) + keys.stick.y};
  const float length = axes.Length();
  return length > 1.0f ? axes / length : axes;
}

float InputSystem::LaunchSlide() const {
  if (!aimOpen_) return 0.0f;
  return Held(keys_.State(), NavKey::SlideRight) - Held(keys_.State(), NavKey::SlideLeft);
}

void InputSystem::SampleInput() {
  const PointerState& pointer = queue_.Sample();
  // `pointer` refers to the queue's own state, so a press taken here is gone for the steps below
  // too.
  if (pointer.backPressed && BackKeyTakers::CloseTopmost()) queue_.TakeBackPress();
  SteerWithKeys(keys_.Sample(), pointer);
  overUi_ = ui_.Update(pointer, viewport_);
}

bool InputSystem::PointerOverUi() const {
  // The answer is kept until the next SampleInput replaces it.
  if (!overUi_) overUi_ = UiEventSystem::Over(queue_.State().position, viewport_);
  return *overUi_;
}

void InputSystem::SteerWithKeys(const NavKeyState& keys, const PointerState& pointer) {
  // Set before anything else, since AimAxes below gives zero unless aimOpen_ holds.
  aimOpen_ = aimOpenNext_;
  aimOpenNext_ = false;
  shoot_ = false;
  if (pointer.wentDown) focus_.Hide();
  // With the aim open the directions aim; only Tab moves the focus then.
  std::optional<FocusStep> step = TabStep(keys);
  // Runs even when its result goes unused: a stick still held over from aiming is then already
  // remembered and does not move the focus once the aim closes.
  const std::optional<FocusStep> flick = StickStep(keys.stick);
  if (!step && !aimOpen_) step = DirectionStep(keys);
  if (!step && !aimOpen_) step = flick;
  if (aimOpen_ && AimAxes().Length() > 0.0f) focus_.Hide();
  const bool shootKey = keys.Pressed(NavKey::Shoot);
  const bool confirm = keys.Pressed(NavKey::Confirm) || (shootKey && !aimOpen_);
  // With the aim open, Space shoots, while Enter shoots only if no focus shows and otherwise
  // presses the focused button. Aiming in this frame has already hidden the focus, so Enter with
  // an arrow held shoots.
  shoot_ = aimOpen_ && (shootKey || (confirm && !focus_.Shown()));
  if (!step && (!confirm || shoot_)) {
    if (focus_.Shown()) {
      ApplyGridLayouts();
      focus_.KeepReachable(CollectUiNodes(), viewport_);
    }
    return;
  }
  ApplyGridLayouts();
  const std::vector<Focusable> buttons = FocusableButtons(CollectUiNodes(), viewport_);
  if (step) focus_.Move(*step, buttons);
  if (confirm && !shoot_) focus_.Press(buttons);
}

// Pushed right to 0.6 it gives Right once; easing to 0.4 changes nothing, and only below 0.3 is
// the flick forgotten. Swinging past 0.5 in another direction counts at once, without a rest. An
// exact diagonal goes to left or right.
std::optional<FocusStep> InputSystem::StickStep(Vec2 stick) {
  if (stick.Length() < kRest) {
    stickStep_.reset();
    return std::nullopt;
  }
  if (stick.Length() < kFlick) return std::nullopt;
  const FocusStep way = std::abs(stick.x) >= std::abs(stick.y) ? (stick.x < 0.0f ? FocusStep::Left : FocusStep::Right)
                                                               : (stick.y < 0.0f ? FocusStep::Down : FocusStep::Up);
  if (stickStep_ == way) return std::nullopt;
  stickStep_ = way;
  return way;
}

// The viewport is kept. overUi_ becomes false rather than empty, so PointerOverUi answers without
// a hit test until the next sample.
void InputSystem::Reset() {
  queue_.Reset();
  keys_.Reset();
  ui_.Cancel();
  focus_.Reset();
  overUi_ = false;
  aimOpenNext_ = aimOpen_ = shoot_ = false;
  stickStep_.reset();
  BackKeyTakers::Reset();
}

}  // namespace pd::engine
