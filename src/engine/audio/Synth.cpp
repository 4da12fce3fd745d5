/*
 * Clips either carry their samples or a function that writes them on demand, and the library
 * gathers both kinds once in its constructor, then only reads the list.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/SoundEffects.h"
#include "engine/audio/Songs.h"

namespace pd::engine {

std::size_t ClipData::Frames() const {
  if (write) return pendingFrames;
  return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
}

std::shared_ptr<const std::vector<int16_t>> ClipData::Pcm() const {
  if (write) return write();
  // The empty owner gives a non-null pointer that keeps nothing alive, so it must not outlive the
  // clip.
  return {std::shared_ptr<const void>{}, &samples};  // not owned: the clip holds them
}

float ClipData::Seconds() const {
  return sampleRate > 0 ? static_cast<float>(static_cast<double>(Frames()) / sampleRate) : 0.0f;
}

ClipLibrary::ClipLibrary() : clips_(synth::BuildSoundEffects()) {
  std::vector<ClipData> songs = synth::OnDemandSongs();
  // Find hands out pointers into this vector, so nothing may be added to it after construction.
  clips_.insert(clips_.end(), std::make_move_iterator(songs.begin()), std::make_move_iterator(songs.end()));
}

const ClipData* ClipLibrary::Find(std::string_view name) const {
  const auto found = std::find_if(clips_.begin(), clips_.end(), [&](const ClipData& clip) { return clip.name == name; });
  return found != clips_.end() ? &*found : nullptr;
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (const ClipData& clip : clips_) names.push_back(clip.name);
  return names;
}

}  // namespace pd::engine
