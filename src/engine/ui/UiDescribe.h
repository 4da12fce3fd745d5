#pragma once
// The UI's keys of the automation protocol's `get object`.
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/ui/CanvasPose.h"
#include "platform/SceneObject.h"

namespace pd::engine {

/// The box of a UI element on its canvas (canvas units): its rect as placed and scaled, or
/// nullopt when the object is no active UI element (an Image, Text, Button, Scrollbar or
/// UiRect under an enabled Canvas).
std::optional<CanvasBox> UiBounds(const SceneObject& object);
/// The keys present among text, fontSize (Text), color (Image, else Text), interactable
/// (Button, else Scrollbar), fillAmount (Image), value (Scrollbar) and bounds
/// ([minX, minY, maxX, maxY], canvas units); an empty object for anything else.
nlohmann::json DescribeUi(const SceneObject& object);

}  // namespace pd::engine
