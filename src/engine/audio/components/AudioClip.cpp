// Clip handles by name over the run's clip library.
#include "engine/audio/components/RunClipLibrary.h"
#include "platform/Audio.h"

namespace pd {

namespace {
std::string JoinedNames(const engine::ClipLibrary& library) {
  std::string joined;
  for (const std::string& name : library.Names()) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}
}  // namespace

AudioClip AudioClip::Named(std::string_view name) {
  const engine::ClipLibrary& library = engine::RunClipLibrary();
  const engine::ClipData* data = library.Find(name);
  if (!data) throw FieldError("no audio clip named '" + std::string(name) + "'; the clips are " + JoinedNames(library));
  return AudioClip(data->name, data);
}

float AudioClip::Length() const { return data_ ? data_->Seconds() : 0.0f; }

}  // namespace pd
