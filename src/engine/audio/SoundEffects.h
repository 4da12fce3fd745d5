#pragma once
// The short sound effects of the game, each a mono clip built from a few synthesised notes.
#include <vector>

#include "engine/audio/Synth.h"

namespace pd::engine::synth {

/// Hit0..Hit3, Combo, Miss, Tube, LastBall, EnoughPoints, Victory, Defeat, ButtonClick, Pick,
/// Coin and Reward, in that order.
std::vector<ClipData> BuildSoundEffects();

}  // namespace pd::engine::synth
