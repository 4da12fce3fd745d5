#pragma once
// The world every scene test runs in: the engine's world and scene manager, the systems a test
// asks for, the test content, one reset of all run-wide state before and after each test, and
// the helpers to run frames and to reach objects and their components by path.
//
// A fixture derives from it, names its systems in its constructor
// (`TestWorld({.physics = true, .events = true})`), registers its behaviour types in
// RegisterTypes(), and loads its scene in SetUp() after TestWorld::SetUp().
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/audio/RecordingAudioDevice.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace test_support {

/// One frame of the game, seconds (the world runs in double, so long runs add up exactly).
inline constexpr double kFrameSeconds = 1.0 / 60.0;
/// The same, for the float arithmetic of the tests.
inline constexpr float kFrame = 1.0f / 60.0f;

/// Registers behaviour types in order (in one process, the first type registered under a name
/// is the one scene files get).
template <class... Types>
void Register() {
  (pd::RegisterType(pd::TypeOf<Types>()), ...);
}

/// What a test world runs besides the world itself.
struct WorldSetup {
  bool input = false;      ///< pointer and UI presses (the input system is there either way)
  bool physics = false;    ///< bodies, colliders and contacts
  bool animation = false;  ///< animators, trails, particles
  bool audio = false;      ///< sound over a recording device; StartAudio() turns it on later
  bool events = false;     ///< the event log records
};

class TestWorld : public ::testing::Test {
 protected:
  explicit TestWorld(WorldSetup setup = {}) : setup_(setup) {}

  /// Content, types, the reset of run-wide state, the systems, the event log; in that order.
  void SetUp() override;
  /// Unloads everything while the systems and the test's own members still live, then resets.
  void TearDown() override;

  /// The content folder and build list; by default tests/data/content and its build list.
  virtual void InstallContent();
  /// The behaviour types of the test register here (before the statics are reset).
  virtual void RegisterTypes() {}

  /// Appends scenes of the content folder to the build list in use.
  static void AddScenes(const std::vector<std::string>& names);
  /// Loads a scene of the build list now, by name.
  void LoadScene(const std::string& name);
  /// Adds the audio system over the recording device, when it is not running yet (its clips
  /// take a moment to synthesise the first time, so only the tests that listen pay for them).
  void StartAudio();

  /// The engine's component types a level scene uses, in this order: physics, render, UI,
  /// animation, and audio when `withAudio`.
  static void RegisterEngineTypes(bool withAudio);

  /// Runs n frames of 1/60 s.
  void Frames(int n);
  /// Runs frames until `done` holds, at most `maxFrames`; the frames it took (-1: never).
  template <class Done>
  int FramesUntil(Done done, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
      Frames(1);
      if (done()) return i;
    }
    return -1;
  }

  // ---- the pointer, at world points through the main camera --------------------------------
  static pd::Vec2 Px(pd::Vec2 worldPoint);
  /// Touches at a world point; the touch-down frame runs.
  void Touch(pd::Vec2 at);
  /// Moves the held pointer to a world point and holds it there for `frames` frames.
  void DragTo(pd::Vec2 to, int frames);
  /// Lets go; the release frame runs.
  void Release();

  /// The live object at a path ("Canvas/Won/Total", "Panel/Slot[1]"); throws when none is.
  pd::SceneObject& Find(const std::string& path) const;
  /// The component of type T on the object; throws (failing the test) when there is none.
  template <class T>
  static T& PartOf(const pd::SceneObject& object) {
    T* part = object.GetComponent<T>();
    if (!part) throw std::runtime_error("no " + std::string(T::kTypeName) + " on " + object.Name());
    return *part;
  }
  /// The component of type T on the object at path; throws when there is none.
  template <class T>
  T& Part(const std::string& path) const {
    T* part = Find(path).GetComponent<T>();
    if (!part) throw std::runtime_error("no " + std::string(T::kTypeName) + " on " + path);
    return *part;
  }

 private:
  WorldSetup setup_;
  std::unique_ptr<pd::headless::RecordingAudioDevice> ownDevice_ =
      std::make_unique<pd::headless::RecordingAudioDevice>();

 protected:
  // Made before the world and gone after it, so the objects of its last unload find them.
  pd::headless::RecordingAudioDevice& device = *ownDevice_;  ///< what the audio system played
  std::unique_ptr<pd::engine::AudioSystem> audio;            ///< set while audio runs
  pd::engine::InputSystem input;
  pd::engine::AnimationSystem animation;
  pd::engine::World world;
  pd::engine::SceneManager scenes{world};
  std::unique_ptr<pd::engine::PhysicsSystem> physics;  ///< set when the setup asks for physics
};

}  // namespace test_support
