// Clip handles by name over the run's clip library.
#include "engine/audio/components/RunClipLibrary.h"
#include "platform/Audio.h"
#include "platform/FieldCodecs.h"

namespace pd {

namespace {
std::string JoinedNames(const engine::ClipLibrary& library) {
  std::string joined;
  for (const std::string& name : library.Names()) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

class AudioClipCodec final : public ValueCodec {
 public:
  Json Write(const void* value, const FieldContext&) const override {
    const AudioClip& clip = *static_cast<const AudioClip*>(value);
    // An unset clip becomes null, which Read turns back into an unset clip.
    return clip ? Json(clip.Name()) : Json(nullptr);
  }
  void Read(void* value, const Json& j, const FieldContext&) const override {
    AudioClip& clip = *static_cast<AudioClip*>(value);
    if (j.is_null()) {
      clip = AudioClip{};
      return;
    }
    if (!j.is_string()) throw FieldError("expected a clip name, got " + j.dump());
    // Named throws on an unknown name before the assignment happens, so the field then keeps its
    // old clip.
    clip = AudioClip::Named(j.get<std::string>());
  }
  void Copy(void* to, const void* from, const FieldContext&) const override {
    *static_cast<AudioClip*>(to) = *static_cast<const AudioClip*>(from);
  }
};
}  // namespace

const ValueCodec& FieldCodecOf(std::type_identity<AudioClip>) {
  // One codec serves every call: it has no state, and the returned reference must outlive the
  // function.
  static const AudioClipCodec codec;
  return codec;
}

AudioClip AudioClip::Named(std::string_view name) {
  const engine::ClipLibrary& library = engine::RunClipLibrary();
  const engine::ClipData* data = library.Find(name);
  if (!data) throw FieldError("no audio clip named '" + std::string(name) + "'; the clips are " + JoinedNames(library));
  // The handle is made from the library's own name, which lasts as long as the process, and not
  // from the caller's view, which in Read points into a temporary string.
  return AudioClip(data->name);
}

float AudioClip::Length() const {
  if (!*this) return 0.0f;
  const engine::ClipData* data = engine::RunClipLibrary().Find(name_);
  // An unset clip and a name the library does not hold both count as 0 seconds long.
  return data ? data->Seconds() : 0.0f;
}

}  // namespace pd
