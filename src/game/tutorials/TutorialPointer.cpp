#include "tutorials/TutorialPointer.h"

#include "platform/Camera.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"

namespace pindrelle {

namespace {
// The canvas is 1080 units high over the camera's visible height.
constexpr float kCanvasHalfHeight = 540.0f;

// Where the object's parent puts canvas point (0, 0): the sum of the local positions up to
// the Canvas, whose own transform the UI ignores.
pd::Vec2 ParentOffset(const pd::SceneObject& object) {
  pd::Vec2 offset{0.0f, 0.0f};
  for (const pd::SceneObject* up = object.Parent(); up && !up->GetComponent<pd::Canvas>(); up = up->Parent()) {
    const pd::Vec3 p = up->GetTransform().LocalPosition();
    offset = offset + pd::Vec2{p.x, p.y};
  }
  return offset;
}
}  // namespace

void TutorialPointer::Describe(pd::Fields<TutorialPointer>& f) { f.Field("target", &TutorialPointer::target); }

void TutorialPointer::OnEnable() { Follow(); }

void TutorialPointer::OnFrame() { Follow(); }

void TutorialPointer::Follow() {
  const pd::Camera* camera = pd::MainCamera();
  pd::Image* ring = Object().GetComponent<pd::Image>();
  const bool shown = camera && target && target->ActiveInHierarchy();
  if (ring) ring->SetEnabled(shown);
  if (!shown) return;
  const pd::Vec3 world = target->GetTransform().Position();
  const pd::Vec3 eye = camera->GetTransform().Position();
  const float scale = kCanvasHalfHeight / camera->halfHeight;
  const pd::Vec2 canvas{(world.x - eye.x) * scale, (world.y - eye.y) * scale};
  const pd::Vec2 local = canvas - ParentOffset(Object());
  GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
}

}  // namespace pindrelle
