#pragma once
// The input step of the frame (step 1): backends and the automation protocol push raw pointer
// and back-key events in window pixels at any time; SampleInput turns them into this frame's
// state, then runs the UI event system. Backs pd::Input. One instance for the run.
#include <optional>

#include "engine/core/World.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Viewport.h"
#include "engine/ui/UiEventSystem.h"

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

  /// Where the 16:9 frame sits in the window (pixels); the full 1280×720 frame until set.
  void SetViewport(const Viewport& viewport) { viewport_ = viewport; }
  /// The frame's rectangle in window pixels, for mapping the pointer to canvas and world.
  const Viewport& GetViewport() const { return viewport_; }

  /// Samples this frame's pointer and back key, hands a back press to the topmost open
  /// panel (pd::BackKey), then dispatches UI presses.
  void SampleInput() override;
  /// Forgets queued events, the pointer and any press (a restart).
  void Reset();

  /// This frame's pointer and back key.
  const PointerState& Pointer() const { return queue_.State(); }
  /// The pointer is over a UI raycast target this frame. In a frame without pointer input the
  /// UI is hit-tested only when asked, as it stands then.
  bool PointerOverUi() const;
  /// The UI event system it runs (the pressed button, the dragged scroll bar).
  UiEventSystem& Ui() { return ui_; }
  const UiEventSystem& Ui() const { return ui_; }

 private:
  InputQueue queue_;
  UiEventSystem ui_;
  Viewport viewport_{};
  mutable std::optional<bool> overUi_ = false;  // nullopt: not hit-tested yet this frame
};

}  // namespace pd::engine
