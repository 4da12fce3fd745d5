/*
 * Builds a sound object with three audio sources and a manager, sets the listed clip fields
 * through member pointers, and returns a reference to the manager, which the object owns.
 */
#include "support/GameSound.h"

#include "platform/World.h"

namespace test_support {

pindrelle::SoundManager& MakeSoundManager(std::initializer_list<SoundClip> clips, bool keepAcrossScenes) {
  pd::SceneObject& sound = pd::CreateObject("Sound");
  for (int channel = 0; channel < 3; ++channel) sound.AddComponent<pd::AudioSource>();
  auto& manager = sound.AddComponent<pindrelle::SoundManager>();
  for (const auto& [field, clip] : clips) manager.*field = pd::AudioClip::Named(clip);
  if (keepAcrossScenes) pd::KeepAcrossScenes(sound);
  return manager;
}

}  // namespace test_support
