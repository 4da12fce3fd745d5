#pragma once
// The UI's share of a frame's picture: the render system calls this after the world items.
#include "engine/render/DrawList.h"

namespace pd::engine {

/// Appends the UI items of every live Canvas (by sortingOrder, then tree order) to the list,
/// each canvas's objects in tree order, parent before children, and on one object its
/// images, texts and scroll bars in component order. CanvasGroup alpha multiplies the
/// colours; a button's Image takes its tint (pressed while held over it, disabled while not
/// interactable). Grid layouts are applied first; the keys' focus ring, when shown, goes last.
void CollectUiDrawing(DrawList& list);

}  // namespace pd::engine
