/*
 * Cuts a closed outline, whose last corner joins the first, down to its filled part. ClipLeftOf
 * keeps the corners on one side of a vertical line and adds a point at each crossing. ClipRadial
 * builds a wedge from the origin, choosing corners by ClockAngle and finding the ends of its
 * straight sides with RayExit. The result is cleared first, so it must not be the vector that
 * outline views.
 */
#include "engine/render/FillClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pd::engine {
namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;


// Clockwise angle from 12 o'clock, 0..2π.
float ClockAngle(Vec2 p) {
  const float angle = std::numbers::pi_v<float> * 0.5f - std::atan2(p.y, p.x);
  // Adding whole turns keeps fmod's operand positive: for (-1, 0) the angle is -π/2 and the result
  // 3π/2.
  return std::fmod(angle + 2.0f * kTurn, kTurn);
}

// Where a ray from the origin at that clock angle leaves the outline.
Vec2 RayExit(std::span<const Vec2> outline, float clockAngle) {
  const float angle = std::numbers::pi_v<float> * 0.5f - clockAngle;
  const Vec2 direction{std::cos(angle), std::sin(angle)};
  float reach = 0.0f;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i];
    const Vec2 edge = outline[(i + 1) % outline.size()] - a;
    const float denominator = Cross(direction, edge);
    if (std::abs(denominator) < 1e-9f) continue;
    const float along = Cross(a, edge) / denominator;
    const float on = Cross(a, direction) / denominator;
    if (along >= 0.0f && on >= -1e-5f && on <= 1.0f + 1e-5f) reach = std::max(reach, along);
  }
  return direction * reach;
}

}  // namespace

void ClipLeftOf(std::span<const Vec2> outline, float limit, std::vector<Vec2>& out) {
  out.clear();
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i];
    const Vec2 b = outline[(i + 1) % outline.size()];
    const bool aIn = a.x <= limit;
    const bool bIn = b.x <= limit;
    if (aIn) out.push_back(a);
    if (aIn != bIn) {
      // The ends lie on opposite sides of limit, so the divisor isn't zero; from x = -10 to 10
      // with limit 5, t is 0.75.
      const float t = (limit - a.x) / (b.x - a.x);
      out.push_back({limit, a.y + (b.y - a.y) * t});
    }
  }
}

void ClipRadial(std::span<const Vec2> outline, float amount, std::vector<Vec2>& out) {
  out.clear();
  if (outline.size() < 3 || amount <= 0.0f) return;
  const float sweep = std::min(amount, 1.0f) * kTurn;
  // Around the origin, a counter-clockwise outline runs clockwise backwards: start at the first
  // corner past 12 o'clock and walk back until the sweep ends.
  std::size_t first = 0;
  for (std::size_t i = 1; i < outline.size(); ++i) {
    if (ClockAngle(outline[i]) < ClockAngle(outline[first])) first = i;
  }
  out.push_back({});
  out.push_back(RayExit(outline, 0.0f));
  for (std::size_t step = 0; step < outline.size(); ++step) {
    const Vec2 corner = outline[(first + outline.size() - step) % outline.size()];
    const float at = ClockAngle(corner);
    if (at >= sweep) break;
    // A corner exactly at 12 o'clock is skipped because RayExit has already added that point.
    if (at > 0.0f) out.push_back(corner);
  }
  out.push_back(RayExit(outline, sweep));
}

}  // namespace pd::engine
