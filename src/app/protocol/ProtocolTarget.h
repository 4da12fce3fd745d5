#pragma once
// What the automation protocol drives: the running game's world and scenes, its frame and
// its restart. The headless runtime is one; unit tests bring a bare world.
namespace pd::engine {
class World;
class SceneManager;
}  // namespace pd::engine

namespace pd::app {

class ProtocolTarget {
 public:
  virtual ~ProtocolTarget() = default;
  /// The world of the run.
  virtual engine::World& World() = 0;
  /// The scene manager of the run.
  virtual engine::SceneManager& Scenes() = 0;
  /// Runs one headless frame: 1/60 s of real time.
  virtual void Frame() = 0;
  /// As if the application quit and started again (stored data kept, build index 0 loaded).
  virtual void Restart() = 0;
};

}  // namespace pd::app
