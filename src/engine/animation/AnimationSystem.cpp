/*
 * Gathers the live animators under the world's roots and advances each one through AnimatorAccess.
 * The list is copied before anything moves.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/AnimatorPlayback.h"
#include "engine/render/components/LiveObjects.h"

namespace pd::engine {

AnimationSystem::~AnimationSystem() {
  // The world may be gone before this system, so it is asked for only while it exists.
  if (World::Exists()) World::Get().RemoveSystem(this);
}

void AnimationSystem::Advance(float gameDelta, float realDelta) {
  if (!World::Exists()) return;
  // Copied first: an animation that switches objects on or off changes the list it came from.
  const std::vector<Animator*>& live = animators_.Refresh([](SceneObject& root, std::vector<Animator*>& out) {
    ForEachActiveObject(root, [&out](SceneObject& object) {
      for (const auto& c : object.Components())
        if (auto* animator = ComponentCast<Animator>(c.get()); animator && IsLiveOnWalkedObject(*animator))
          out.push_back(animator);
    });
  });
  active_.assign(live.begin(), live.end());
  // An animator advanced earlier in this loop can switch off a later one's object, so each is
  // tested again at its turn.
  for (const Ref<Animator>& animator : active_)
    if (animator && animator->IsActiveAndEnabled()) AnimatorAccess::Advance(*animator, gameDelta, realDelta);
}

}  // namespace pd::engine
