#pragma once
// Runs every GridLayout of the live scenes: each places its active children on its grid.
namespace pd::engine {

/// Positions the active children of every active, enabled GridLayout in the live scenes.
void ApplyGridLayouts();

}  // namespace pd::engine
