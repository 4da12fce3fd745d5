#include "engine/audio/VoiceClock.h"

#include <stdexcept>

namespace pd::engine {
namespace {

// Frame times add up in floats: a clip of exactly one second ends after 60 frames of 1/60 s,
// not 61, despite rounding.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

int VoiceClock::Create() {
  voices_.emplace_back();
  return Count() - 1;
}

void VoiceClock::Check(int voice, const char* who) const {
  if (voice < 0 || voice >= Count()) {
    throw std::out_of_range(std::string(who) + ": voice " + std::to_string(voice) + " does not exist (" +
                            std::to_string(Count()) + " created)");
  }
}

void VoiceClock::Start(int voice, double seconds, bool loop) {
  Check(voice, "VoiceClock::Start");
  // Nothing to play, nothing playing: an empty clip ends as it starts.
  voices_[static_cast<std::size_t>(voice)] =
      seconds > 0.0 ? Voice{.playing = true, .loop = loop, .remaining = seconds} : Voice{};
}

void VoiceClock::Stop(int voice) {
  Check(voice, "VoiceClock::Stop");
  voices_[static_cast<std::size_t>(voice)] = {};
}

bool VoiceClock::IsPlaying(int voice) const {
  Check(voice, "VoiceClock::IsPlaying");
  return voices_[static_cast<std::size_t>(voice)].playing;
}

void VoiceClock::Advance(double realSeconds) {
  for (Voice& voice : voices_) {
    if (!voice.playing || voice.loop) continue;
    voice.remaining -= realSeconds;
    if (voice.remaining <= kTimeTolerance) voice = {};
  }
}

}  // namespace pd::engine
