// pindrelle-check: proves levels winnable. For each level it searches, ball by ball, a plan of
// shots that wins with the level's own supply and a fresh profile, plays random aims from 50
// seeds, writes the plan to content/plans/LevelN.json and prints one table row.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/check/LevelCheck.h"

namespace {

using pd::check::CheckReport;
using pd::check::CheckSettings;

const char* kUsage =
    "usage: pindrelle-check [--content DIR] [--plans DIR] [--jobs N] [--candidates N]\n"
    "                       [--random-runs N] [--no-write] [LevelN ...]\n"
    "  With no level named, every level of the content's build list is checked.\n";

// Every "Level" + n of the build list, in build order.
std::vector<std::string> LevelsOfBuild(const std::string& content) {
  const std::string file = content + "/build.json";
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read the build list " + file);
  std::vector<std::string> levels;
  const nlohmann::json build = nlohmann::json::parse(in);
  for (const auto& name : build.at("scenes")) {
    const std::string scene = name.get<std::string>();
    // Takes "Level" at the very start followed by digits alone: "Level12" passes, while "Level"
    // and "Level3b" do not.
    if (scene.rfind("Level", 0) == 0 && scene.size() > 5 && scene.find_first_not_of("0123456789", 5) == std::string::npos)
      levels.push_back(scene);
  }
  return levels;
}

// Parses a count option. The end pointer must reach the terminator, so "12x" is refused, and so
// are empty text, zero and negative numbers.
int Number(const std::string& text, const char* option) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value <= 0) throw std::runtime_error(std::string(option) + " takes a positive whole number, not '" + text + "'");
  return static_cast<int>(value);
}

// Prints one level's row and marks it for retuning unless the level was won, random aims win at
// most a quarter of their runs, and no random shot gained more than the required score. Of 50
// runs, 12 wins are 24 % and pass, while 13 are 26 % and get the mark.
void PrintRow(const CheckReport& r) {
  // With no random runs the rate is 0, which avoids a division by zero.
  const double rate = r.randomRuns ? 100.0 * r.randomWins / r.randomRuns : 0.0;
  std::printf("| %-7s | %-3s | %5d | %5d | %2d/%-2d | %6.1f | %5.0f %% | %5d | %5d |%s\n", r.level.c_str(),
              r.won ? "yes" : "NO", r.score, r.required, r.ballsUsed, r.supply, r.seconds, rate, r.biggestPlanGain,
              r.biggestRandomGain, (r.won && rate <= 25.0 && r.biggestRandomGain <= r.required) ? "" : "  <- retune");
  // Shows each row as soon as its level is done, even when the output goes to a pipe or file.
  std::fflush(stdout);
}

}  // namespace

// Exits with 2 when the arguments or the build list cannot be used, 1 when at least one level was
// not won or raised an error, and 0 otherwise.
int main(int argc, char** argv) {
  CheckSettings settings;
  settings.contentFolder = PINDRELLE_CONTENT_DIR;
  std::string plans;
  bool write = true;
  std::vector<std::string> levels;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      // Captures i by reference, so taking an option's value also moves the loop past it and the
      // value is not read as a level name.
      auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
        return argv[++i];
      };
      if (a == "--help" || a == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      } else if (a == "--content") {
        settings.contentFolder = value();
      } else if (a == "--plans") {
        plans = value();
      } else if (a == "--jobs") {
        settings.jobs = Number(value(), "--jobs");
      } else if (a == "--candidates") {
        settings.candidates = Number(value(), "--candidates");
      } else if (a == "--random-runs") {
        settings.randomRuns = Number(value(), "--random-runs");
      } else if (a == "--no-write") {
        write = false;
      } else if (a.rfind("--", 0) == 0) {
        // Must stay below the known options, since it catches whatever else starts with two
        // dashes. The remaining arguments are level names.
        throw std::runtime_error("unknown option '" + a + "'");
      } else {
        levels.push_back(a);
      }
    }
    // Decided after the loop, so the default plan folder follows --content wherever that stands on
    // the line.
    if (plans.empty()) plans = settings.contentFolder + "/plans";
    if (levels.empty()) levels = LevelsOfBuild(settings.contentFolder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pindrelle-check: %s\n%s", e.what(), kUsage);
    return 2;
  }
  std::printf("| level   | won | score | needs | balls | secs   | random  | best1 | rnd1  |\n");
  std::printf("|---------|-----|-------|-------|-------|--------|---------|-------|-------|\n");
  int failures = 0;
  for (const std::string& level : levels) {
    // The try sits inside the loop, so an error in one level is counted and the next level still
    // runs.
    try {
      const CheckReport report = pd::check::CheckLevel(level, settings);
      PrintRow(report);
      if (!report.won) ++failures;
      // A level that was not won leaves an earlier plan file as it is. A failed write lands in the
      // handler below and counts the level as failed, once, because the line above counted only
      // levels without a win.
      if (report.won && write) pd::check::WritePlan(report.plan, plans + "/" + level + ".json");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pindrelle-check: %s: %s\n", level.c_str(), e.what());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
