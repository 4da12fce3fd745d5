#pragma once
// What `get object` adds about an object's look.
#include <nlohmann/json.hpp>

#include "platform/SceneObject.h"

namespace pd::engine {

/// The keys present on the object among "color" (its sprite's, else its world text's),
/// "text" and "fontSize" (its world text's) and "widthMultiplier" (its trail's).
nlohmann::json DescribeRendering(const SceneObject& object);

}  // namespace pd::engine
