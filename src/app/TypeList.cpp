// Every component type the scene files may name: the engine's, then the game's, one line each.
#include "app/Runtime.h"
#include "app/demo/DemoBehaviours.h"
#include "audio/AdjustMusicVolume.h"
#include "audio/AdjustSFXVolume.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/physics2d/PhysicsSystem.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "platform/Fields.h"

namespace pd::app {

namespace {
void RegisterEngineTypes() {
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  engine::RegisterUiTypes();
  engine::RegisterAudioTypes();
}

void RegisterGameTypes() {
  pd::RegisterType(pd::TypeOf<pindrelle::SoundManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::MusicManager>());
  pd::RegisterType(pd::TypeOf<pindrelle::AdjustMusicVolume>());
  pd::RegisterType(pd::TypeOf<pindrelle::AdjustSFXVolume>());
}
}  // namespace

void RegisterAllTypes() {
  RegisterEngineTypes();
  RegisterDemoTypes();
  RegisterGameTypes();
}

}  // namespace pd::app
