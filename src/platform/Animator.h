#pragma once
// Animation state machines as data. An Animator runs a controller (content/animations/NAME.json
// or an inline document): states that play keyed clips (local position, scale, rotation,
// colour, alpha, active) on its object and its children, and transitions taken by named
// triggers or at the end of a clip. It advances once a frame, after the routines.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Rendering.h"

namespace pd {

/// Which clock an Animator runs on: game time (stops at time scale 0) or real time (menus).
enum class AnimatorUpdateMode { Game, Real };

inline std::span<const std::string_view> NamesOf(AnimatorUpdateMode) {
  static constexpr std::array<std::string_view, 2> names{"game", "real"};
  return names;
}

/// The controller an Animator runs: a file name under content/animations/ (without ".json"),
/// or an inline controller document. Written in files as the name or as the document.
struct AnimatorControllerSource {
  std::string name;           ///< empty for an inline document
  JsonText document;          ///< null when named
  bool operator==(const AnimatorControllerSource&) const = default;
};

const ValueCodec& FieldCodecOf(std::type_identity<AnimatorControllerSource>);

class Animator : public Registered<Animator, Component> {
 public:
  static constexpr const char* kTypeName = "Animator";
  Animator();  ///< not loaded yet: the controller is read at first use
  ~Animator() override;

  AnimatorControllerSource controller;                   ///< loaded once, at first use
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Game;
  float speed = 1.0f;                                    ///< times every state's own speed

  /// Asks for the transitions that wait on `trigger`; the next advance takes one of them from
  /// the current state (or from "any"), and a trigger no transition took then is dropped.
  /// A name no transition of the controller uses is ignored (logged once).
  void SetTrigger(const std::string& trigger);
  /// Takes back a trigger set earlier in this frame.
  void ResetTrigger(const std::string& trigger);
  /// Jumps to the state of that name, from the start of its clip (an unknown name: a warning).
  void Play(const std::string& stateName);
  /// The current state's name ("" when the controller failed to load or has none).
  std::string CurrentState() const;
  /// Seconds into the current state's clip (clock of updateMode, times both speeds).
  float StateTime() const;

  /// Back to the default state with no triggers waiting, for when the object comes back.
  void OnDisable() override;

  struct Playback;  ///< the engine's state of this animator (opaque here)

  static void Describe(Fields<Animator>& f) {
    f.Field("controller", &Animator::controller)
        .Field("updateMode", &Animator::updateMode)
        .Field("speed", &Animator::speed);
    f.Property<std::string>("currentState", [](const Animator& a) { return a.CurrentState(); });
    f.Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("Play", &Animator::Play);
  }

 private:
  friend struct AnimatorAccess;
  std::unique_ptr<Playback> playback_;
};

}  // namespace pd
