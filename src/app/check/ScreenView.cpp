/*
 * Turns replies of the automation protocol into plain structs describing a level's screen. The
 * constructor reads once what it treats as fixed: the paths of the objects with a Points
 * component, their points and the wall boxes. Look then asks again for each of those objects, the
 * goal and the counters, while Aim reads the dots drawn for a touch. The view holds its LevelRun
 * by reference, so the run must outlive it.
 */
#include "app/check/ScreenView.h"

#include <cmath>

#include "app/check/LevelRun.h"

namespace pd::check {

// Named, not anonymous: the checker is built as one unit with the search's own helpers.
namespace screen {
constexpr int kLongLineDots = 48;  // the long aim line's pool of dots

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The is_object test comes first because value() throws on anything else, such as a null reply. An
// object without the field counts as hidden.
bool Shown(const nlohmann::json& object) { return object.is_object() && object.value("activeInHierarchy", false); }

Box BoxOf(const nlohmann::json& bounds) {
  return {bounds.at(0).get<double>(), bounds.at(1).get<double>(), bounds.at(2).get<double>(),
          bounds.at(3).get<double>()};
}

Point PositionOf(const nlohmann::json& object) {
  const nlohmann::json& p = object.at("position");
  return {p.at(0).get<double>(), p.at(1).get<double>()};
}

// Compares r, g and b only, so a difference in alpha does not matter. Each channel may be off by
// 0.01: 0.500 matches 0.505 but not 0.520.
bool SameColour(const std::vector<double>& a, const nlohmann::json& b) {
  if (a.size() < 3 || !b.is_array() || b.size() < 3) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (std::abs(a[i] - b.at(i).get<double>()) > 0.01) return false;
  return true;
}
}  // namespace screen

using namespace screen;

ScreenView::ScreenView(LevelRun& run) : run_(run) {
  const nlohmann::json found = run_.Read("find component Points");
  if (found.is_array()) {
    for (const nlohmann::json& path : found) {
      paths_.push_back(path.get<std::string>());
      // One entry goes in for each path, 0 when the reply is no number, because Look uses one
      // index for both paths_ and points_.
      const nlohmann::json points =
          run_.Read("get field " + Quoted(paths_.back()) + " Points.pointsGainedByCollisionOnThisObject");
      points_.push_back(points.is_number() ? points.get<int>() : 0);
    }
  }
  for (const char* wall : {"Frame/LeftWall", "Frame/RightWall", "Frame/Floor", "Frame/Ceiling"}) {
    const nlohmann::json object = run_.Read(std::string("get object ") + wall);
    if (object.is_object() && object.contains("bounds")) walls_.push_back(BoxOf(object.at("bounds")));
  }
}

Screen ScreenView::Look() {
  Screen screen;
  const nlohmann::json ballColour = run_.Read("get static BallContorller.ballColor");
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    const nlohmann::json object = run_.Read("get object " + Quoted(paths_[i]));
    if (!Shown(object) || !object.contains("bounds")) continue;
    SeenObject seen;
    seen.path = paths_[i];
    seen.box = BoxOf(object.at("bounds"));
    if (object.contains("color")) seen.colour = object.at("color").get<std::vector<double>>();
    seen.points = points_[i];
    // An object without a colour keeps an empty vector here, which SameColour rejects, so it
    // counts as unpainted.
    seen.painted = SameColour(seen.colour, ballColour);
    // The look an object wears tells its kind.
    const std::pair<const char*, Kind> looks[] = {
        {"Taker", Kind::Taker}, {"Explosion", Kind::Explosion}, {"Giver", Kind::Giver}, {"Bouncer", Kind::Bouncer}};
    // The first shown child decides and ends the search, so the order of looks matters. With none
    // shown the kind stays Plain.
    for (const auto& [look, kind] : looks) {
      if (Shown(run_.Read("get object " + Quoted(paths_[i] + "/" + look)))) {
        seen.kind = kind;
        break;
      }
    }
    screen.objects.push_back(std::move(seen));
  }
  screen.walls = walls_;
  const nlohmann::json goal = run_.Read("get object Endpoint");
  if (goal.is_object()) {
    // The goal's box is built from its position, 1.55 to each side: a goal at (2, 5) spans 0.45 to
    // 3.55 across.
    const Point at = PositionOf(goal);
    screen.goal = {at.x - 1.55, at.y - 1.55, at.x + 1.55, at.y + 1.55};
  }
  screen.goalOpen = Shown(run_.Read("get object Endpoint/Glow"));
  screen.score = run_.Score();
  screen.needed = run_.Required();
  screen.ballsLeft = run_.BallsToShoot();
  return screen;
}

ShownAim ScreenView::Aim(Point launch) {
  ShownAim aim;
  aim.launch = launch;
  for (int i = 0; i < dotCount_; ++i) {
    const nlohmann::json dot = run_.Read("get object Indicator" + std::to_string(i));
    // Stops at the first hidden dot, so the list is an unbroken run from Indicator0.
    if (!Shown(dot)) break;
    aim.dots.push_back(PositionOf(dot));
  }
  // The long aim line, when it is on: even dots from the launch point to the ring.
  for (int i = 0; i < kLongLineDots; ++i) {
    const nlohmann::json dot = run_.Read("get object LongAimDot" + std::to_string(i));
    if (!Shown(dot)) break;
    aim.lineDots.push_back(PositionOf(dot));
  }
  if (aim.lineDots.empty()) return aim;
  const nlohmann::json ring = run_.Read("get object AimContactRing");
  if (!Shown(ring)) return aim;
  aim.ringShown = true;
  aim.ring = PositionOf(ring);
  const nlohmann::json size = run_.Read("get field AimContactRing SpriteRenderer.size");
  // Half the sprite's width, so a size of 1.2 gives 0.6.
  aim.ringRadius = size.is_array() ? size.at(0).get<double>() / 2 : 0.5;
  return aim;
}

}  // namespace pd::check
