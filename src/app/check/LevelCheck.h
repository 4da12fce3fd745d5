#pragma once
// The checker's work on one level: a deterministic search, ball by ball, for a plan that wins
// with the level's own supply, and random-aim runs that show whether aim matters.
#include <string>

#include "app/check/Plan.h"

namespace pd::check {

struct CheckSettings {
  std::string contentFolder;
  std::uint64_t seed = 1;
  std::string clock = "2026-06-01T12:00:00";
  int jobs = 2;               // trials run at once
  int candidates = 40;        // random aims tried for each ball
  int refinements = 16;       // nudges of the best aims for each ball
  int randomRuns = 50;        // seeded runs of random aims
  int shotFrameLimit = 1500;  // a ball that has not stopped by then counts as stuck
};

struct CheckReport {
  std::string level;
  bool won = false;
  int score = 0;  // the plan's score at the win, or the best score reached
  int required = 0;
  int ballsUsed = 0;
  int supply = 0;
  double seconds = 0.0;  // wall-clock time of the search
  int randomWins = 0;
  int randomRuns = 0;
  int biggestRandomGain = 0;  // the most points one random shot added
  int biggestPlanGain = 0;    // the most points one shot of the plan added
  Plan plan;
};

/// Searches a plan for `level` and plays the random runs; throws when the level cannot load.
CheckReport CheckLevel(const std::string& level, const CheckSettings& settings);

}  // namespace pd::check
