/*
 * Simulates voices without sound. A voice number indexes both clock_, which times the plays, and
 * volumes_, so CreateVoice must grow the two together; Play starts the clock, sets the volume and
 * adds a record that DrainPlays later hands over.
 */
#include "backends/headless/audio/RecordingAudioDevice.h"

#include <algorithm>
#include <utility>

namespace pd::headless {

int RecordingAudioDevice::CreateVoice() {
  volumes_.push_back(1.0f);
  return clock_.Create();
}

void RecordingAudioDevice::Play(int voice, const engine::ClipData& clip, float volume, bool loop) {
  clock_.Start(voice, clip.Seconds(), loop);
  // Set before the record is made, so a requested 1.5 is logged as 1.
  SetVolume(voice, volume);
  // The oldest half goes at once when full, so the record costs constant time per play.
  if (plays_.size() >= kKeptPlays) plays_.erase(plays_.begin(), plays_.begin() + kKeptPlays / 2);
  plays_.push_back({.voice = voice, .clip = clip.name, .volume = Volume(voice), .loop = loop});
}

void RecordingAudioDevice::Stop(int voice) { clock_.Stop(voice); }

void RecordingAudioDevice::SetVolume(int voice, float volume) {
  // Checked first, because the vector's operator[] does no bounds check.
  clock_.Check(voice, "RecordingAudioDevice::SetVolume");
  volumes_[static_cast<std::size_t>(voice)] = std::clamp(volume, 0.0f, 1.0f);
}

bool RecordingAudioDevice::IsPlaying(int voice) const { return clock_.IsPlaying(voice); }

void RecordingAudioDevice::Update(float realDeltaSeconds) { clock_.Advance(realDeltaSeconds); }

float RecordingAudioDevice::Volume(int voice) const {
  clock_.Check(voice, "RecordingAudioDevice::Volume");
  return volumes_[static_cast<std::size_t>(voice)];
}

std::vector<PlayRecord> RecordingAudioDevice::DrainPlays() { return std::exchange(plays_, {}); }

}  // namespace pd::headless
