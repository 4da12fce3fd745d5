/*
 * Prepares a world for each test, drives it frame by frame with pointer events queued beforehand,
 * and clears it afterwards. Systems join the world before a scene is loaded, and lookups by scene
 * name or object path throw when nothing matches.
 */
#include "support/TestWorld.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/components/AudioTypes.h"
#include "engine/core/ObjectPaths.h"
#include "engine/events/EventLog.h"
#include "engine/scene/BuildList.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/ContentFiles.h"
#include "engine/ui/UiTypes.h"
#include "platform/Camera.h"
#include "platform/Scenes.h"
#include "support/RunState.h"

namespace test_support {

// Types come before the reset, which covers only registered statics, and the event log is switched
// on last because the reset turns it off.
void TestWorld::SetUp() {
  InstallContent();
  RegisterTypes();
  ResetRunState();
  if (setup_.input) world.AddSystem(&input);
  if (setup_.physics) {
    physics = std::make_unique<pd::engine::PhysicsSystem>();
    world.AddSystem(physics.get());
  }
  if (setup_.animation) world.AddSystem(&animation);
  if (setup_.audio) StartAudio();
  pd::engine::EventLog::SetEnabled(setup_.events);
}

void TestWorld::TearDown() {
  // Cleared before the reset, so objects being unloaded still find the run-wide state they used.
  world.Clear();
  ResetRunState();
}

void TestWorld::InstallContent() {
  pd::engine::SetContentFolder(PINDRELLE_TEST_DATA_DIR "/content");
  pd::engine::InstallBuildList(pd::engine::BuildList::Load());
}

// Works on a copy and installs it again. New names go at the end, so the indices of earlier scenes
// stay the same.
void TestWorld::AddScenes(const std::vector<std::string>& names) {
  pd::engine::BuildList list = pd::engine::CurrentBuildList();
  list.scenes.insert(list.scenes.end(), names.begin(), names.end());
  pd::engine::InstallBuildList(list);
}

void TestWorld::LoadScene(const std::string& name) {
  const int index = pd::engine::CurrentBuildList().IndexOf(name);
  if (index < 0) throw std::runtime_error("no scene " + name + " in the test build list");
  scenes.LoadNow(index);
}

void TestWorld::StartAudio() {
  // A second call must stop here, as the device has already been moved into the first audio
  // system. The fixture's device reference stays valid, because only the owning pointer moves.
  if (audio) return;
  audio = std::make_unique<pd::engine::AudioSystem>(std::move(ownDevice_));
  world.AddSystem(audio.get());
}

void TestWorld::RegisterEngineTypes(bool withAudio) {
  pd::engine::RegisterPhysicsTypes();
  pd::engine::RegisterRenderTypes();
  pd::engine::RegisterUiTypes();
  pd::engine::RegisterAnimationTypes();
  if (withAudio) pd::engine::RegisterAudioTypes();
}

void TestWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) world.Frame(kFrameSeconds);
}

// Needs a loaded scene with a main camera, which is used unchecked.
pd::Vec2 TestWorld::Px(pd::Vec2 worldPoint) { return pd::MainCamera()->WorldToScreen(worldPoint); }

void TestWorld::Touch(pd::Vec2 at) {
  input.PushPointerDown(Px(at));
  Frames(1);
}

// The move is queued once and the frames then run with no further event; with 0 frames it waits
// for the next frame.
void TestWorld::DragTo(pd::Vec2 to, int frames) {
  input.PushPointerMove(Px(to));
  Frames(frames);
}

void TestWorld::Release() {
  input.PushPointerUp();
  Frames(1);
}

pd::SceneObject& TestWorld::Find(const std::string& path) const {
  pd::SceneObject* object = pd::engine::FindByPath(world.LiveRoots(), path);
  if (!object) throw std::runtime_error("no object " + path + " in scene " + pd::Scenes::ActiveName());
  return *object;
}

}  // namespace test_support
