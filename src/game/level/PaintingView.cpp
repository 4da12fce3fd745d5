/*
 * Adjusts what is visible around a finished painting, through three independent functions that
 * keep no state between calls.
 */
#include "level/PaintingView.h"

#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/TrailRenderer.h"
#include "platform/WorldText.h"

namespace pindrelle {

namespace {
// The drawn parts of an object and its children that are on now.
template <class Part>
void CollectDrawn(pd::SceneObject& object, std::vector<pd::Component*>& out) {
  // Parts already off are not collected, so the restore cannot switch on something that was off
  // before the capture.
  for (Part* part : object.GetComponentsInChildren<Part>(true))
    if (part->Enabled()) out.push_back(part);
}
}  // namespace

void KeepInPlace(pd::SceneObject& toolbar, pd::Vec3 panelMoved) {
  // If the panel goes from y 0 to 1000, the toolbar's local y drops by 1000; the way back adds it
  // again.
  toolbar.GetTransform().SetLocalPosition(toolbar.GetTransform().LocalPosition() - panelMoved);
}

void WithoutDrawing(const std::vector<pd::Ref<pd::SceneObject>>& leftOut, const std::function<void()>& capture) {
  std::vector<pd::Component*> hidden;
  for (const pd::Ref<pd::SceneObject>& ref : leftOut) {
    pd::SceneObject* object = ref.Get();
    if (!object) continue;
    CollectDrawn<pd::SpriteRenderer>(*object, hidden);
    CollectDrawn<pd::WorldText>(*object, hidden);
    CollectDrawn<pd::TrailRenderer>(*object, hidden);
    CollectDrawn<pd::ParticleEffect>(*object, hidden);
  }
  // Switching waits until all collecting is done, so a part reached twice, through a repeated or
  // nested object, is still recorded as on.
  for (pd::Component* part : hidden) part->SetEnabled(false);
  struct Restore {
    std::vector<pd::Component*>& parts;
    ~Restore() {
      for (pd::Component* part : parts) part->SetEnabled(true);
    }
  } restore{hidden};
  capture();
}

pd::Color SignatureInk(bool darkBackground) {
  return darkBackground ? pd::Color{0.96f, 0.94f, 0.90f, 0.85f} : pd::Color{0.23f, 0.25f, 0.33f, 0.85f};
}

}  // namespace pindrelle
