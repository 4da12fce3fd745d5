#include "engine/render/TrailStrip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pd::engine {
namespace {

constexpr float kStraightEnough = 0.9998f;   // cosine of a turn too slight to need a join
constexpr int kCapSegments = 10;             // per half turn, at most
constexpr std::size_t kLongestThinned = 32;  // samples one straight stretch may leave out

// Steps for an arc of `angle` radians at `radius` pixels whose chords stay within the trail's
// tolerance of the arc: a thin trail's round ends and bends need only a few.
int ArcSteps(float radius, float angle) {
  const float densest = std::numbers::pi_v<float> / kCapSegments;
  const float widest = radius > kTrailTolerance ? 2.0f * std::acos(1.0f - kTrailTolerance / radius) : 2.0f * densest;
  const float step = std::max(widest, densest);
  return std::max(1, static_cast<int>(std::ceil(angle / step - 1e-4f)));
}

Vec2 Normalized(Vec2 v) {
  const float length = v.Length();
  return length > 1e-6f ? v / length : Vec2{};
}

Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }

float DotProduct(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

struct StripCross {
  Vec2 center{};
  Vec2 direction{};  // along the strip, towards the head
  float halfWidth = 0.0f;
  Color color{};
};

// The four vertices across the strip, from its left to its right: soft rim, solid, solid, rim.
struct Section {
  Vec2 leftRim, leftSolid, rightSolid, rightRim;
};

float SolidOf(float halfWidth, float feather) { return std::max(halfWidth - feather * 0.5f, 0.0f); }
float RimOf(float halfWidth, float feather) { return halfWidth + feather * 0.5f; }

// A thin strip fades instead of thinning below its feather.
Color FadedColor(const StripCross& cross, float feather) {
  const float fade = std::min(1.0f, 2.0f * cross.halfWidth / std::max(feather, 1e-3f));
  return cross.color.WithAlpha(cross.color.a * fade);
}

StripCross CrossAt(std::span<const TrailSample> samples, std::size_t i, Vec2 direction, const TrailLook& look) {
  const float age = Clamp01(samples[i].age);
  const float halfWidth = look.halfWidth * Lerp(1.0f, std::max(look.tailWidthScale, 0.0f), age);
  return {samples[i].position, direction, halfWidth, Mix(look.headColor, look.tailColor, age)};
}

// Straight across the strip, square to `direction`.
Section SquareSection(const StripCross& cross, float feather) {
  const Vec2 left = Perpendicular(cross.direction);
  const float solid = SolidOf(cross.halfWidth, feather);
  const float rim = RimOf(cross.halfWidth, feather);
  return {cross.center + left * rim, cross.center + left * solid, cross.center - left * solid,
          cross.center - left * rim};
}

std::int32_t AddSection(Mesh& mesh, const Section& section, Color color) {
  const Color clear = color.WithAlpha(0.0f);
  const std::int32_t base = mesh.AddVertex(section.leftRim, clear);
  mesh.AddVertex(section.leftSolid, color);
  mesh.AddVertex(section.rightSolid, color);
  mesh.AddVertex(section.rightRim, clear);
  return base;
}

void Connect(Mesh& mesh, std::int32_t previous, std::int32_t current) {
  for (std::int32_t k = 0; k < 3; ++k) {
    mesh.AddTriangle(previous + k, previous + k + 1, current + k + 1);
    mesh.AddTriangle(previous + k, current + k + 1, current + k);
  }
}

// A half disc beyond an end of the strip, bulging along outward.
void AddCap(Mesh& mesh, const StripCross& cross, Vec2 outward, float feather) {
  const float solid = SolidOf(cross.halfWidth, feather);
  const float rim = RimOf(cross.halfWidth, feather);
  const Color color = FadedColor(cross, feather);
  const Color clear = color.WithAlpha(0.0f);
  const Vec2 side = Perpendicular(cross.direction);
  const std::int32_t center = mesh.AddVertex(cross.center, color);
  const std::int32_t base = static_cast<std::int32_t>(mesh.vertices.size());
  const int segments = ArcSteps(rim, std::numbers::pi_v<float>);
  for (int k = 0; k <= segments; ++k) {
    const float angle = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(segments);
    const Vec2 toward = side * std::cos(angle) + outward * std::sin(angle);
    mesh.AddVertex(cross.center + toward * solid, color);
    mesh.AddVertex(cross.center + toward * rim, clear);
  }
  for (int k = 0; k < segments; ++k) {
    const std::int32_t inner = base + 2 * k;
    mesh.AddTriangle(center, inner, inner + 2);
    mesh.AddTriangle(inner, inner + 1, inner + 3);
    mesh.AddTriangle(inner, inner + 3, inner + 2);
  }
}

// A bend of the strip, joined without overlap: both sides meet at one mitre point on the
// inside of the turn, and the outside goes round an arc about the sample. Returns the
// section the strip leaves by; `previous` is joined to the section it arrives at.
std::int32_t AddJoin(Mesh& mesh, std::int32_t previous, const StripCross& cross, Vec2 in, Vec2 out, float feather) {
  const Color color = FadedColor(cross, feather);
  const Color clear = color.WithAlpha(0.0f);
  const float solid = SolidOf(cross.halfWidth, feather);
  const float rim = RimOf(cross.halfWidth, feather);
  const bool turnsLeft = in.x * out.y - in.y * out.x > 0.0f;
  const Vec2 leftIn = Perpendicular(in);
  const Vec2 leftOut = Perpendicular(out);
  const Vec2 bisector = Normalized(leftIn + leftOut);
  const float cosHalfTurn = std::max(DotProduct(bisector, leftIn), 1e-3f);
  const Vec2 inside = turnsLeft ? bisector : -bisector;
  if (rim * (1.0f / cosHalfTurn - 1.0f) <= kTrailTolerance) {
    // A slight bend: the outside's mitre stays within the tolerance of its arc.
    const Vec2 left = bisector / cosHalfTurn;
    const std::int32_t mitred = AddSection(mesh,
                                           {cross.center + left * rim, cross.center + left * solid,
                                            cross.center - left * solid, cross.center - left * rim},
                                           color);
    Connect(mesh, previous, mitred);
    return mitred;
  }
  const Vec2 innerSolid = cross.center + inside * (solid / cosHalfTurn);
  const Vec2 innerRim = cross.center + inside * (rim / cosHalfTurn);
  // The outside normals, arriving and leaving.
  const Vec2 outsideIn = turnsLeft ? -leftIn : leftIn;
  const Vec2 outsideOut = turnsLeft ? -leftOut : leftOut;
  const auto sectionWith = [&](Vec2 outside) {
    const Vec2 outerSolid = cross.center + outside * solid;
    const Vec2 outerRim = cross.center + outside * rim;
    return turnsLeft ? Section{innerRim, innerSolid, outerSolid, outerRim}
                     : Section{outerRim, outerSolid, innerSolid, innerRim};
  };
  const std::int32_t arriving = AddSection(mesh, sectionWith(outsideIn), color);
  Connect(mesh, previous, arriving);
  // The arc: from the arriving outside normal to the leaving one, the short way round.
  const float turn = std::acos(std::clamp(DotProduct(outsideIn, outsideOut), -1.0f, 1.0f));
  const int steps = ArcSteps(rim, turn);
  const float sign = turnsLeft ? 1.0f : -1.0f;  // the outside turns with the strip
  const std::int32_t apex = arriving + (turnsLeft ? 1 : 2);
  std::int32_t lastSolid = arriving + (turnsLeft ? 2 : 1);
  std::int32_t lastRim = arriving + (turnsLeft ? 3 : 0);
  for (int k = 1; k <= steps; ++k) {
    const float angle = sign * turn * static_cast<float>(k) / static_cast<float>(steps);
    const Vec2 outside{outsideIn.x * std::cos(angle) - outsideIn.y * std::sin(angle),
                       outsideIn.x * std::sin(angle) + outsideIn.y * std::cos(angle)};
    const std::int32_t nextSolid = mesh.AddVertex(cross.center + outside * solid, color);
    const std::int32_t nextRim = mesh.AddVertex(cross.center + outside * rim, clear);
    mesh.AddTriangle(apex, lastSolid, nextSolid);
    mesh.AddTriangle(lastSolid, lastRim, nextRim);
    mesh.AddTriangle(lastSolid, nextRim, nextSolid);
    lastSolid = nextSolid;
    lastRim = nextRim;
  }
  return AddSection(mesh, sectionWith(outsideOut), color);
}

// One unbroken stretch of the strip, capped at both ends.
void AddRun(Mesh& mesh, std::span<const TrailSample> samples, const TrailLook& look) {
  const std::size_t last = samples.size() - 1;
  const Vec2 first = Normalized(samples[1].position - samples[0].position);
  const StripCross start = CrossAt(samples, 0, first, look);
  AddCap(mesh, start, -first, look.feather);
  std::int32_t previous = AddSection(mesh, SquareSection(start, look.feather), FadedColor(start, look.feather));
  for (std::size_t i = 1; i < last; ++i) {
    const Vec2 in = Normalized(samples[i].position - samples[i - 1].position);
    const Vec2 out = Normalized(samples[i + 1].position - samples[i].position);
    const StripCross cross = CrossAt(samples, i, Normalized(in + out), look);
    if (DotProduct(in, out) > kStraightEnough) {
      const std::int32_t current =
          AddSection(mesh, SquareSection(cross, look.feather), FadedColor(cross, look.feather));
      Connect(mesh, previous, current);
      previous = current;
    } else {
      previous = AddJoin(mesh, previous, cross, in, out, look.feather);
    }
  }
  const Vec2 final = Normalized(samples[last].position - samples[last - 1].position);
  const StripCross end = CrossAt(samples, last, final, look);
  const std::int32_t current = AddSection(mesh, SquareSection(end, look.feather), FadedColor(end, look.feather));
  Connect(mesh, previous, current);
  AddCap(mesh, end, final, look.feather);
}

}  // namespace

// A mitre would spear out past a right angle; past half a segment the inner edge folds the
// ribbon over itself, which a translucent trail shows as dark fans.
bool TrailSplitsAt(Vec2 previous, Vec2 at, Vec2 next, float halfWidth) {
  const Vec2 in = at - previous;
  const Vec2 out = next - at;
  const float cosine = DotProduct(Normalized(in), Normalized(out));
  if (cosine < 0.0f) return true;
  const float tanHalfTurn = std::sqrt(std::max(1.0f - cosine, 0.0f) / (1.0f + cosine));
  return halfWidth * tanHalfTurn > 0.5f * std::min(in.Length(), out.Length());
}

void ThinTrailSamples(std::span<const TrailSample> samples, float tolerance, std::vector<TrailSample>& kept) {
  kept.clear();
  if (samples.empty()) return;
  kept.push_back(samples[0]);
  std::size_t anchor = 0;  // the last sample kept
  for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
    // Leave sample i out while every sample since the anchor lies near the line to the next one.
    const Vec2 from = samples[anchor].position;
    const Vec2 chord = samples[i + 1].position - from;
    const float reach = tolerance * tolerance * chord.SquaredLength();
    bool near = i - anchor < kLongestThinned;
    for (std::size_t j = anchor + 1; near && j <= i; ++j) {
      const Vec2 off = samples[j].position - from;
      const float across = chord.x * off.y - chord.y * off.x;
      near = across * across <= reach && DotProduct(off, chord) >= 0.0f && off.SquaredLength() <= chord.SquaredLength();
    }
    if (near) continue;
    kept.push_back(samples[i]);
    anchor = i;
  }
  if (samples.size() > 1) kept.push_back(samples.back());
}

void AddTrailStrip(Mesh& mesh, std::span<const TrailSample> samples, const TrailLook& look) {
  if (samples.empty() || look.halfWidth <= 0.0f) return;
  if (samples.size() == 1) {
    const StripCross dot{samples[0].position, {1.0f, 0.0f}, look.halfWidth, look.headColor};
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
