#pragma once
// One level played in the headless game, in this process, through the automation protocol's
// own commands: the same words a replay of a plan sends to the game binary.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/check/Plan.h"

namespace pd::app {
class Runtime;
class ProtocolSession;
struct ProtocolHooks;
}  // namespace pd::app

namespace pd::check {

/// How a shot ended.
struct ShotOutcome {
  int score = 0;        // the level score once the ball stopped (or the level ended)
  bool won = false;
  bool lost = false;
  bool stuck = false;   // the gate did not reopen within the frame limit
  int frames = 0;       // frames stepped after the release
};

class LevelRun {
 public:
  /// Starts the game (fresh profile in memory, the seed and clock of the plan) and loads level.
  LevelRun(const std::string& level, std::uint64_t seed, const std::string& clock, const std::string& contentFolder);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  /// Steps until the aiming gate is open; returns the frames stepped, or -1 past the limit.
  int WaitForGate(int limit);
  /// Touch, drag and release as `shot` says (its wait is not stepped here), then steps until
  /// the ball stops, the level is won or lost, or `limit` frames pass.
  ShotOutcome Play(const Shot& shot, int limit);

  int Score();
  int Required() const { return required_; }
  int BallsToShoot();
  double MaximumDrag() const { return maximumDrag_; }
  double EndpointX() const { return endpointX_; }
  double EndpointY() const { return endpointY_; }
  bool Won();
  bool Lost();
  bool GateOpen();
  void Step(int frames);

 private:
  nlohmann::json Run(const std::string& command);
  nlohmann::json Value(const std::string& command) { return Run(command).at("value"); }

  std::filesystem::path dataFolder_;
  std::unique_ptr<app::Runtime> runtime_;
  std::unique_ptr<app::ProtocolHooks> hooks_;
  struct Target;
  std::unique_ptr<Target> target_;
  std::unique_ptr<app::ProtocolSession> session_;
  int required_ = 0;
  double maximumDrag_ = 10.0;
  double endpointX_ = 0.0, endpointY_ = 0.0;
};

}  // namespace pd::check
