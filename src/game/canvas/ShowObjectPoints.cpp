// A canvas object's worth, shown above it at every trigger overlap.
#include "canvas/ShowObjectPoints.h"

#include <string>

#include "canvas/Points.h"
#include "platform/World.h"

namespace pindrelle {

namespace {
constexpr float kPreviewHeight = 2.5f;  // world units above the object
}  // namespace

void ShowObjectPoints::Describe(pd::Fields<ShowObjectPoints>& f) {
  f.Field("_pointsOfObject", &ShowObjectPoints::_pointsOfObject)
      .Field("_pointsTMP", &ShowObjectPoints::_pointsTMP)
      .Field("textForDisplay", &ShowObjectPoints::textForDisplay);
}

void ShowObjectPoints::OnStart() {
  _pointsOfObject = Object().GetComponent<Points>();
  const pd::SceneObject* preview = textForDisplay.Get();
  // This is the label inside the template, found even if it is inactive; writing to it changes
  // what later copies show.
  _pointsTMP = preview ? preview->GetComponentInChildren<pd::WorldText>(true) : nullptr;
}

void ShowObjectPoints::OnTriggerBegin(pd::Collider2D&) {
  const pd::SceneObject* preview = textForDisplay.Get();
  const Points* points = _pointsOfObject.Get();
  // Without a template or a Points there is nothing to show. A missing label is tolerated, and the
  // template is then spawned with the text it has.
  if (!preview || !points) return;
  // The text must be set before the copy is made. The points are read at each overlap, so a
  // changed value is shown next time.
  if (auto* label = _pointsTMP.Get()) label->text = std::to_string(points->pointsGainedByCollisionOnThisObject);
  const pd::Vec3 at = GetTransform().Position();
  pd::Instantiate(*preview, pd::Vec3{at.x, at.y + kPreviewHeight, 0.0f}, 0.0f);
}

}  // namespace pindrelle
