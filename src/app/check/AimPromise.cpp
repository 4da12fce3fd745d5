#include "app/check/AimPromise.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pd::check {

// Named, not anonymous: the checker is built as one unit with the search's own helpers.
namespace promise {

// A person allows a little for the ball's width when the dots graze an object.
constexpr double kGraze = 0.25;
// An object this close to the shown path may well be touched on the way.
constexpr double kNearby = 1.2;

Box Grown(const Box& b, double by) { return {b.minX - by, b.minY - by, b.maxX + by, b.maxY + by}; }

// Where along the segment a→b (0..1) it first enters the box, and across which axis (0: through
// a left or right side, 1: the top or bottom); nothing when it does not, or starts inside.
struct Entry {
  double t = 0.0;
  int axis = 0;
};
std::optional<Entry> Enters(Point a, Point b, const Box& box) {
  Entry entry;
  double hi = 1.0;
  const double d[2] = {b.x - a.x, b.y - a.y}, from[2] = {a.x, a.y};
  const double mins[2] = {box.minX, box.minY}, maxs[2] = {box.maxX, box.maxY};
  for (int k = 0; k < 2; ++k) {
    if (std::abs(d[k]) < 1e-12) {
      if (from[k] < mins[k] || from[k] > maxs[k]) return std::nullopt;
      continue;
    }
    double t0 = (mins[k] - from[k]) / d[k], t1 = (maxs[k] - from[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > entry.t) entry = {t0, k};
    hi = std::min(hi, t1);
    if (entry.t > hi) return std::nullopt;
  }
  if (entry.t <= 0.0) return std::nullopt;  // already inside: leaving a touch, not making one
  return entry;
}

double Distance(Point p, const Box& b) {
  const double dx = std::max({b.minX - p.x, 0.0, p.x - b.maxX}), dy = std::max({b.minY - p.y, 0.0, p.y - b.maxY});
  return std::hypot(dx, dy);
}

// What painting an object is worth to a player who knows the kinds' looks.
double Worth(const SeenObject& o, bool painted) {
  if (painted) return 0.1 * o.points;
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

// A person's reading of the flight: the dots as drawn, then their rhythm (a step, turning
// steadily under gravity) carried on past the last dot, bounced off what it meets as off the
// side of a box and slowed at each touch, for as many touches as a ball has bounces.
constexpr int kTouchesForeseen = 4;
constexpr double kForesight[kTouchesForeseen] = {1.0, 0.6, 0.35, 0.2};  // trust in each further touch
constexpr double kRebound = 0.55;                                       // of the speed across the surface
constexpr double kGlide = 0.9;                                          // of the speed along it
constexpr int kStepsForeseen = 90;
// Unpainted objects this close to one the flight paints are likely painted too: the ball
// bounces about in a cluster.
constexpr double kCluster = 1.6;
constexpr double kClusterShare = 0.25;
// What the kind a streak leaves behind (a giver, an explosion) is worth to a later shot.
constexpr double kKindLeft = 0.3;

struct Touch {
  double t = 2.0;
  int axis = 0;
  int object = -1;  // index into the screen's objects
  bool goal = false;
};

Touch FirstTouch(Point a, Point b, const Screen& screen, double grow) {
  Touch touch;
  auto consider = [&](const Box& box, int object, bool goal) {
    if (const auto e = Enters(a, b, Grown(box, grow)); e && e->t < touch.t) touch = {e->t, e->axis, object, goal};
  };
  for (std::size_t i = 0; i < screen.objects.size(); ++i) consider(screen.objects[i].box, static_cast<int>(i), false);
  if (screen.goalOpen) consider(screen.goal, -1, true);
  for (const Box& wall : screen.walls) consider(wall, -1, false);
  return touch;
}

// What the flight read so far promises: the objects it paints by their worth, the streak
// their hits in a row build (each pays half its points for every hit before it, as the popups
// show) and the kinds that streak leaves, the unpainted neighbours of what it paints, and a
// little for those the path passes close by.
class Reading {
 public:
  explicit Reading(const Screen& screen) : screen_(screen), painted_(screen.objects.size()), counted_(painted_.size()) {
    for (std::size_t i = 0; i < painted_.size(); ++i) painted_[i] = screen.objects[i].painted;
  }

  void Hit(std::size_t i, double trust) {
    const SeenObject& o = screen_.objects[i];
    if (painted_[i]) {
      promise_ += Worth(o, true) * trust;
      streak_ = 0;  // a touch in its own colour is a miss
      return;
    }
    promise_ += (Worth(o, false) + streak_ * (o.points / 2) + (streak_ >= 2 ? kKindLeft * o.points : 0.0)) * trust;
    ++streak_;
    painted_[i] = counted_[i] = true;
    for (std::size_t j = 0; j < painted_.size(); ++j) {
      if (painted_[j] || counted_[j] ||
          Distance(o.box.Centre(), Grown(screen_.objects[j].box, 0.0)) >= kCluster + Half(o.box))
        continue;
      counted_[j] = true;
      promise_ += kClusterShare * screen_.objects[j].points * trust;
    }
  }
  void Wall() { streak_ = 0; }
  // The path passes `p` without touching anything.
  void Pass(Point p, double trust, int except = -1) {
    for (std::size_t i = 0; i < painted_.size(); ++i) {
      if (painted_[i] || counted_[i] || static_cast<int>(i) == except || Distance(p, screen_.objects[i].box) >= kNearby)
        continue;
      counted_[i] = true;
      promise_ += 0.15 * screen_.objects[i].points * trust;
    }
  }
  double Promise() const { return promise_; }

 private:
  static double Half(const Box& b) { return std::max(b.maxX - b.minX, b.maxY - b.minY) / 2; }

  const Screen& screen_;
  std::vector<bool> painted_, counted_;
  double promise_ = 0.0;
  int streak_ = 0;
};

}  // namespace promise

using namespace promise;

// How much the shown aim promises: the goal once open, else what the flight read from the
// dots (and the long line's ring, when shown) would paint.
double Promise(const ShownAim& aim, const Screen& screen) {
  if (aim.dots.size() < 3) return -1.0;
  const std::vector<Point>& dots = aim.dots;
  const std::size_t last = dots.size() - 1;
  // The rhythm of the last dots, to carry the curve on past them.
  const Point turn{(dots[last].x - dots[last - 1].x) - (dots[last - 1].x - dots[last - 2].x),
                   (dots[last].y - dots[last - 1].y) - (dots[last - 1].y - dots[last - 2].y)};
  Point step{dots[last].x - dots[last - 1].x, dots[last].y - dots[last - 1].y};
  const double grow = aim.ringShown ? aim.ringRadius : kGraze;
  Reading reading(screen);
  int touches = 0;
  std::size_t dot = 0;  // the next drawn dot to follow, while no touch has turned the flight
  Point at = aim.launch;
  if (aim.ringShown) {
    // The long line shows the first touch itself: what the ring rests against, and the flight's
    // step there (the dots' rhythm carried to the point nearest the ring).
    const Point ring = aim.ring;
    const Point s0{dots[1].x - dots[0].x, dots[1].y - dots[0].y};
    const Point t0{(dots[2].x - dots[1].x) - s0.x, (dots[2].y - dots[1].y) - s0.y};
    Point p = dots[0], s = s0, nearestStep = s0;
    double nearest = std::hypot(p.x - ring.x, p.y - ring.y);
    for (int n = 0; n < kStepsForeseen; ++n) {
      p = {p.x + s.x, p.y + s.y};
      const double distance = std::hypot(p.x - ring.x, p.y - ring.y);
      if (distance < nearest) nearest = distance, nearestStep = s;
      s = {s.x + t0.x, s.y + t0.y};
    }
    if (screen.goalOpen && Distance(ring, screen.goal) < aim.ringRadius + 0.35) return kGoalPromise;
    int object = -1;
    double closest = aim.ringRadius + 0.35;
    for (std::size_t i = 0; i < screen.objects.size(); ++i) {
      const double distance = Distance(ring, screen.objects[i].box);
      if (distance < closest) closest = distance, object = static_cast<int>(i);
    }
    for (const Point lineDot : aim.lineDots) reading.Pass(lineDot, 1.0, object);
    int axis = 1;
    if (object >= 0) {
      reading.Hit(static_cast<std::size_t>(object), 1.0);
      const Box& box = screen.objects[static_cast<std::size_t>(object)].box;
      axis = ring.x > box.minX && ring.x < box.maxX ? 1 : 0;
    } else {
      reading.Wall();
      axis = std::abs(ring.x) > 24.0 ? 0 : 1;  // a side wall, or the floor and ceiling
    }
    touches = 1;
    step = axis == 0 ? Point{-nearestStep.x * kRebound, nearestStep.y * kGlide}
                     : Point{nearestStep.x * kGlide, -nearestStep.y * kRebound};
    at = ring;
    dot = dots.size();
  }
  for (int n = 0; n < kStepsForeseen && touches < kTouchesForeseen; ++n) {
    const bool drawn = touches == 0 && dot < dots.size();
    const Point next = drawn ? dots[dot] : Point{at.x + step.x, at.y + step.y};
    const Touch touch = FirstTouch(at, next, screen, grow);
    if (touch.t > 1.0) {
      reading.Pass(next, touches == 0 ? 1.0 : 0.5 * kForesight[touches]);
      if (drawn) {
        ++dot;
      } else {
        step = {step.x + turn.x, step.y + turn.y};
      }
      at = next;
      if (std::abs(at.x) > 30 || std::abs(at.y) > 20) break;
      continue;
    }
    const double trust = kForesight[touches++];
    if (touch.goal) return reading.Promise() + kGoalPromise * trust;
    if (touch.object >= 0)
      reading.Hit(static_cast<std::size_t>(touch.object), trust);
    else
      reading.Wall();
    Point came{next.x - at.x, next.y - at.y};
    at = {at.x + came.x * touch.t, at.y + came.y * touch.t};
    if (drawn) dot = dots.size();
    step = touch.axis == 0 ? Point{-came.x * kRebound, came.y * kGlide} : Point{came.x * kGlide, -came.y * kRebound};
  }
  return reading.Promise();
}

}  // namespace pd::check
