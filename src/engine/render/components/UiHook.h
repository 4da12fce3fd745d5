#pragma once
// The seam between the world's drawing and the UI's: each frame's list gets the UI's items
// from pd::engine::CollectUiDrawing, unless a test or tool sets another collector.
#include <functional>

#include "engine/render/DrawList.h"

namespace pd::engine {

/// Sets the function that appends the UI's items to each frame's list; empty: back to the
/// UI's own CollectUiDrawing.
void SetUiCollector(std::function<void(DrawList&)> collector);
/// Appends the UI's items to `list` through the collector.
void CollectUi(DrawList& list);

}  // namespace pd::engine
