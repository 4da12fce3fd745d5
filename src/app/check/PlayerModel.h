#pragma once
// A model of a person playing a level: it looks only at the screen (ScreenView), scans aims
// by holding the touch and reading the dots, picks the aim whose shown path promises most,
// and lets go with a hand's imprecision. Many seeded runs give a level's win rate.
#include <optional>
#include <string>

#include "app/check/LevelRun.h"

namespace pd::check {

enum class Player {
  Careful,  // release off by σ 1.5 % of the drag, in direction and in length
  Casual,   // σ 5 %
  Random,   // no look at the screen: a random touch and drag
};

std::optional<Player> ParsePlayer(const std::string& name);
const char* NameOf(Player player);

struct PlayerSettings {
  std::string contentFolder;
  std::uint64_t seed = 1;
  std::string clock = "2026-06-01T12:00:00";
  int runs = 30;                 // seeded runs a level
  int jobs = 2;                  // runs at once
  ProfileSetup profile;          // upgrades bought, long aim line
  int shotFrameLimit = 1500;     // a ball that has not stopped by then counts as stuck
  std::string transcriptFolder;  // when set, each run's commands go to LEVEL-runN.txt there
};

struct PlayerReport {
  std::string level;
  Player player = Player::Careful;
  int runs = 0;
  int wins = 0;
  int finished = 0;            // runs that reported back (a crashed run does not)
  double scoreOverNeeded = 0;  // mean final score over the points needed
  double ballsUsed = 0;        // mean balls shot
  int supply = 0;
  double objectsSeen = 0;    // mean canvas objects seen a look
  double dotsSeen = 0;       // mean dots read an aim
  double pointsPerShot = 0;  // mean points a shot earned while the goal was closed
  double seconds = 0;
};

/// Plays `settings.runs` runs of `level` as `player`; throws when the level cannot load.
PlayerReport PlayLevel(const std::string& level, Player player, const PlayerSettings& settings);

}  // namespace pd::check
