/*
 * Checks the template and the first point at activation, then runs a coroutine that places one
 * copy and moves it from point to point.
 */
#include "effects/LettersWrittenWithBalls.h"

#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/World.h"

namespace pindrelle {

namespace {
// The writing ball is small and flat.
constexpr pd::Vec3 kWritingScale{0.2f, 0.2f, 0.0f};
}  // namespace

void LettersWrittenWithBalls::Describe(pd::Fields<LettersWrittenWithBalls>& f) {
  f.Field("goPoints", &LettersWrittenWithBalls::goPoints).Field("ball", &LettersWrittenWithBalls::ball);
}

void LettersWrittenWithBalls::OnEnable() {
  // Write dereferences the first point without a test, so it must exist; later points may be
  // empty.
  if (!ball || goPoints.empty() || !goPoints.front()) {
    pd::Log::Warning("LettersWrittenWithBalls on " + Object().Name() + ": " +
                     (ball ? "no first point in goPoints" : "no ball template") + ", nothing is written");
    return;
  }
  StartRoutine(Write());
}

pd::Routine LettersWrittenWithBalls::Write() {
  const pd::Transform& start = goPoints.front()->GetTransform();
  pd::SceneObject& pen = pd::Instantiate(*ball, start.Position(), start.Rotation());
  if (pd::Rigidbody2D* body = pen.GetComponent<pd::Rigidbody2D>()) body->SetSimulated(false);
  pen.GetTransform().SetLocalScale(kWritingScale);
  const pd::Ref<pd::SceneObject> copy(pen);
  for (size_t i = 0; i < goPoints.size(); ++i) {
    co_await pd::WaitSeconds(kSecondsPerPoint);
    // The copy already sits on point 0, so that turn only waits: with three points the jumps come
    // at about 0.4 s and 0.6 s.
    if (i == 0 || !copy || !goPoints[i]) continue;
    copy->GetTransform().SetPosition(goPoints[i]->GetTransform().Position());
  }
}

}  // namespace pindrelle
