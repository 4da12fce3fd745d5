/*
 * Registers Animator's type, needed before loading scenes that name it.
 */
#include "engine/animation/AnimationTypes.h"

#include "platform/Animator.h"

namespace pd::engine {

void RegisterAnimationTypes() { RegisterType(TypeOf<Animator>()); }

}  // namespace pd::engine
