// The step's contact and trigger reports handed to the behaviours of both objects.

#include "engine/core/World.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "platform/SceneObject.h"

namespace pd::engine {

void PhysicsSystem::Deliver(const Report& report, bool toA) {
  World& world = World::Get();
  const ContactEvent& ev = report.event;
  Collider2D* const self = toA ? report.a : report.b;
  Collider2D* const other = toA ? report.b : report.a;
  const Vec2 normal = toA ? ev.normal : -ev.normal;
  const Vec2 relative = toA ? ev.relativeVelocity : -ev.relativeVelocity;
  // The collider goes with its object: while the report holds it, the object is there too.
  SceneObject& object = self->Object();
  const unsigned wanted = ev.isTrigger ? kTriggerHook : kContactHook;
  for (size_t i = 0; i < object.Components().size(); ++i) {
    Component& comp = *object.Components()[i];
    if (!(comp.Hooks() & wanted) || !comp.IsActiveAndEnabled()) continue;
    if (ev.isTrigger) {
      world.SafeCall(comp, "trigger", [&] { comp.OnTriggerBegin(*other); });
    } else {
      Contact2D contact{self, other, &other->Object(), ev.point, normal, relative};
      world.SafeCall(comp, "contact", [&] { comp.OnContactBegin(contact); });
    }
    if (!report.a || !report.b) return;  // a hook took one of them out of the world
  }
}

// Every fixture of this world is made by this glue, its user pointer the Collider2D, and right
// after the step each one is registered. A collider that leaves the world while the reports are
// handed out (disabled, or destroyed, by a hook) is cleared from them as it goes.
void PhysicsSystem::TakeEvents(const std::vector<ContactEvent>& events) {
  if (events_.size() < events.size()) events_.resize(events.size());
  eventCount_ = events.size();
  for (size_t i = 0; i < events.size(); ++i) {
    Report& report = events_[i];
    report.event = events[i];
    report.a = static_cast<Collider2D*>(events[i].userA);
    report.b = static_cast<Collider2D*>(events[i].userB);
  }
}

void PhysicsSystem::ForgetReports(const Collider2D& collider) {
  for (size_t i = 0; i < eventCount_; ++i) {
    Report& report = events_[i];
    if (report.a == &collider) report.a = nullptr;
    if (report.b == &collider) report.b = nullptr;
  }
}

void PhysicsSystem::Dispatch() {
  for (size_t i = 0; i < eventCount_; ++i) {
    const Report& report = events_[i];
    if (!report.a || !report.b) continue;
    Deliver(report, true);
    if (report.a && report.b) Deliver(report, false);
  }
  eventCount_ = 0;
}

}  // namespace pd::engine
