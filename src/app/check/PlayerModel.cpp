#include "app/check/PlayerModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <sstream>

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
constexpr int kDirections = 24;
constexpr double kLengths[] = {0.6, 0.95};
constexpr int kNudged = 3;
constexpr int kDotsDelayFrames = 7;  // the dots show once the touch is held past 0.1 s
// How far a person carries the shown curve on past its last dot, in dot steps.
constexpr int kExtrapolatedSteps = 60;
// A person allows a little for the ball's width when the dots graze an object.
constexpr double kGraze = 0.25;
// An object this close to the shown path may well be touched on the way.
constexpr double kNearby = 1.2;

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

Box Grown(const Box& b, double by) { return {b.minX - by, b.minY - by, b.maxX + by, b.maxY + by}; }

// Where along the segment a→b (0..1) it first enters the box, if it does.
std::optional<double> Enters(Point a, Point b, const Box& box) {
  double lo = 0.0, hi = 1.0;
  const double d[2] = {b.x - a.x, b.y - a.y}, from[2] = {a.x, a.y};
  const double mins[2] = {box.minX, box.minY}, maxs[2] = {box.maxX, box.maxY};
  for (int k = 0; k < 2; ++k) {
    if (std::abs(d[k]) < 1e-12) {
      if (from[k] < mins[k] || from[k] > maxs[k]) return std::nullopt;
      continue;
    }
    double t0 = (mins[k] - from[k]) / d[k], t1 = (maxs[k] - from[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return std::nullopt;
  }
  return lo;
}

double Distance(Point p, const Box& b) {
  const double dx = std::max({b.minX - p.x, 0.0, p.x - b.maxX}), dy = std::max({b.minY - p.y, 0.0, p.y - b.maxY});
  return std::hypot(dx, dy);
}

// What painting an object is worth to a player who knows the kinds' looks.
double Worth(const SeenObject& o) {
  if (o.painted) return 0.1 * o.points;
  switch (o.kind) {
    case Kind::Taker:
      return 0.2 * o.points;
    case Kind::Bouncer:
      return 1.2 * o.points;
    case Kind::Giver:
      return 1.5 * o.points;
    case Kind::Explosion:
      return 1.8 * o.points;
    case Kind::Plain:
      break;
  }
  return o.points;
}

// The path the player reads off the screen: the launch point, the dots, and (without the long
// line's ring) the curve carried on in the dots' own rhythm until it leaves the screen.
std::vector<Point> ReadPath(const ShownAim& aim) {
  std::vector<Point> path{aim.launch};
  path.insert(path.end(), aim.dots.begin(), aim.dots.end());
  if (aim.ringShown) {
    path.push_back(aim.ring);
    return path;
  }
  if (aim.dots.size() < 3) return path;
  const std::size_t n = aim.dots.size();
  const Point a = aim.dots[n - 3], b = aim.dots[n - 2], c = aim.dots[n - 1];
  Point step{c.x - b.x, c.y - b.y};
  const Point turn{step.x - (b.x - a.x), step.y - (b.y - a.y)};
  Point at = c;
  for (int i = 0; i < kExtrapolatedSteps && std::abs(at.x) < 27 && std::abs(at.y) < 16; ++i) {
    step = {step.x + turn.x, step.y + turn.y};
    at = {at.x + step.x, at.y + step.y};
    path.push_back(at);
  }
  return path;
}

// How much the shown aim promises: the goal once open, else the first object on the path by
// its worth, and a little for the unpainted ones it passes close by before that.
double Promise(const ShownAim& aim, const Screen& screen) {
  if (aim.dots.empty()) return -1.0;
  const std::vector<Point> path = ReadPath(aim);
  const double grow = aim.ringShown ? aim.ringRadius : kGraze;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const Point a = path[i - 1], b = path[i];
    double first = 2.0;
    const SeenObject* hit = nullptr;
    bool goal = false, wall = false;
    for (const SeenObject& o : screen.objects) {
      if (const auto t = Enters(a, b, Grown(o.box, grow)); t && *t < first) first = *t, hit = &o, goal = wall = false;
    }
    if (screen.goalOpen) {
      if (const auto t = Enters(a, b, Grown(screen.goal, grow)); t && *t < first)
        first = *t, hit = nullptr, goal = true;
    }
    for (const Box& w : screen.walls) {
      if (const auto t = Enters(a, b, Grown(w, grow)); t && *t < first)
        first = *t, hit = nullptr, goal = false, wall = true;
    }
    if (!hit && !goal && !wall) continue;
    if (goal) return 10000.0;
    double promise = hit ? Worth(*hit) : 0.0;
    for (std::size_t j = 0; j < i; ++j)
      for (const SeenObject& o : screen.objects)
        if (&o != hit && !o.painted && Distance(path[j], o.box) < kNearby) promise += 0.15 * o.points;
    return promise;
  }
  return 0.0;
}

struct RunResult {
  bool won = false;
  int score = 0;
  int ballsUsed = 0;
  double objectsSeen = 0;  // summed over looks
  int looks = 0;
  double dotsSeen = 0;  // summed over aims read
  int aims = 0;
};

class Person {
 public:
  Person(LevelRun& run, Player player, std::uint64_t seed, int frameLimit)
      : run_(run), view_(run), player_(player), rng_(seed), frameLimit_(frameLimit) {}

  RunResult Play() {
    const int supply = run_.BallsToShoot();
    ShotOutcome last;
    while (run_.WaitForGate(frameLimit_) >= 0 && run_.BallsToShoot() > 0) {
      last = player_ == Player::Random ? RandomShot() : AimedShot();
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
    result_.objectsSeen += static_cast<double>(screen.objects.size());
    ++result_.looks;
    // Anywhere along the pad; once the goal is open, towards its side.
    std::uniform_real_distribution<double> x(kPadLeft, kPadRight);
    std::normal_distribution<double> near(0.0, 2.0);
    const double goalSide = std::clamp(screen.goal.Centre().x, kPadLeft, kPadRight);
    const Point touch{screen.goalOpen ? std::clamp(goalSide + near(rng_), kPadLeft, kPadRight) : x(rng_), kPadY};
    run_.Run("pointer down " + Coordinate(touch.x) + " " + Coordinate(touch.y));
    run_.Step(1);
    std::vector<std::pair<double, Aim>> tried;
    bool first = true;
    auto scan = [&](const Aim& aim) {
      const Point to = DragPoint(touch, aim);
      if (!Reachable(to)) return;
      run_.Run("pointer move " + Coordinate(to.x) + " " + Coordinate(to.y));
      run_.Step(first ? kDotsDelayFrames : 1);
      first = false;
      const ShownAim shown = view_.Aim(touch);
      result_.dotsSeen += static_cast<double>(shown.dots.size());
      ++result_.aims;
      tried.emplace_back(Promise(shown, screen), aim);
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
    for (const auto& [promise, aim] : best) {
      for (const double turn : {-0.035, 0.035}) scan({aim.angle + turn, aim.length});
      for (const double stretch : {0.93, 1.07}) scan({aim.angle, std::min(aim.length * stretch, longest)});
    }
    Aim chosen{kPi * 1.5, 0.6 * longest};
    double most = -1e9;
    for (const auto& [promise, aim] : tried)
      if (promise > most) most = promise, chosen = aim;
    // The hand lets go a little off the chosen aim.
    const double sigma = player_ == Player::Careful ? 0.015 : 0.05;
    std::normal_distribution<double> noise(0.0, sigma);
    const Aim released{chosen.angle + noise(rng_), chosen.length * (1.0 + noise(rng_))};
    const Point to = DragPoint(touch, released);
    run_.Run("pointer move " + Coordinate(to.x) + " " + Coordinate(to.y));
    run_.Step(1);
    return run_.Release(frameLimit_);
  }

  LevelRun& run_;
  ScreenView view_;
  Player player_;
  std::mt19937_64 rng_;
  int frameLimit_;
  RunResult result_;
};

}  // namespace person

using namespace person;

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
    std::ostringstream out;
    out << r.won << ' ' << r.score << ' ' << r.ballsUsed << ' ' << r.objectsSeen << ' ' << r.looks << ' ' << r.dotsSeen
        << ' ' << r.aims;
    return out.str();
  });
  double objects = 0, dots = 0;
  int looks = 0, aims = 0;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    RunResult r;
    if (!(in >> r.won >> r.score >> r.ballsUsed >> r.objectsSeen >> r.looks >> r.dotsSeen >> r.aims)) continue;
    ++report.finished;
    report.wins += r.won;
    report.scoreOverNeeded += static_cast<double>(r.score) / needed;
    report.ballsUsed += r.ballsUsed;
    objects += r.objectsSeen, looks += r.looks, dots += r.dotsSeen, aims += r.aims;
  }
  if (report.finished > 0) {
    report.scoreOverNeeded /= report.finished;
    report.ballsUsed /= report.finished;
  }
  report.objectsSeen = looks ? objects / looks : 0.0;
  report.dotsSeen = aims ? dots / aims : 0.0;
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}

}  // namespace pd::check
