/*
 * Computes a text line's height in world units; a flipped Y scale gives the same height.
 */
#include "platform/WorldText.h"

#include <cmath>

#include "platform/SceneObject.h"

namespace pd {

float WorldText::LineHeight() const {
  return fontSize * characterSize * std::abs(GetTransform().LossyScale().y);
}

}  // namespace pd
