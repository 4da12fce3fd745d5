// pindrelle-check: proves levels winnable. For each level it searches, ball by ball, a plan of
// shots that wins with the level's own supply and a fresh profile, plays random aims from 50
// seeds, writes the plan to content/plans/LevelN.json and prints one table row.
// With --player it instead plays each level as a model of a person (see PlayerModel.h) and
// prints the win rate over seeded runs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/check/LevelCheck.h"
#include "app/check/PlayerModel.h"

namespace {

using pd::check::CheckReport;
using pd::check::CheckSettings;

// Goes to stdout for --help, and to stderr below the message when an option is wrong.
const char* kUsage =
    "usage: pindrelle-check [--content DIR] [--plans DIR] [--jobs N] [--candidates N]\n"
    "                       [--random-runs N] [--no-write] [LevelN ...]\n"
    "       pindrelle-check --player careful|casual|random [--runs N] [--upgrades N]\n"
    "                       [--long-aim-line] [--jobs N] [--content DIR] [--transcripts DIR]\n"
    "                       [LevelN ...]\n"
    "  With no level named, every level of the content's build list is checked.\n"
    "  --player plays each level N times (30) as a person would, from the screen alone, on a\n"
    "  fresh profile that bought each ball upgrade --upgrades times (0), and prints the win rate.\n";

// Every "Level" + n of the build list, in build order.
std::vector<std::string> LevelsOfBuild(const std::string& content) {
  const std::string file = content + "/build.json";
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read the build list " + file);
  std::vector<std::string> levels;
  const nlohmann::json build = nlohmann::json::parse(in);
  for (const auto& name : build.at("scenes")) {
    const std::string scene = name.get<std::string>();
    // rfind from position 0 tests the prefix alone. Level12 passes; a bare Level fails the length
    // test, and LevelSelect fails because a character after the fifth is no digit.
    if (scene.rfind("Level", 0) == 0 && scene.size() > 5 &&
        scene.find_first_not_of("0123456789", 5) == std::string::npos)
      levels.push_back(scene);
  }
  return levels;
}

// The whole text must be the number: in "12x" the parse stops at the x, and in an empty text it
// never moves, so both throw. Zero throws too, which is why --upgrades handles "0" before calling
// this.
int Number(const std::string& text, const char* option) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value <= 0)
    throw std::runtime_error(std::string(option) + " takes a positive whole number, not '" + text + "'");
  return static_cast<int>(value);
}

// The retune mark appears when the level was not won, when random play wins more than 25 % or when
// the biggest random gain exceeds the points required. With 50 random runs, 12 wins make 24 % and
// pass, while 13 make 26 % and are marked. The mark is advice only: main counts a failure for a
// level not won, not for the mark.
void PrintRow(const CheckReport& r) {
  const double rate = r.randomRuns ? 100.0 * r.randomWins / r.randomRuns : 0.0;
  std::printf("| %-7s | %-3s | %5d | %5d | %2d/%-2d | %6.1f | %5.0f %% | %5d | %5d |%s\n", r.level.c_str(),
              r.won ? "yes" : "NO", r.score, r.required, r.ballsUsed, r.supply, r.seconds, rate, r.biggestPlanGain,
              r.biggestRandomGain, (r.won && rate <= 25.0 && r.biggestRandomGain <= r.required) ? "" : "  <- retune");
  // Flushed so that each row shows as soon as its level is done, even when the output goes to a
  // pipe.
  std::fflush(stdout);
}

void PrintPlayerRow(const pd::check::PlayerReport& r) {
  // The rate is taken over the runs that finished, not those asked for: 14 wins in 28 finished
  // runs of 30 give 50 %. Zero finished runs give 0 instead of a division by zero.
  const double rate = r.finished ? 100.0 * r.wins / r.finished : 0.0;
  std::printf("| %-7s | %-7s | %3d/%-3d | %5.0f %% | %6.2f | %4.1f/%-2d | %5.1f | %5.1f | %6.1f | %6.1f |\n",
              r.level.c_str(), pd::check::NameOf(r.player), r.finished, r.runs, rate, r.scoreOverNeeded, r.ballsUsed,
              r.supply, r.objectsSeen, r.dotsSeen, r.seconds, r.pointsPerShot);
  std::fflush(stdout);
}

// Returns the process's exit status. A level that throws is reported on stderr and counted, and
// the remaining levels still run.
int PlayLevels(const std::vector<std::string>& levels, pd::check::Player player,
               const pd::check::PlayerSettings& settings) {
  std::printf(
      "| level   | player  | runs    | won     | score/needed | balls   | seen  | dots  | secs   | pts/shot |\n");
  std::printf("|---------|---------|---------|---------|--------|---------|-------|-------|--------|--------|\n");
  int failures = 0;
  for (const std::string& level : levels) {
    try {
      const pd::check::PlayerReport report = pd::check::PlayLevel(level, player, settings);
      PrintPlayerRow(report);
      // A run that did not report back crashed; an aimed player that saw no object or no dot is blind.
      const bool blind = player != pd::check::Player::Random && (report.objectsSeen <= 0.0 || report.dotsSeen <= 0.0);
      // Counts a level once even when both conditions hold. The win rate plays no part, so a level
      // the player never wins still passes here.
      if (report.finished < report.runs || blind) ++failures;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pindrelle-check: %s: %s\n", level.c_str(), e.what());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

// Exits with 0 when every level passed, 1 when at least one failed and 2 when the options or the
// build list could not be read. Options are read completely before a level starts, so a bad one
// costs no play time.
int main(int argc, char** argv) {
  CheckSettings settings;
  settings.contentFolder = PINDRELLE_CONTENT_DIR;
  std::string plans;
  bool write = true;
  std::vector<std::string> levels;
  // Stays empty without --player, and that alone selects the plan search below over the player
  // model.
  std::optional<pd::check::Player> player;
  pd::check::PlayerSettings playerSettings;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      // Captures i by reference, so taking a value also moves the loop past it. The next word is
      // taken whatever it looks like, even one starting with two dashes.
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
      } else if (a == "--player") {
        const std::string name = value();
        player = pd::check::ParsePlayer(name);
        if (!player) throw std::runtime_error("--player takes careful, casual or random, not '" + name + "'");
      } else if (a == "--runs") {
        playerSettings.runs = Number(value(), "--runs");
      } else if (a == "--upgrades") {
        const std::string n = value();
        // Number refuses zero, but here zero is a valid choice, meaning no upgrades bought.
        playerSettings.profile.upgrades = n == "0" ? 0 : Number(n, "--upgrades");
        if (playerSettings.profile.upgrades > 11)
          throw std::runtime_error("--upgrades is at most 11, the shop's last stage");
      } else if (a == "--long-aim-line") {
        playerSettings.profile.longAimLine = true;
      } else if (a == "--transcripts") {
        playerSettings.transcriptFolder = value();
      } else if (a == "--no-write") {
        write = false;
      } else if (a.rfind("--", 0) == 0) {
        // Must come after all known options, since it catches every remaining word that starts
        // with two dashes. What is left after it is a level name.
        throw std::runtime_error("unknown option '" + a + "'");
      } else {
        levels.push_back(a);
      }
    }
    // Worked out after the loop so that --content counts wherever it stands on the line. The build
    // list below needs the final folder for the same reason.
    if (plans.empty()) plans = settings.contentFolder + "/plans";
    if (levels.empty()) levels = LevelsOfBuild(settings.contentFolder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pindrelle-check: %s\n%s", e.what(), kUsage);
    return 2;
  }
  if (player) {
    // --content and --jobs are parsed into the search's settings, whichever mode is chosen, and
    // copied over here. The copy is unconditional, so the default for jobs in PlayerSettings never
    // applies in this program.
    playerSettings.contentFolder = settings.contentFolder;
    playerSettings.jobs = settings.jobs;
    return PlayLevels(levels, *player, playerSettings);
  }
  std::printf("| level   | won | score | needs | balls | secs   | random  | best1 | rnd1  |\n");
  std::printf("|---------|-----|-------|-------|-------|--------|---------|-------|-------|\n");
  int failures = 0;
  for (const std::string& level : levels) {
    try {
      const CheckReport report = pd::check::CheckLevel(level, settings);
      PrintRow(report);
      if (!report.won) ++failures;
      // Only a winning plan is written, so a failed search leaves an existing plan file alone. If
      // writing throws, the level counts as failed although its row is already printed.
      if (report.won && write) pd::check::WritePlan(report.plan, plans + "/" + level + ".json");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pindrelle-check: %s: %s\n", level.c_str(), e.what());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
