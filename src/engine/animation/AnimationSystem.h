#pragma once
// Advances every active, enabled Animator once a frame, in tree order. Add it to the world
// before the RenderSystem, so trails sample the positions the animations just wrote.
#include <vector>

#include "engine/core/TreeList.h"
#include "engine/core/World.h"
#include "platform/Animator.h"
#include "platform/Ref.h"

namespace pd::engine {

class AnimationSystem final : public EngineSystem {
 public:
  AnimationSystem() = default;
  /// Leaves the world's systems, if it is still among them.
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  /// Each animator runs on the game or the real delta (seconds), as its updateMode says.
  void Advance(float gameDelta, float realDelta) override;

 private:
  TreeList<Animator*> animators_;      // the live animators in tree order, kept between frames
  std::vector<Ref<Animator>> active_;  // this frame's animators, kept to reuse the storage
};

}  // namespace pd::engine
