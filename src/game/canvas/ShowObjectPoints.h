#pragma once
// Lets a canvas object preview its worth: each trigger overlap shows its base points above it.
#include "platform/Behaviour.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"
#include "platform/WorldText.h"

namespace pindrelle {

class Points;

class ShowObjectPoints : public pd::BehaviourOf<ShowObjectPoints> {
 public:
  static constexpr const char* kTypeName = "ShowObjectPoints";

  pd::Ref<Points> _pointsOfObject;          ///< the Points on the same object
  pd::Ref<pd::WorldText> _pointsTMP;        ///< the label of the preview template
  pd::Ref<pd::SceneObject> textForDisplay;  ///< the preview template (set in the scene)

  /// The three fields.
  static void Describe(pd::Fields<ShowObjectPoints>& f);

  /// Takes the Points beside it and the preview template's label.
  void OnStart() override;
  /// Shows a preview of the base points 2.5 world units above the object.
  void OnTriggerBegin(pd::Collider2D& other) override;
};

}  // namespace pindrelle
