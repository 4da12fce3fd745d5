// Animators: triggers and Play choose the state, the advance of each frame takes transitions,
// moves the state's clock and writes its clip's values to the animated objects.
#include "engine/animation/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ControllerLibrary.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace pd {
namespace {

using engine::AnimatorController;
using engine::AnimatorTransition;

constexpr int kMostTransitionsPerAdvance = 8;  // a ring of states that end at once cannot spin forever

// An unknown trigger is worth one line per controller and name, not one per call.
void ReportUnknownTrigger(const AnimatorController& controller, const std::string& trigger) {
  if (controller.reportedTriggers.insert(trigger).second)
    Log::Info("trigger \"" + trigger + "\" is not used by " + controller.source + "; ignored");
}

const AnimatorController* Loaded(const Animator& animator, Animator::Playback& pb) {
  if (!pb.loadTried) {
    pb.loadTried = true;
    pb.controller = engine::LoadController(animator.controller, animator.Object().Name());
    if (pb.controller) {
      pb.targets.clear();
      for (const auto& clip : pb.controller->clips) pb.targets.emplace_back(clip.curves.size());
    }
  }
  return pb.controller.get();
}

void Enter(Animator::Playback& pb, int state) {
  pb.state = state;
  pb.time = 0.0f;
  pb.settled = false;
}

bool Pending(const Animator::Playback& pb, const std::string& trigger) {
  return std::find(pb.triggers.begin(), pb.triggers.end(), trigger) != pb.triggers.end();
}

bool ExitReached(const AnimatorController& c, const Animator::Playback& pb, float exitTime) {
  const auto* clip = c.ClipOf(pb.state);
  const float length = clip ? clip->length : 0.0f;
  return pb.time >= exitTime * length;
}

bool Ready(const AnimatorController& c, const Animator::Playback& pb, const AnimatorTransition& t) {
  if (!t.trigger.empty() && !Pending(pb, t.trigger)) return false;
  return t.exitTime < 0.0f || ExitReached(c, pb, t.exitTime);
}

// Transitions from "any" are looked at first, then those of the current state, in file order.
const AnimatorTransition* NextTransition(const AnimatorController& c, const Animator::Playback& pb) {
  for (const int from : {AnimatorTransition::kAnyState, pb.state})
    for (const AnimatorTransition& t : c.transitions)
      if (t.from == from && Ready(c, pb, t)) return &t;
  return nullptr;
}

void TakeTransitions(const AnimatorController& c, Animator::Playback& pb) {
  for (int hop = 0; hop < kMostTransitionsPerAdvance; ++hop) {
    const AnimatorTransition* t = NextTransition(c, pb);
    if (!t) return;
    if (!t->trigger.empty()) std::erase(pb.triggers, t->trigger);
    Enter(pb, t->to);
  }
}

// A looping clip writes every frame; one that does not writes until its end, then lets go, so
// the game may change what it keyed once it has played.
void WriteClip(const AnimatorController& c, Animator::Playback& pb, SceneObject& owner) {
  const auto* clip = c.ClipOf(pb.state);
  if (!clip || pb.settled) return;
  const auto& state = c.states[static_cast<std::size_t>(pb.state)];
  float t = pb.time;
  if (state.loop && clip->length > 0.0f) {
    t = std::fmod(t, clip->length);
  } else if (t >= clip->length) {
    t = clip->length;
    pb.settled = true;
  }
  auto& targets = pb.targets[static_cast<std::size_t>(clip - c.clips.data())];
  for (std::size_t i = 0; i < clip->curves.size(); ++i)
    engine::ApplyCurve(owner, *clip, clip->curves[i], clip->curves[i].At(t), targets[i]);
}

}  // namespace

Animator::Animator() : playback_(std::make_unique<Playback>()) {}

Animator::~Animator() = default;

void Animator::SetTrigger(const std::string& trigger) {
  const AnimatorController* c = Loaded(*this, *playback_);
  if (!c) return;
  if (!c->UsesTrigger(trigger)) {
    ReportUnknownTrigger(*c, trigger);
    return;
  }
  if (!Pending(*playback_, trigger)) playback_->triggers.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) { std::erase(playback_->triggers, trigger); }

void Animator::Play(const std::string& stateName) {
  const AnimatorController* c = Loaded(*this, *playback_);
  if (!c) return;
  const int state = c->FindState(stateName);
  if (state < 0) {
    Log::Warning("Animator on '" + Object().Name() + "': no state \"" + stateName + "\" in " + c->source);
    return;
  }
  Enter(*playback_, state);
}

std::string Animator::CurrentState() const {
  const AnimatorController* c = Loaded(*this, *playback_);
  if (!c) return "";
  const int state = playback_->state >= 0 ? playback_->state : c->defaultState;
  return c->states[static_cast<std::size_t>(state)].name;
}

float Animator::StateTime() const { return playback_->state >= 0 ? playback_->time : 0.0f; }

void Animator::OnDisable() {
  // Like a fresh start when the object comes back: the default state, no triggers waiting.
  playback_->state = -1;
  playback_->time = 0.0f;
  playback_->triggers.clear();
}

void AnimatorAccess::Advance(Animator& animator, float gameDelta, float realDelta) {
  Animator::Playback& pb = *animator.playback_;
  const AnimatorController* c = Loaded(animator, pb);
  if (!c) return;
  if (pb.state < 0) Enter(pb, c->defaultState);
  TakeTransitions(*c, pb);
  pb.triggers.clear();  // a trigger no transition could take this frame is dropped
  const float delta = animator.updateMode == AnimatorUpdateMode::Real ? realDelta : gameDelta;
  pb.time += std::max(delta * animator.speed * c->states[static_cast<std::size_t>(pb.state)].speed, 0.0f);
  WriteClip(*c, pb, animator.Object());
}

}  // namespace pd
