#include "engine/render/TrailStrip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pd::engine {
namespace {

constexpr float kMaxMiter = 1.5f;  // turns up to a right angle; sharper ones are split
constexpr int kCapSegments = 10;   // per half turn

Vec2 Normalized(Vec2 v) {
  const float length = v.Length();
  return length > 1e-6f ? v / length : Vec2{};
}

Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

struct Cross {
  Vec2 center{};
  Vec2 offset{};     // mitred side offset of length about one
  Vec2 direction{};  // along the strip, towards the head
  float halfWidth = 0.0f;
  Color color{};
};

Cross CrossAt(std::span<const TrailSample> samples, std::size_t i, const TrailLook& look) {
  const std::size_t last = samples.size() - 1;
  const Vec2 in = i > 0 ? Normalized(samples[i].position - samples[i - 1].position) : Vec2{};
  const Vec2 out = i < last ? Normalized(samples[i + 1].position - samples[i].position) : Vec2{};
  Vec2 direction = Normalized(in + out);
  if (direction.SquaredLength() == 0.0f) direction = i > 0 ? in : out;  // a full reversal
  const Vec2 segment = i < last ? out : in;
  const float cosine = std::max(std::abs(Dot(direction, segment)), 1.0f / kMaxMiter);
  const float age = Clamp01(samples[i].age);
  const float halfWidth = look.halfWidth * Lerp(1.0f, std::max(look.tailWidthScale, 0.0f), age);
  return {samples[i].position, Perpendicular(direction) / cosine, direction, halfWidth,
          Mix(look.headColor, look.tailColor, age)};
}

// The four vertices across the strip: soft rim, solid, solid, soft rim.
std::int32_t AddCrossVertices(Mesh& mesh, const Cross& cross, float feather) {
  const float solid = std::max(cross.halfWidth - feather * 0.5f, 0.0f);
  const float rim = cross.halfWidth + feather * 0.5f;
  const float fade = std::min(1.0f, 2.0f * cross.halfWidth / std::max(feather, 1e-3f));
  const Color color = cross.color.WithAlpha(cross.color.a * fade);
  const Color clear = color.WithAlpha(0.0f);
  const std::int32_t base = mesh.AddVertex(cross.center + cross.offset * rim, clear);
  mesh.AddVertex(cross.center + cross.offset * solid, color);
  mesh.AddVertex(cross.center - cross.offset * solid, color);
  mesh.AddVertex(cross.center - cross.offset * rim, clear);
  return base;
}

// A half disc beyond an end of the strip, bulging along outward.
void AddCap(Mesh& mesh, const Cross& cross, Vec2 outward, float feather) {
  const float solid = std::max(cross.halfWidth - feather * 0.5f, 0.0f);
  const float rim = cross.halfWidth + feather * 0.5f;
  const float fade = std::min(1.0f, 2.0f * cross.halfWidth / std::max(feather, 1e-3f));
  const Color color = cross.color.WithAlpha(cross.color.a * fade);
  const Color clear = color.WithAlpha(0.0f);
  const Vec2 side = Perpendicular(cross.direction);
  const std::int32_t center = mesh.AddVertex(cross.center, color);
  const std::int32_t base = static_cast<std::int32_t>(mesh.vertices.size());
  for (int k = 0; k <= kCapSegments; ++k) {
    const float angle = std::numbers::pi_v<float> * static_cast<float>(k) / kCapSegments;
    const Vec2 toward = side * std::cos(angle) + outward * std::sin(angle);
    mesh.AddVertex(cross.center + toward * solid, color);
    mesh.AddVertex(cross.center + toward * rim, clear);
  }
  for (int k = 0; k < kCapSegments; ++k) {
    const std::int32_t inner = base + 2 * k;
    mesh.AddTriangle(center, inner, inner + 2);
    mesh.AddTriangle(inner, inner + 1, inner + 3);
    mesh.AddTriangle(inner, inner + 3, inner + 2);
  }
}

// One unbroken stretch of the strip, capped at both ends.
void AddRun(Mesh& mesh, std::span<const TrailSample> samples, const TrailLook& look) {
  std::int32_t previous = -1;
  Cross cross{};
  for (std::size_t i = 0; i < samples.size(); ++i) {
    cross = CrossAt(samples, i, look);
    if (i == 0) AddCap(mesh, cross, -cross.direction, look.feather);
    const std::int32_t current = AddCrossVertices(mesh, cross, look.feather);
    if (previous >= 0) {
      for (std::int32_t k = 0; k < 3; ++k) {
        mesh.AddTriangle(previous + k, previous + k + 1, current + k + 1);
        mesh.AddTriangle(previous + k, current + k + 1, current + k);
      }
    }
    previous = current;
  }
  AddCap(mesh, cross, cross.direction, look.feather);
}

}  // namespace

// A mitre would spear out past a right angle; past half a segment the inner edge folds the
// ribbon over itself, which a translucent trail shows as dark fans.
bool TrailSplitsAt(Vec2 previous, Vec2 at, Vec2 next, float halfWidth) {
  const Vec2 in = at - previous;
  const Vec2 out = next - at;
  const float cosine = Dot(Normalized(in), Normalized(out));
  if (cosine < 0.0f) return true;
  const float tanHalfTurn = std::sqrt(std::max(1.0f - cosine, 0.0f) / (1.0f + cosine));
  return halfWidth * tanHalfTurn > 0.5f * std::min(in.Length(), out.Length());
}

void AddTrailStrip(Mesh& mesh, std::span<const TrailSample> samples, const TrailLook& look) {
  if (samples.empty() || look.halfWidth <= 0.0f) return;
  if (samples.size() == 1) {
    const Cross dot{samples[0].position, {0.0f, 1.0f}, {1.0f, 0.0f}, look.halfWidth, look.headColor};
    AddCap(mesh, dot, {1.0f, 0.0f}, look.feather);
    AddCap(mesh, dot, {-1.0f, 0.0f}, look.feather);
    return;
  }
  // Sharp or folding turns split the strip into runs that meet in their round caps.
  std::size_t start = 0;
  for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
    const float halfWidth = look.halfWidth * Lerp(1.0f, std::max(look.tailWidthScale, 0.0f), Clamp01(samples[i].age));
    if (!TrailSplitsAt(samples[i - 1].position, samples[i].position, samples[i + 1].position, halfWidth)) continue;
    AddRun(mesh, samples.subspan(start, i - start + 1), look);
    start = i;
  }
  AddRun(mesh, samples.subspan(start), look);
}

}  // namespace pd::engine
