#pragma once
// What a player sees of a level: the canvas objects (place, size, colour, kind, the points their
// preview label shows), the walls, the goal and whether it is open, the score bar, the balls
// left, the ball's colour and the aim's dots. Read through the automation protocol from the
// frame the game is on; nothing about the future, the physics or a plan.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pd::check {

class LevelRun;

struct Point {
  double x = 0.0, y = 0.0;
};

/// An axis-aligned box on the screen, world units.
struct Box {
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  Point Centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};

enum class Kind { Plain, Bouncer, Giver, Explosion, Taker };

struct SeenObject {
  std::string path;
  Box box;
  std::vector<double> colour;  // r, g, b, a
  Kind kind = Kind::Plain;
  int points = 0;        // the points its preview label shows
  bool painted = false;  // already in the ball's colour
};

struct Screen {
  std::vector<SeenObject> objects;  // the canvas objects in view
  std::vector<Box> walls;           // the frame around the canvas
  Box goal;
  bool goalOpen = false;
  int score = 0;
  int needed = 0;
  int ballsLeft = 0;
};

/// The aim the screen shows now: the short dots in order from the launch point (those drawn),
/// and with the long aim line its dots and the ring where the ball first touches.
struct ShownAim {
  Point launch;
  std::vector<Point> dots;
  std::vector<Point> lineDots;
  bool ringShown = false;
  Point ring;
  double ringRadius = 0.0;
};

class ScreenView {
 public:
  /// Learns the level's fixed look: which objects are canvas objects and their labels' points.
  explicit ScreenView(LevelRun& run);
  /// The screen of the frame the game is on.
  Screen Look();
  /// The aim as drawn on this frame, from `launch` (where the finger went down).
  ShownAim Aim(Point launch);

 private:
  LevelRun& run_;
  std::vector<std::string> paths_;
  std::vector<int> points_;
  std::vector<Box> walls_;
  int dotCount_ = 16;
};

}  // namespace pd::check
