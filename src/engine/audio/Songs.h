#pragma once
// The game's background music.
#include <vector>

#include "engine/audio/SongWriter.h"
#include "engine/audio/Synth.h"

namespace pd::engine::synth {

/// The plans of Song0, Song1 and Song2: calm songs of 60–75 s in different keys and tempos.
std::vector<SongPlan> SongPlans();
/// The songs of SongPlans(), written: loopable stereo clips.
std::vector<ClipData> BuildSongs();
/// The same songs as clips written on demand: each knows its length at once, and writes
/// exactly BuildSongs()'s samples when they are first asked for.
std::vector<ClipData> OnDemandSongs();

}  // namespace pd::engine::synth
