/*
 * Runs coroutines on behalf of behaviours. Start stores a routine and resumes it at once; after
 * that the two per-frame passes ask Ready about each entry and resume those whose wait is over. A
 * resumed routine may start or stop others, so entries are addressed by index, a running one is
 * merely marked stopped, and Compact erases finished entries once no resume is in progress. The
 * functions at the end connect behaviours and the wait code to the world's scheduler and clock.
 */
#include "engine/core/Routines.h"

#include <algorithm>

#include "engine/core/World.h"
#include "platform/FieldCodecs.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace pd::engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  if (!routine.Valid()) return;
  // The entry takes over the coroutine handle, which Finish later destroys; the watch on the
  // owner's life tells when the owner pointer may no longer be used.
  entries_.push_back(Entry{&owner, owner.Life().Watch(), routine.Release(), false, false});
  Resume(entries_.size() - 1);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (Entry& e : entries_) {
    if (e.owner != &owner || e.stopped) continue;
    e.stopped = true;
    // A coroutine must not be destroyed while it executes, so a running one is left for Resume to
    // finish when control returns.
    if (!e.running) Finish(e);
  }
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.handle) entry.handle.destroy();
  // Clearing the handle makes a second Finish harmless.
  entry.handle = {};
  entry.stopped = true;
}

void RoutineScheduler::Resume(size_t index) {
  Routine::Handle handle = entries_[index].handle;
  entries_[index].running = true;
  ++depth_;
  // The old wait is cleared before resuming, so a wait set during the run is the one Ready reads
  // next.
  handle.promise().wait = RoutineWait{};
  handle.resume();
  --depth_;
  // entries_ may have grown during the resume: index again.
  Entry& entry = entries_[index];
  entry.running = false;
  if (handle.promise().error) {
    try {
      std::rethrow_exception(handle.promise().error);
    } catch (const std::exception& e) {
      // The routine may have outlived its owner, so the type name is read only while the owner is
      // alive.
      const std::string owner = entry.ownerLife.expired() ? "?" : entry.owner->Type().name;
      Log::Error("routine of " + owner + " failed: " + e.what());
    }
    entry.stopped = true;
  }
  if (entry.stopped || handle.done()) Finish(entry);
}

bool RoutineScheduler::Ready(const Entry& entry, const Clockwork& clock, bool endOfFramePhase) const {
  if (entry.stopped || entry.running || !entry.handle || entry.ownerLife.expired()) return false;
  const RoutineWait& w = entry.handle.promise().wait;
  constexpr double kEpsilon = 1e-9;
  if (endOfFramePhase) {
    if (w.kind != RoutineWait::Kind::EndOfFrame) return false;
    // With afterFrame 10, a wait asked during the end-of-frame phase is ready from frame 11, any
    // other already in frame 10.
    return w.askedAtEndOfFrame ? clock.frame > w.afterFrame : clock.frame >= w.afterFrame;
  }
  if (clock.frame <= w.afterFrame && w.kind != RoutineWait::Kind::GameSeconds && w.kind != RoutineWait::Kind::RealSeconds)
    return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::GameSeconds:
      // The tolerance absorbs rounding in summed frame times: at 0.9999999999 a wait until 1.0
      // counts as over.
      return clock.frame > w.afterFrame && clock.gameTime + kEpsilon >= w.until;
    case RoutineWait::Kind::RealSeconds:
      return clock.frame > w.afterFrame && clock.realTime + kEpsilon >= w.until;
    case RoutineWait::Kind::Condition:
      return w.condition && w.condition();
    case RoutineWait::Kind::EndOfFrame:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeFrameWaits(const Clockwork& clock) {
  // Routines started during this pass wait at least until the next frame (their afterFrame).
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i)
    if (Ready(entries_[i], clock, false)) Resume(i);
  Compact();
}

void RoutineScheduler::ResumeEndOfFrameWaits(const Clockwork& clock) {
  // The size is read anew each time, so this pass also reaches routines added while it runs.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (Ready(entries_[i], clock, true)) Resume(i);
  Compact();
}

void RoutineScheduler::Compact() {
  // Resumes further up the stack still hold indexes into entries_, and erasing would shift them.
  if (depth_ > 0) return;
  for (Entry& e : entries_)
    if (!e.stopped && e.ownerLife.expired()) Finish(e);
  std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running; });
}

void RoutineScheduler::Clear() {
  for (Entry& e : entries_) {
    e.stopped = true;
    if (!e.running) Finish(e);
  }
  // During a resume the entries stay, marked stopped, until a later Compact removes them.
  if (depth_ == 0) entries_.clear();
}

size_t RoutineScheduler::Count() const {
  // Stopped entries still waiting to be erased are not counted.
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace pd::engine

namespace pd {

void Behaviour::StartRoutine(Routine routine) {
  // A routine belongs to an object in the world; on an inactive object it does not run.
  if (!Object().ActiveInHierarchy()) return;
  engine::World::Get().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutines() { engine::World::Get().Routines().StopAll(*this); }

namespace detail {
double NowGameTime() { return engine::World::Get().Clock().gameTime; }
double NowRealTime() { return engine::World::Get().Clock().realTime; }
long long NowFrame() { return engine::World::Get().Clock().frame; }
bool InEndOfFramePhase() { return engine::World::Get().Clock().inEndOfFrame; }
}  // namespace detail

}  // namespace pd
