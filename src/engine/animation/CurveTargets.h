#pragma once
// Where a curve's values go: the object at the curve's path and, for colour and alpha, the
// component that holds them (a sprite, a world text, a UI image or text, a canvas group),
// found by type name and written through the field registry, so no UI header is needed.
#include <string>

#include "engine/animation/AnimatorController.h"
#include "platform/FieldCodecs.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace pd::engine {

/// A curve's resolved target, kept while its state plays.
struct CurveTarget {
  Ref<SceneObject> object;
  Ref<Component> holder;            ///< colour or alpha: the component written
  Color* color = nullptr;           ///< a sprite's or world text's colour, written directly while holder lives
  const FieldInfo* field = nullptr; ///< otherwise its "color" or "alpha" field
  bool alphaField = false;          ///< field is a lone alpha number (a canvas group)
  bool reported = false;            ///< a missing target was logged already
};

/// Writes one curve's value to its target under `owner` (the animator's object), finding the
/// target first when it is not known yet. A missing target is logged once and skipped.
void ApplyCurve(SceneObject& owner, const AnimationClip& clip, const AnimationCurve& curve, const AnimatedValue& value,
                CurveTarget& target);

}  // namespace pd::engine
