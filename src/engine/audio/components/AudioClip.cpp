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
  return AudioClip(data->name);
}

float AudioClip::Length() const {
  if (!*this) return 0.0f;
  const engine::ClipData* data = engine::RunClipLibrary().Find(name_);
  return data ? data->Seconds() : 0.0f;
}

}  // namespace pd
