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

// A person's reading of the flight: the dots' rhythm (a step, turning steadily under gravity)
// carried on past the last dot, bounced off what it meets as off the side of a box and slowed
// at each touch, for a few touches.
constexpr int kTouchesForeseen = 3;
constexpr double kForesight[kTouchesForeseen] = {1.0, 0.6, 0.35};  // trust in each further touch
constexpr double kRebound = 0.55;                                  // of the speed across the surface
constexpr double kGlide = 0.9;                                     // of the speed along it
constexpr int kStepsForeseen = 90;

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

}  // namespace promise

using namespace promise;

// How much the shown aim promises: the goal once open, the objects the flight would paint by
// their worth (less for each further touch), and a little for the unpainted ones the shown
// path passes close by before its first touch.
double Promise(const ShownAim& aim, const Screen& screen) {
  if (aim.dots.size() < 3) return -1.0;
  const Point d0 = aim.dots[0], d1 = aim.dots[1], d2 = aim.dots[2];
  const Point turn{(d2.x - d1.x) - (d1.x - d0.x), (d2.y - d1.y) - (d1.y - d0.y)};
  Point step{d1.x - d0.x, d1.y - d0.y};
  const double grow = aim.ringShown ? aim.ringRadius : kGraze;
  std::vector<bool> painted(screen.objects.size());
  std::vector<bool> counted(screen.objects.size());
  for (std::size_t i = 0; i < painted.size(); ++i) painted[i] = screen.objects[i].painted;
  double promise = 0.0;
  int touches = 0;
  Point at = aim.launch, next = d0;
  if (aim.ringShown) {
    // The long line shows the first touch itself: what the ring rests against, and the flight's
    // step there (the dots' rhythm carried to the point nearest the ring).
    const Point ring = aim.ring;
    Point p = d0, s = step, nearestStep = step;
    double nearest = std::hypot(p.x - ring.x, p.y - ring.y);
    for (int n = 0; n < kStepsForeseen; ++n) {
      p = {p.x + s.x, p.y + s.y};
      const double distance = std::hypot(p.x - ring.x, p.y - ring.y);
      if (distance < nearest) nearest = distance, nearestStep = s;
      s = {s.x + turn.x, s.y + turn.y};
    }
    int object = -1;
    double closest = aim.ringRadius + 0.35;
    for (std::size_t i = 0; i < screen.objects.size(); ++i) {
      const double distance = Distance(ring, screen.objects[i].box);
      if (distance < closest) closest = distance, object = static_cast<int>(i);
    }
    if (screen.goalOpen && Distance(ring, screen.goal) < aim.ringRadius + 0.35) return kGoalPromise;
    for (const Point dot : aim.lineDots)
      for (std::size_t i = 0; i < screen.objects.size(); ++i) {
        if (painted[i] || counted[i] || static_cast<int>(i) == object ||
            Distance(dot, screen.objects[i].box) >= kNearby)
          continue;
        counted[i] = true;
        promise += 0.15 * screen.objects[i].points;
      }
    int axis = 1;
    if (object >= 0) {
      const auto i = static_cast<std::size_t>(object);
      promise += Worth(screen.objects[i], painted[i]);
      painted[i] = true;
      const Box& box = screen.objects[i].box;
      axis = ring.x > box.minX && ring.x < box.maxX ? 1 : 0;
    } else {
      axis = std::abs(ring.x) > 24.0 ? 0 : 1;  // a side wall, or the floor and ceiling
    }
    touches = 1;
    step = axis == 0 ? Point{-nearestStep.x * kRebound, nearestStep.y * kGlide}
                     : Point{nearestStep.x * kGlide, -nearestStep.y * kRebound};
    at = ring;
    next = {at.x + step.x, at.y + step.y};
  }
  for (int n = 0; n < kStepsForeseen && touches < kTouchesForeseen; ++n) {
    const Touch touch = FirstTouch(at, next, screen, grow);
    if (touch.t > 1.0) {
      if (touches == 0) {
        for (std::size_t i = 0; i < screen.objects.size(); ++i) {
          if (painted[i] || counted[i] || Distance(next, screen.objects[i].box) >= kNearby) continue;
          counted[i] = true;
          promise += 0.15 * screen.objects[i].points;
        }
      }
      at = next;
      if (n > 0) step = {step.x + turn.x, step.y + turn.y};
      next = {at.x + step.x, at.y + step.y};
      if (std::abs(at.x) > 30 || std::abs(at.y) > 20) break;
      continue;
    }
    const double trust = kForesight[touches++];
    if (touch.goal) return promise + kGoalPromise * trust;
    if (touch.object >= 0) {
      const auto i = static_cast<std::size_t>(touch.object);
      promise += Worth(screen.objects[i], painted[i]) * trust;
      painted[i] = true;
    }
    at = {at.x + (next.x - at.x) * touch.t, at.y + (next.y - at.y) * touch.t};
    if (touch.axis == 0)
      step = {-step.x * kRebound, step.y * kGlide};
    else
      step = {step.x * kGlide, -step.y * kRebound};
    next = {at.x + step.x, at.y + step.y};
  }
  return promise;
}

}  // namespace pd::check
