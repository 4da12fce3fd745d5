#pragma once
// One level played in the headless game, in this process, through the automation protocol's
// own commands: the same words a replay of a plan sends to the game binary.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/check/Plan.h"

namespace pd::app {
class Runtime;
class ProtocolSession;
struct ProtocolHooks;
}  // namespace pd::app

namespace pd::check {

/// How a shot ended.
struct ShotOutcome {
  int score = 0;  // the level score once the ball stopped (or the level ended)
  bool won = false;
  bool lost = false;
  bool stuck = false;  // the gate did not reopen within the frame limit
  int frames = 0;      // frames stepped after the release
};

/// What the fresh profile has before the level loads.
struct ProfileSetup {
  int upgrades = 0;          // each ball upgrade bought this many times in the upgrades shop
  bool longAimLine = false;  // the settings' "Long aim line" switched on
};

class LevelRun {
 public:
  /// Starts the game (fresh profile in memory, the seed and clock of the plan), sets the profile
  /// up and loads level.
  LevelRun(const std::string& level, std::uint64_t seed, const std::string& clock, const std::string& contentFolder,
           const ProfileSetup& profile = {});
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  /// Steps until the aiming gate is open; returns the frames stepped, or -1 past the limit.
  int WaitForGate(int limit);
  /// Touch, drag and release as `shot` says (its wait is not stepped here), then steps until
  /// the ball stops, the level is won or lost, or `limit` frames pass.
  ShotOutcome Play(const Shot& shot, int limit);
  /// Lifts the finger of an aim already held, then steps as Play does.
  ShotOutcome Release(int limit);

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

  /// Sends one protocol command; throws when the game refuses it.
  nlohmann::json Run(const std::string& command);
  /// The value a reading command answers, or null when the game refuses it (a missing object).
  nlohmann::json Read(const std::string& command);
  /// Every command that acted on the game since it started (readings left out): played again
  /// by the game binary with the same seed and clock, it plays the same game.
  const std::vector<std::string>& Transcript() const { return transcript_; }

 private:
  nlohmann::json Value(const std::string& command) { return Run(command).at("value"); }
  std::optional<std::string> Handle(const std::string& command);
  void BuyUpgrades(int times);

  std::filesystem::path dataFolder_;
  std::unique_ptr<app::Runtime> runtime_;
  std::unique_ptr<app::ProtocolHooks> hooks_;
  struct Target;
  std::unique_ptr<Target> target_;
  std::unique_ptr<app::ProtocolSession> session_;
  int required_ = 0;
  double maximumDrag_ = 10.0;
  double endpointX_ = 0.0, endpointY_ = 0.0;
  std::vector<std::string> transcript_;
};

}  // namespace pd::check
