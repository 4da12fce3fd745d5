#pragma once
// An animation state machine as data: clips of keyed curves, states that play them, and the
// transitions between states (by trigger, or once a clip has played).
//
// A controller document (content/animations/NAME.json, or inline in an Animator):
//   {"defaultState": NAME (optional, else the first state),
//    "clips": {NAME: CLIP, ...},
//    "states": [{"name": N, "clip": NAME or CLIP (optional), "loop": false, "speed": 1}, ...],
//    "transitions": [{"from": STATE or "any", "to": STATE, "trigger": T, "exitTime": true or 0..1}, ...]}
// CLIP: {"length": SECONDS (optional, else the last key's time), "curves": [CURVE, ...]}
// CURVE: {"path": CHILD PATH ("" is the animator's own object), "property": P,
//         "interpolation": "linear" or "constant", "keys": [[TIME, VALUE] or {"time", "value"}, ...]}
// P and its VALUE: "localPosition" / "localScale" [x, y] (z untouched) or [x, y, z];
//   "localRotation" degrees; "color" a colour (a sprite's, a world text's, a UI image's or text's);
//   "alpha" 0..1 (a canvas group's alpha, else the colour's alpha); "active" true or false (constant).
// A transition with a trigger waits for it (and for exitTime when given); one without waits
// for exitTime (1: the end of the clip). A transition from "any" needs a trigger.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pd::engine {

enum class AnimatedProperty { LocalPosition, LocalScale, LocalRotation, Color, Alpha, Active };

/// A value of a curve: x y z of a vector, r g b a of a colour, or one number in [0].
using AnimatedValue = std::array<float, 4>;

struct AnimationKey {
  float time = 0.0f;      ///< seconds into the clip
  AnimatedValue value{};
};

struct AnimationCurve {
  std::string path;                                   ///< child path; "" is the animator's object
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  int components = 1;                                 ///< parts of the value the keys give (2 leaves z alone)
  bool constant = false;                              ///< holds each key until the next instead of blending
  std::vector<AnimationKey> keys;                     ///< by time, at least one

  /// The value at `time` seconds: the first key's before it, the last key's after the last.
  AnimatedValue At(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;                                ///< seconds
  std::vector<AnimationCurve> curves;
};

struct AnimatorState {
  std::string name;
  int clip = -1;                                      ///< index into the clips, -1: an empty state
  bool loop = false;
  float speed = 1.0f;                                 ///< times the animator's speed
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;                               ///< a state index, or kAnyState
  int to = 0;
  std::string trigger;                                ///< "" when no trigger is needed
  float exitTime = -1.0f;                             ///< part of the clip that must have played; < 0: none
};

struct AnimatorController {
  std::string source;                                 ///< the file, or "inline controller of OBJECT"
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;                  ///< at least one
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;
  mutable std::set<std::string> reportedTriggers;     ///< unknown triggers already logged

  /// The index of the state of that name, or -1.
  int FindState(std::string_view name) const;
  /// True when some transition waits for that trigger.
  bool UsesTrigger(std::string_view trigger) const;
  /// The clip a state plays, or nullptr for an empty state.
  const AnimationClip* ClipOf(int state) const;
};

/// Reads a controller document; throws ContentError naming `source`, the place and the fault.
AnimatorController ParseController(const nlohmann::json& doc, const std::string& source);

}  // namespace pd::engine
