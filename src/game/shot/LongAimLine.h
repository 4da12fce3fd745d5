#pragma once
// The "Long aim line" option: the predicted path drawn on to the ball's first contact, with a
// ring of the ball's own size where it touches. It only draws: the shot itself is unchanged.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace pindrelle {

/// Where a dot or mark of the aim waits while not shown: off the canvas.
inline constexpr pd::Vec3 kParked{100.0f, 100.0f, 0.0f};

/// The path a ball of `radius` takes from `from` at `velocity` under `gravity` (and `drag`, 1/s),
/// up to the centre of the ball where it first touches a solid collider of `layerMask`.
struct TracedPath {
  std::vector<pd::Vec2> points;     ///< ball centres, from `from` on; the last is the contact when touched
  std::optional<pd::Vec2> contact;  ///< the ball's centre at the first contact, if there is one in reach
  float contactSeconds = 0.0f;      ///< flight time to the contact
};
TracedPath TracePathToContact(pd::Vec2 from, pd::Vec2 velocity, pd::Vec2 gravity, float drag, float radius,
                              std::uint32_t layerMask);

/// Whether the player turned the long aim line on (stored, off by default).
bool LongAimLineOn();

class LongAimLine {
 public:
  static constexpr int kDots = 48;             ///< dots of the line, spaced evenly along the path
  static constexpr float kDotSpacing = 0.75f;  ///< world units between two dots

  /// Makes the dots ("LongAimDot0" …) and the ring ("AimContactRing") from the dot template, hidden.
  void Make(const pd::SceneObject& dotTemplate);
  /// Shows `path` as dots of `dotScale` in `colour`, and the ring of `radius` at its contact.
  void Draw(const TracedPath& path, float radius, pd::Vec3 dotScale, pd::Color colour);
  void Hide();

 private:
  std::vector<pd::Ref<pd::SceneObject>> dots_;
  pd::Ref<pd::SceneObject> ring_;
};

}  // namespace pindrelle
