/*
 * Hands AudioSource's type description to the registry.
 */
#include "engine/audio/components/AudioTypes.h"

#include "platform/Audio.h"

namespace pd::engine {

void RegisterAudioTypes() { RegisterType(TypeOf<AudioSource>()); }

}  // namespace pd::engine
