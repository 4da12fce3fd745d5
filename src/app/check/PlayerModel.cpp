#include "app/check/PlayerModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/check/AimPromise.h"
#include "app/check/ForkedTrials.h"
#include "app/check/ScreenView.h"

namespace pd::check {

// Named, not anonymous: the checker is built as one unit with the search's own helpers.
namespace person {

constexpr double kPi = 3.14159265358979323846;
// Where a finger may go: the aim pad, the screen, and the corner that cancels a shot.
constexpr double kPadLeft = -14.0, kPadRight = 14.0, kPadY = 1.4;
constexpr double kScreenHalfWidth = 25.5, kScreenHalfHeight = 14.5;
constexpr double kQuitLeft = 17.5, kQuitRight = 25.5, kQuitLow = -9.5, kQuitHigh = -2.5;
// The scan: launch directions all round at two drag lengths, then nudges of the best three.
constexpr int kDirections = 48;
constexpr double kLengths[] = {0.45, 0.7, 0.95};
constexpr int kNudged = 3;
constexpr int kDotsDelayFrames = 7;  // the dots show once the touch is held past 0.1 s
// Touches tried for a way to the open goal before settling, and how far along the pad each
// further one moves.
constexpr int kGoalAttempts = 5;
constexpr double kGoalTouchStep = 4.0;
struct Aim {
  double angle = 0.0;   // of the drag; the ball flies the other way
  double length = 0.0;  // of the drag
};

Point DragPoint(Point touch, const Aim& aim) {
  return {touch.x + std::cos(aim.angle) * aim.length, touch.y + std::sin(aim.angle) * aim.length};
}

bool Reachable(Point p) {
  const bool overQuit = p.x > kQuitLeft && p.x < kQuitRight && p.y > kQuitLow && p.y < kQuitHigh;
  return !overQuit && std::abs(p.x) < kScreenHalfWidth && std::abs(p.y) < kScreenHalfHeight;
}

struct RunResult {
  bool won = false;
  int score = 0;
  int ballsUsed = 0;
  double objectsSeen = 0;  // summed over looks
  int looks = 0;
  double dotsSeen = 0;  // summed over aims read
  int aims = 0;
  int closedPoints = 0;  // points earned by the shots taken while the goal was closed
  int closedShots = 0;
};

class Person {
 public:
  Person(LevelRun& run, Player player, std::uint64_t seed, int frameLimit)
      : run_(run), view_(run), player_(player), rng_(seed), frameLimit_(frameLimit) {}

  RunResult Play() {
    const int supply = run_.BallsToShoot();
    ShotOutcome last;
    while (run_.WaitForGate(frameLimit_) >= 0 && run_.BallsToShoot() > 0) {
      const int before = run_.Score();
      goalWasOpen_ = false;
      last = player_ == Player::Random ? RandomShot() : AimedShot();
      if (!goalWasOpen_) result_.closedPoints += last.score - before, ++result_.closedShots;
      if (last.won || last.lost || last.stuck) break;
    }
    result_.won = run_.Won();
    result_.score = run_.Score();
    result_.ballsUsed = supply - run_.BallsToShoot();
    return result_;
  }

 private:
  ShotOutcome RandomShot() {
    std::uniform_real_distribution<double> x(kPadLeft, kPadRight), angle(0.0, 2.0 * kPi), length(0.3, 1.0);
    for (;;) {
      const Point touch{x(rng_), kPadY};
      const Aim aim{angle(rng_), length(rng_) * run_.MaximumDrag()};
      const Point to = DragPoint(touch, aim);
      if (!Reachable(to)) continue;
      return run_.Play({0, touch.x, touch.y, to.x, to.y, 15}, frameLimit_);
    }
  }

  ShotOutcome AimedShot() {
    const Screen screen = view_.Look();
    goalWasOpen_ = screen.goalOpen;
    result_.objectsSeen += static_cast<double>(screen.objects.size());
    ++result_.looks;
    // Anywhere along the pad; once the goal is open, first below it, then stepping away from it
    // (for lobs over what stands in between) when no aim from there finds a way to it: the aim
    // is cancelled and tried again.
    std::uniform_real_distribution<double> x(kPadLeft, kPadRight);
    std::normal_distribution<double> near(0.0, 1.0);
    const double goalX = screen.goal.Centre().x;
    const double goalSide = std::clamp(goalX, kPadLeft, kPadRight);
    const double away = goalX > 2.0 ? -1.0 : goalX < -2.0 ? 1.0 : 0.0;
    for (int attempt = 0;; ++attempt) {
      double from = x(rng_);
      if (screen.goalOpen) {
        const double shift = away != 0.0 ? away * kGoalTouchStep * attempt
                                         : (attempt % 2 ? -1.0 : 1.0) * kGoalTouchStep * ((attempt + 1) / 2);
        from = std::clamp(goalSide + shift + near(rng_), kPadLeft, kPadRight);
      }
      const Point touch{from, kPadY};
      const auto [promise, chosen] = ScanFrom(touch, screen);
      if (!screen.goalOpen || promise >= kGoalPromise * 0.3 || attempt + 1 >= kGoalAttempts)
        return LetGo(touch, chosen);
      Cancel();
    }
  }

  // Holds the touch at `touch` and scans aims, reading the dots of each; the finger stays down.
  std::pair<double, Aim> ScanFrom(Point touch, const Screen& screen) {
    run_.Run("pointer down " + Coordinate(touch.x) + " " + Coordinate(touch.y));
    run_.Step(1);
    std::vector<std::pair<double, Aim>> tried;
    bool first = true;
    auto scan = [&](const Aim& aim) {
      const Point to = DragPoint(touch, aim);
      if (!Reachable(to)) return -1e9;
      run_.Run("pointer move " + Coordinate(to.x) + " " + Coordinate(to.y));
      run_.Step(first ? kDotsDelayFrames : 1);
      first = false;
      const ShownAim shown = view_.Aim(touch);
      result_.dotsSeen += static_cast<double>(shown.dots.size());
      ++result_.aims;
      tried.emplace_back(Promise(shown, screen), aim);
      return tried.back().first;
    };
    const double longest = run_.MaximumDrag();
    for (int i = 0; i < kDirections; ++i)
      for (const double length : kLengths) scan({2.0 * kPi * i / kDirections, length * longest});
    // Once the goal is open a person looks for a way to it: aims from the straight line towards
    // it up to steep lobs over what stands in between.
    if (screen.goalOpen) {
      const Point goal = screen.goal.Centre();
      const double towards = std::atan2(goal.y - touch.y, goal.x - touch.x);
      const double lob = goal.x >= touch.x ? 1.0 : -1.0;  // turning upwards
      for (int step = -8; step <= 28; ++step)
        for (const double length : {0.55, 0.75, 0.95}) scan({towards + lob * step * 0.04 + kPi, length * longest});
    }
    std::sort(tried.begin(), tried.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const std::vector<std::pair<double, Aim>> best(tried.begin(),
                                                   tried.begin() + std::min<std::ptrdiff_t>(kNudged, tried.size()));
    // The best few and their neighbours: an aim whose neighbours promise as much forgives the hand.
    std::pair<double, Aim> chosen{-1e9, {kPi * 1.5, 0.6 * longest}};
    for (const auto& [promise, aim] : best) {
      double sum = promise;
      for (const double turn : {-0.035, 0.035}) sum += std::max(0.0, scan({aim.angle + turn, aim.length}));
      for (const double stretch : {0.93, 1.07})
        sum += std::max(0.0, scan({aim.angle, std::min(aim.length * stretch, longest)}));
      if (sum / 5 > chosen.first) chosen = {sum / 5, aim};
    }
    return chosen;
  }

  // Lets go of the held aim a little off `chosen`, as a hand does.
  ShotOutcome LetGo(Point touch, const Aim& chosen) {
    const double sigma = player_ == Player::Careful ? 0.015 : 0.05;
    std::normal_distribution<double> noise(0.0, sigma);
    const Aim released{chosen.angle + noise(rng_), chosen.length * (1.0 + noise(rng_))};
    const Point to = DragPoint(touch, released);
    run_.Run("pointer move " + Coordinate(to.x) + " " + Coordinate(to.y));
    run_.Step(1);
    return run_.Release(frameLimit_);
  }

  // Drags the held aim into the corner that cancels it and lets go there.
  void Cancel() {
    run_.Run("pointer move 21.5 -6");
    run_.Step(1);
    run_.Run("pointer up");
    run_.Step(1);
  }

  LevelRun& run_;
  ScreenView view_;
  Player player_;
  std::mt19937_64 rng_;
  int frameLimit_;
  RunResult result_;
  bool goalWasOpen_ = false;
};

}  // namespace person

using namespace person;

namespace {
// A run's commands as a script for the game binary (`--seed` and `--clock` as the checker's),
// ending on a screenshot of the frame the run ended on.
void WriteTranscript(const LevelRun& run, const PlayerSettings& settings, const std::string& level, int index,
                     const RunResult& r) {
  const std::string name = level + "-run" + std::to_string(index);
  std::ofstream out(std::filesystem::path(settings.transcriptFolder) / (name + ".txt"));
  out << "# " << level << " run " << index << " of the player model: " << (r.won ? "won" : "lost") << " with "
      << r.score << " points, " << r.ballsUsed << " balls; play with --seed " << settings.seed << " --clock "
      << settings.clock << "\n";
  for (const std::string& command : run.Transcript()) out << command << "\n";
  out << "step 60\n";
}
}  // namespace

std::optional<Player> ParsePlayer(const std::string& name) {
  if (name == "careful") return Player::Careful;
  if (name == "casual") return Player::Casual;
  if (name == "random") return Player::Random;
  return std::nullopt;
}

const char* NameOf(Player player) {
  switch (player) {
    case Player::Careful:
      return "careful";
    case Player::Casual:
      return "casual";
    case Player::Random:
      return "random";
  }
  return "?";
}

PlayerReport PlayLevel(const std::string& level, Player player, const PlayerSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  LevelRun run(level, settings.seed, settings.clock, settings.contentFolder, settings.profile);
  PlayerReport report;
  report.level = level;
  report.player = player;
  report.runs = settings.runs;
  report.supply = run.BallsToShoot();
  const int needed = std::max(1, run.Required());
  const std::vector<std::string> lines = RunForked(settings.runs, settings.jobs, [&](int i) {
    Person person(run, player, static_cast<std::uint64_t>(i) + 1, settings.shotFrameLimit);
    const RunResult r = person.Play();
    if (!settings.transcriptFolder.empty()) WriteTranscript(run, settings, level, i + 1, r);
    std::ostringstream out;
    out << r.won << ' ' << r.score << ' ' << r.ballsUsed << ' ' << r.objectsSeen << ' ' << r.looks << ' ' << r.dotsSeen
        << ' ' << r.aims << ' ' << r.closedPoints << ' ' << r.closedShots;
    return out.str();
  });
  double objects = 0, dots = 0;
  int looks = 0, aims = 0, closedPoints = 0, closedShots = 0;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    RunResult r;
    if (!(in >> r.won >> r.score >> r.ballsUsed >> r.objectsSeen >> r.looks >> r.dotsSeen >> r.aims >> r.closedPoints >>
          r.closedShots))
      continue;
    ++report.finished;
    report.wins += r.won;
    report.scoreOverNeeded += static_cast<double>(r.score) / needed;
    report.ballsUsed += r.ballsUsed;
    objects += r.objectsSeen, looks += r.looks, dots += r.dotsSeen, aims += r.aims;
    closedPoints += r.closedPoints, closedShots += r.closedShots;
  }
  if (report.finished > 0) {
    report.scoreOverNeeded /= report.finished;
    report.ballsUsed /= report.finished;
  }
  report.objectsSeen = looks ? objects / looks : 0.0;
  report.dotsSeen = aims ? dots / aims : 0.0;
  report.pointsPerShot = closedShots ? static_cast<double>(closedPoints) / closedShots : 0.0;
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}

}  // namespace pd::check
