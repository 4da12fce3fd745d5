/*
 * Checks whether a level can be won by playing it. CheckLevel loads one LevelRun, lets forked
 * children play random runs from its fresh state, then searches for a winning plan shot by shot.
 * In each round of the search, children try many aims from the current state, the best aim is
 * played in this process, and the next round forks from the result. The order matters: the search
 * moves the shared run on, while the random runs leave it as it was.
 */
#include "app/check/LevelCheck.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "app/check/ForkedTrials.h"
#include "app/check/LevelRun.h"

namespace pd::check {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The aim pad (centre (0, 1.4), 34 × 3.4) less a margin, and the quit-aiming zone to avoid.
constexpr double kPadLeft = -16.0, kPadRight = 16.0, kPadLow = 0.2, kPadHigh = 2.6;
constexpr double kQuitLeft = 17.5, kQuitRight = 25.5, kQuitLow = -9.5, kQuitHigh = -2.5;

bool OverQuitZone(double x, double y) { return x > kQuitLeft && x < kQuitRight && y > kQuitLow && y < kQuitHigh; }

// Clamps the touch point to the pad but not the release point, so callers test that against the
// quit zone themselves.
Shot AimFrom(double x, double y, double angle, double length) {
  Shot shot;
  shot.touchX = std::clamp(x, kPadLeft, kPadRight);
  shot.touchY = std::clamp(y, kPadLow, kPadHigh);
  shot.toX = shot.touchX + std::cos(angle) * length;
  shot.toY = shot.touchY + std::sin(angle) * length;
  return shot;
}

// Draws a drag of 30 to 100 percent of the maximum and starts again whenever it would end in the
// quit zone.
Shot RandomAim(std::mt19937_64& rng, double maximumDrag) {
  std::uniform_real_distribution<double> x(kPadLeft, kPadRight), y(kPadLow, kPadHigh), angle(0.0, 2.0 * kPi),
      length(0.3 * maximumDrag, maximumDrag);
  for (;;) {
    Shot shot = AimFrom(x(rng), y(rng), angle(rng), length(rng));
    if (!OverQuitZone(shot.toX, shot.toY)) return shot;
  }
}

// A throw from a random spot of the pad whose flight, free of obstacles, passes through
// target: for a launch angle, the speed that puts the parabola through it (if the drag allows).
Shot AimAt(std::mt19937_64& rng, double maximumDrag, double targetX, double targetY) {
  constexpr double kGravity = 9.81, kSpeedPerDrag = 15.6 / 10.0;  // the game's launch factor over the ball's mass
  std::uniform_real_distribution<double> x(kPadLeft, kPadRight), y(kPadLow, kPadHigh), angle(0.05, kPi - 0.05),
      jitter(-0.8, 0.8);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const double fromX = x(rng), fromY = y(rng), theta = angle(rng);
    const double dx = targetX + jitter(rng) - fromX, dy = targetY + jitter(rng) - fromY;
    // The height by which the straight launch line passes over the target, which gravity must take
    // away; at zero or less no speed fits. For dx 10, dy 0 and 45 degrees, rise is 10, the speed
    // is sqrt(98.1), about 9.9, and the drag about 6.35.
    const double c = std::cos(theta), rise = dx * std::tan(theta) - dy;
    if (std::abs(c) < 1e-3 || rise <= 0.0) continue;
    const double speed = std::sqrt(kGravity * dx * dx / (2.0 * c * c * rise));
    const double length = speed / kSpeedPerDrag;
    if (length > maximumDrag || length < 0.2 * maximumDrag) continue;
    // The drag points opposite to the throw, hence the half turn.
    Shot shot = AimFrom(fromX, fromY, theta + kPi, length);
    if (!OverQuitZone(shot.toX, shot.toY)) return shot;
  }
  // Reached when 200 draws gave no usable throw, so the caller still gets a shot.
  return RandomAim(rng, maximumDrag);
}

// Varies touch point, direction and length a little. If the result would end in the quit zone, the
// original shot comes back unchanged.
Shot Nudge(const Shot& from, std::mt19937_64& rng, double maximumDrag) {
  std::normal_distribution<double> place(0.0, 0.6), turn(0.0, 0.06), stretch(0.0, 0.06 * maximumDrag);
  const double dx = from.toX - from.touchX, dy = from.toY - from.touchY;
  const double length = std::clamp(std::hypot(dx, dy) + stretch(rng), 0.3 * maximumDrag, maximumDrag);
  Shot shot = AimFrom(from.touchX + place(rng), from.touchY + place(rng) * 0.3, std::atan2(dy, dx) + turn(rng), length);
  return OverQuitZone(shot.toX, shot.toY) ? from : shot;
}

// A trial's outcome as one line between the processes.
struct Trial {
  bool fired = false;
  ShotOutcome outcome;
  int gateWait = 0;  // frames until the gate opened again after the shot
};

// The field order must match Decode. A fired shot with score 250, no win, loss or jam, 180 frames
// and a gate wait of 12 becomes "1 250 0 0 0 180 12".
std::string Encode(const Trial& t) {
  std::ostringstream out;
  out << t.fired << ' ' << t.outcome.score << ' ' << t.outcome.won << ' ' << t.outcome.lost << ' ' << t.outcome.stuck
      << ' ' << t.outcome.frames << ' ' << t.gateWait;
  return out.str();
}

Trial Decode(const std::string& text) {
  Trial t;
  std::istringstream in(text);
  in >> t.fired >> t.outcome.score >> t.outcome.won >> t.outcome.lost >> t.outcome.stuck >> t.outcome.frames >>
      t.gateWait;
  // An empty or cut-off line, as from a child that died, becomes an unfired trial, which Better
  // ranks lowest.
  if (!in) t = {};
  return t;
}

// A shot counts as fired when the ball supply has dropped. The gate is awaited just when the level
// goes on, and a negative wait marks the trial as stuck.
Trial PlayOne(LevelRun& run, const Shot& shot, const CheckSettings& settings) {
  const int before = run.BallsToShoot();
  Trial t;
  t.outcome = run.Play(shot, settings.shotFrameLimit);
  t.fired = run.BallsToShoot() < before;
  if (t.fired && !t.outcome.won && !t.outcome.lost && !t.outcome.stuck) {
    t.gateWait = run.WaitForGate(settings.shotFrameLimit);
    if (t.gateWait < 0) t.outcome.stuck = true;
  }
  return t;
}

// Which trial is the better next shot: a win first (higher score), then any shot that keeps
// the level going with the most points.
bool Better(const Trial& a, const Trial& b) {
  // Rank outweighs score: a shot that keeps the level going with 100 points beats a losing one
  // with 900. Equal trials compare false both ways, as std::sort requires.
  auto rank = [](const Trial& t) {
    if (!t.fired || t.outcome.stuck) return 0;
    if (t.outcome.won) return 3;
    return t.outcome.lost ? 1 : 2;
  };
  if (rank(a) != rank(b)) return rank(a) > rank(b);
  return a.outcome.score > b.outcome.score;
}

// A greedy search: each round settles one shot and does not go back on it. The seed mixes in
// std::hash of the level name, so another standard library may give other aims.
void SearchPlan(LevelRun& run, const std::string& level, const CheckSettings& settings, CheckReport& report) {
  std::mt19937_64 rng(std::hash<std::string>{}(level) ^ settings.seed);
  int wait = run.WaitForGate(settings.shotFrameLimit);
  int score = 0;
  while (wait >= 0 && run.BallsToShoot() > 0) {
    std::vector<Shot> shots;
    // Once the endpoint is open, most tries throw at it.
    const bool open = score >= report.required;
    // With 40 candidates an open endpoint gives 80 tries: every fourth is random, so 20 random and
    // 60 aimed.
    const int tries = open ? settings.candidates * 2 : settings.candidates;
    for (int i = 0; i < tries; ++i)
      shots.push_back(open && i % 4 != 0 ? AimAt(rng, run.MaximumDrag(), run.EndpointX(), run.EndpointY())
                                         : RandomAim(rng, run.MaximumDrag()));
    // Each child plays on its own copy of the run, so all aims start from the same state and this
    // process stays put.
    auto tryAll = [&](const std::vector<Shot>& list) {
      std::vector<Trial> trials;
      for (const std::string& line : RunForked(static_cast<int>(list.size()), settings.jobs, [&](int i) {
             return Encode(PlayOne(run, list[static_cast<std::size_t>(i)], settings));
           }))
        trials.push_back(Decode(line));
      return trials;
    };
    std::vector<Trial> trials = tryAll(shots);
    // Nudge the best few aims: a good shot's neighbours are often better still.
    std::vector<std::size_t> order(trials.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return Better(trials[a], trials[b]); });
    // A win needs no refining. Otherwise the nudges cycle through the four best aims, so 10
    // refinements give 3, 3, 2 and 2; this needs at least four tries.
    if (!trials[order[0]].outcome.won) {
      std::vector<Shot> nudged;
      for (int i = 0; i < settings.refinements; ++i)
        nudged.push_back(Nudge(shots[order[static_cast<std::size_t>(i % 4)]], rng, run.MaximumDrag()));
      const std::vector<Trial> more = tryAll(nudged);
      // Both lists grow in the same order, so an index still pairs a shot with its trial.
      shots.insert(shots.end(), nudged.begin(), nudged.end());
      trials.insert(trials.end(), more.begin(), more.end());
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < trials.size(); ++i)
      if (Better(trials[i], trials[best])) best = i;
    if (!trials[best].fired) break;
    // Play the chosen shot here too: the game is deterministic, so it ends as the trial did.
    Shot chosen = shots[best];
    // Stores the frames waited before this shot, so the plan holds its timing as well as its aim.
    chosen.wait = wait;
    const Trial played = PlayOne(run, chosen, settings);
    report.plan.shots.push_back(chosen);
    // Scores are running totals, so the gain is the difference: from 300 to 450 is 150.
    report.biggestPlanGain = std::max(report.biggestPlanGain, played.outcome.score - score);
    score = played.outcome.score;
    report.score = std::max(report.score, score);
    if (played.outcome.won) {
      report.won = true;
      report.plan.settle = played.outcome.frames;
      report.plan.score = score;
      return;
    }
    if (played.outcome.lost || played.outcome.stuck) return;
    // The next shot's wait spans this shot and the gate: 180 frames plus 12 gives 192.
    wait = played.outcome.frames + played.gateWait;
  }
}

void PlayRandomRuns(LevelRun& run, const CheckSettings& settings, CheckReport& report) {
  const std::vector<std::string> lines = RunForked(settings.randomRuns, settings.jobs, [&](int i) {
    // Seeded from the run number alone, so settings.seed does not alter the sequence of draws.
    std::mt19937_64 rng(static_cast<std::uint64_t>(i) + 1);
    int score = 0, biggest = 0;
    bool won = false;
    while (!won && run.WaitForGate(settings.shotFrameLimit) >= 0 && run.BallsToShoot() > 0) {
      const ShotOutcome o = run.Play(RandomAim(rng, run.MaximumDrag()), settings.shotFrameLimit);
      biggest = std::max(biggest, o.score - score);
      score = o.score;
      won = o.won;
      if (o.lost || o.stuck) break;
    }
    return std::to_string(won) + " " + std::to_string(biggest);
  });
  report.randomRuns = settings.randomRuns;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    int won = 0, biggest = 0;
    // A child that died leaves an empty line, which adds no win but is still counted in
    // randomRuns.
    if (in >> won >> biggest) {
      report.randomWins += won;
      report.biggestRandomGain = std::max(report.biggestRandomGain, biggest);
    }
  }
}

}  // namespace

CheckReport CheckLevel(const std::string& level, const CheckSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  LevelRun run(level, settings.seed, settings.clock, settings.contentFolder);
  CheckReport report;
  report.level = level;
  report.required = run.Required();
  // Read before any shot, because the search uses up the supply.
  report.supply = run.BallsToShoot();
  report.plan.level = level;
  report.plan.seed = settings.seed;
  report.plan.clock = settings.clock;
  // The random runs start from the freshly loaded level; forked before the search moves on.
  PlayRandomRuns(run, settings, report);
  SearchPlan(run, level, settings, report);
  report.ballsUsed = static_cast<int>(report.plan.shots.size());
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}

}  // namespace pd::check
