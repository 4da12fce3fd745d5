#pragma once
// Registers the animation components by name, so scene files can use them.

namespace pd::engine {

/// Registers Animator.
void RegisterAnimationTypes();

}  // namespace pd::engine
