#pragma once
// The input step of the frame (step 1): backends and the automation protocol push raw pointer
// and back-key events in window pixels at any time; SampleInput turns them into this frame's
// state, then runs the UI event system. Backs pd::Input. One instance for the run.
#include <optional>

#include "engine/core/World.h"
#include "engine/input/InputQueue.h"
#include "engine/input/NavKeys.h"
#include "engine/render/Viewport.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFocus.h"

namespace pd::engine {

class InputSystem final : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  /// The run's input system, or nullptr (then pd::Input answers "nothing pressed").
  static InputSystem* Current();

  /// The pointer goes down at a window pixel; takes effect at the next SampleInput.
  void PushPointerDown(Vec2 windowPx);
  /// The pointer moves to a window pixel; takes effect at the next SampleInput.
  void PushPointerMove(Vec2 windowPx);
  /// The pointer is released; takes effect at the next SampleInput (never in a press's frame).
  void PushPointerUp();
  /// The back key went down and up; the next SampleInput sees it.
  void PushBack();
  /// A key or controller button went down or up (the back key's down is PushBack).
  void PushKey(NavKey key, bool down);
  /// The left stick moved (x right, y up, −1..1 each).
  void PushStick(Vec2 axes);
  /// The game can take an aim from the keys: in the next frame the directions and the stick
  /// aim and shoot fires instead of moving the focus. Asked anew every frame it holds.
  void OpenAim() { aimOpenNext_ = true; }

  /// Where the 16:9 frame sits in the window (pixels); the full 1280×720 frame until set.
  void SetViewport(const Viewport& viewport) { viewport_ = viewport; }
  /// The frame's rectangle in window pixels, for mapping the pointer to canvas and world.
  const Viewport& GetViewport() const { return viewport_; }

  /// Samples this frame's pointer, keys and back key, hands a back press to the topmost open
  /// panel (pd::BackKey), moves or presses the focus, then dispatches UI presses.
  void SampleInput() override;
  /// Forgets queued events, the pointer and any press (a restart).
  void Reset();

  /// This frame's pointer and back key.
  const PointerState& Pointer() const { return queue_.State(); }
  /// This frame's keys and stick.
  const NavKeyState& Keys() const { return keys_.State(); }
  /// The aim from the keys and the stick this frame (x right, y up, length at most 1); zero
  /// unless the game opened the aim the frame before.
  Vec2 AimAxes() const;
  /// The launch point's slide this frame: −1 left, 1 right, 0 still; zero unless the aim is open.
  float LaunchSlide() const;
  /// Shoot (Space; Enter or A while no focus shows) went down this frame with the aim open.
  bool ShootPressed() const { return shoot_; }
  /// The focus the keys move between buttons.
  const UiFocus& Focus() const { return focus_; }
  /// The pointer is over a UI raycast target this frame. In a frame without pointer input the
  /// UI is hit-tested only when asked, as it stands then.
  bool PointerOverUi() const;
  /// The UI event system it runs (the pressed button, the dragged scroll bar).
  UiEventSystem& Ui() { return ui_; }
  const UiEventSystem& Ui() const { return ui_; }

 private:
  /// The keys' share of the frame: focus steps and presses, or the aim and the shot.
  void SteerWithKeys(const NavKeyState& keys, const PointerState& pointer);
  /// A focus step from a flick of the stick past half way (one a flick).
  std::optional<FocusStep> StickStep(Vec2 stick);

  InputQueue queue_;
  NavKeyQueue keys_;
  UiEventSystem ui_;
  UiFocus focus_;
  bool aimOpenNext_ = false;  // the game opened the aim this frame
  bool aimOpen_ = false;      // it did the frame before: the keys aim this frame
  bool shoot_ = false;
  std::optional<FocusStep> stickStep_;  // the way the stick was last flicked, until it rests
  Viewport viewport_{};
  mutable std::optional<bool> overUi_ = false;  // nullopt: not hit-tested yet this frame
};

}  // namespace pd::engine
