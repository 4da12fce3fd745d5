#pragma once
// What the back key closes first: every panel, confirmation or sheet that opens tells the
// back key so, and a back press closes the topmost one still open instead of reaching the
// scene's own back-key behaviour (the quit warning, the pause panel, the way to the menu).
// A panel that has become inactive or was destroyed takes presses no more, so one that
// closes without saying so never swallows the key.
#include <functional>

#include "platform/SceneObject.h"

namespace pd::BackKey {

/// `panel` is open on top of what was open before (opened again: it moves to the top).
/// Until it closes, a back press calls `close` and goes no further.
void Opened(SceneObject& panel, std::function<void()> close);
/// `panel` has closed (nothing when it was not open).
void Closed(const SceneObject& panel);
/// A back press has something open to close.
bool AnyOpen();

}  // namespace pd::BackKey
