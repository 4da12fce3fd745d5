#pragma once
// A plan for one level: the shots that win it, each with the frames waited before its touch,
// so a replay through the automation protocol does exactly what the search did.
#include <filesystem>
#include <string>
#include <vector>

namespace pd::check {

struct Shot {
  int wait = 0;         // frames stepped after the previous shot (or the load) before the touch
  double touchX = 0.0;  // where the finger goes down, world units (inside the aim pad)
  double touchY = 0.0;
  double toX = 0.0;  // where the finger is dragged to; the ball flies the other way
  double toY = 0.0;
  int hold = 15;  // frames from touch-down to release
};

struct Plan {
  std::string level;  // scene name, "Level" + n
  std::uint64_t seed = 1;
  std::string clock;  // the device clock the run starts with
  std::vector<Shot> shots;
  int settle = 0;  // frames after the last release until the level is won
  int score = 0;   // the level score at the win, ball bonus included
};

/// Writes the plan as JSON; throws with the file and reason on failure.
void WritePlan(const Plan& plan, const std::filesystem::path& file);
/// Reads a plan written by WritePlan; throws naming the file and what is wrong.
Plan ReadPlan(const std::filesystem::path& file);

/// A coordinate as the plan and the protocol command both spell it (three decimals).
std::string Coordinate(double value);

}  // namespace pd::check
