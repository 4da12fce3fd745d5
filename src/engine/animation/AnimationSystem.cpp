#include "engine/animation/AnimationSystem.h"

#include "engine/animation/AnimatorPlayback.h"
#include "engine/render/components/LiveObjects.h"

namespace pd::engine {

AnimationSystem::~AnimationSystem() {
  if (World::Exists()) World::Get().RemoveSystem(this);
}

void AnimationSystem::Advance(float gameDelta, float realDelta) {
  if (!World::Exists()) return;
  // Collected first: an animation that switches objects on or off changes the tree it walks.
  active_.clear();
  ForEachActiveObject(World::Get(), [&](SceneObject& object) {
    for (const auto& c : object.Components())
      if (auto* animator = ComponentCast<Animator>(c.get()); animator && IsLiveOnWalkedObject(*animator))
        active_.emplace_back(animator);
  });
  for (const Ref<Animator>& animator : active_)
    if (animator && animator->IsActiveAndEnabled()) AnimatorAccess::Advance(*animator, gameDelta, realDelta);
}

}  // namespace pd::engine
