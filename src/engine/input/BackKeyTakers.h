#pragma once
// The engine's side of pd::BackKey: the input step hands a back press to the topmost open
// panel before anything else sees it.
namespace pd::engine::BackKeyTakers {

/// Closes the topmost panel still open and forgets it; false when none is open.
bool CloseTopmost();
/// Forgets every open panel (a restart).
void Reset();

}  // namespace pd::engine::BackKeyTakers
