#include "shot/LongAimLine.h"

#include <algorithm>
#include <cmath>

#include "common/StoredKeys.h"
#include "platform/Physics2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace pindrelle {

namespace {
// Out of view while hidden, as the short dots wait.
// The trace: a physics step of its own, a flight of at most this long, and a field beyond which
// nothing can be touched.
constexpr float kTraceStep = 1.0f / 150.0f;
constexpr float kLongestFlight = 5.0f;
constexpr float kFieldHalfSize = 60.0f;
// Rays across the ball's width: the centre, half-way out and just inside the rim, either side.
constexpr float kRayOffsets[] = {0.0f, 0.5f, -0.5f, 0.97f, -0.97f};
// The ring is a thin band.
constexpr float kRingThickness = 0.16f;

// How far the ball's centre may still move along `direction` from `centre` before its width
// touches something solid within `reach`; nothing when it touches nothing.
std::optional<float> FreeTravel(pd::Vec2 centre, pd::Vec2 direction, float reach, float radius,
                                std::uint32_t layerMask) {
  const pd::Vec2 across{-direction.y, direction.x};
  std::optional<float> travel;
  for (const float offset : kRayOffsets) {
    const float lateral = offset * radius;
    const float lead = std::sqrt(std::max(0.0f, radius * radius - lateral * lateral));
    const pd::Physics2D::RayHit hit =
        pd::Physics2D::Raycast(centre + across * lateral, direction, reach + lead, layerMask);
    if (!hit || hit.collider->isTrigger) continue;
    const float free = std::max(0.0f, hit.distance - lead);
    if (!travel || free < *travel) travel = free;
  }
  return travel;
}
}  // namespace

TracedPath TracePathToContact(pd::Vec2 from, pd::Vec2 velocity, pd::Vec2 gravity, float drag, float radius,
                              std::uint32_t layerMask) {
  TracedPath path;
  path.points.push_back(from);
  const float dragFactor = 1.0f - kTraceStep * drag;
  pd::Vec2 at = from, v = velocity;
  for (float t = 0.0f; t < kLongestFlight; t += kTraceStep) {
    v = (v + gravity * kTraceStep) * dragFactor;
    const pd::Vec2 move = v * kTraceStep;
    const float length = move.Length();
    if (length <= 0.0f) continue;
    const pd::Vec2 direction = move / length;
    if (const std::optional<float> free = FreeTravel(at, direction, length, radius, layerMask)) {
      path.contact = at + direction * std::min(*free, length);
      path.contactSeconds = t + kTraceStep * std::min(*free, length) / length;
      path.points.push_back(*path.contact);
      return path;
    }
    at = at + move;
    path.points.push_back(at);
    if (std::abs(at.x) > kFieldHalfSize || std::abs(at.y) > kFieldHalfSize) break;
  }
  return path;
}

bool LongAimLineOn() { return Read(kLongAimLine) == 1; }

void LongAimLine::Make(const pd::SceneObject& dotTemplate) {
  dots_.clear();
  for (int index = 0; index < kDots; ++index) {
    pd::SceneObject& dot = pd::Instantiate(dotTemplate);
    dot.SetName("LongAimDot" + std::to_string(index));
    dot.SetActive(false);
    dot.GetTransform().SetPosition(kParked);
    dots_.emplace_back(dot);
  }
  pd::SceneObject& ring = pd::Instantiate(dotTemplate);
  ring.SetName("AimContactRing");
  ring.SetActive(false);
  ring.GetTransform().SetPosition(kParked);
  if (pd::SpriteRenderer* sprite = ring.GetComponent<pd::SpriteRenderer>()) {
    sprite->shape = pd::SpriteShape::Ring;
    sprite->thickness = kRingThickness;
  }
  ring_ = pd::Ref<pd::SceneObject>(ring);
}

void LongAimLine::Draw(const TracedPath& path, float radius, pd::Vec3 dotScale, pd::Color colour) {
  // Dots every kDotSpacing along the path, the launch point itself left free.
  std::size_t shown = 0;
  float sinceLast = 0.0f;
  for (std::size_t i = 1; i < path.points.size() && shown < dots_.size(); ++i) {
    const pd::Vec2 a = path.points[i - 1], b = path.points[i];
    const float length = (b - a).Length();
    float along = kDotSpacing - sinceLast;
    for (; along <= length && shown < dots_.size(); along += kDotSpacing) {
      pd::SceneObject* dot = dots_[shown++].Get();
      if (!dot) continue;
      const pd::Vec2 p = a + (b - a) * (along / length);
      dot->SetActive(true);
      dot->GetTransform().SetLocalScale(dotScale);
      dot->GetTransform().SetPosition({p.x, p.y, 0.0f});
      if (pd::SpriteRenderer* sprite = dot->GetComponent<pd::SpriteRenderer>()) sprite->color = colour;
    }
    sinceLast = length - (along - kDotSpacing);
  }
  for (std::size_t i = shown; i < dots_.size(); ++i)
    if (pd::SceneObject* dot = dots_[i].Get()) dot->SetActive(false);
  pd::SceneObject* ring = ring_.Get();
  if (!ring) return;
  ring->SetActive(path.contact.has_value());
  if (!path.contact) return;
  ring->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  ring->GetTransform().SetPosition({path.contact->x, path.contact->y, 0.0f});
  if (pd::SpriteRenderer* sprite = ring->GetComponent<pd::SpriteRenderer>()) {
    sprite->size = {2.0f * radius, 2.0f * radius};
    sprite->color = colour;
  }
}

void LongAimLine::Hide() {
  for (const pd::Ref<pd::SceneObject>& dot : dots_)
    if (dot) dot->SetActive(false);
  if (ring_) ring_->SetActive(false);
}

}  // namespace pindrelle
