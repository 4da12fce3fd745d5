#pragma once
// A trail as a soft-edged ribbon with round caps, its colour and width following each point's age.
#include <span>
#include <vector>

#include "engine/render/Mesh.h"
#include "platform/Math.h"

namespace pd::engine {

/// One trail point in output pixels.
struct TrailSample {
  Vec2 position{};   ///< pixels
  float age = 0.0f;  ///< 0 at the head .. 1 at the tail
};

/// How a trail strip looks, in pixels.
struct TrailLook {
  float halfWidth = 4.0f;       ///< pixels at age 0
  float tailWidthScale = 1.0f;  ///< width at age 1 over width at age 0
  Color headColor{};
  Color tailColor{};
  float feather = 1.0f;  ///< pixels of soft edge
};

/// True where the strip cannot turn at `at` in one piece and is split into two runs meeting in
/// round caps: a turn sharper than a right angle, or a bend whose inner edge, at that half
/// width, reaches past half of either neighbouring segment (where the ribbon would fold).
bool TrailSplitsAt(Vec2 previous, Vec2 at, Vec2 next, float halfWidth);

/// How far (pixels) a thinned trail or a round end may stray from the exact curve: well under
/// the feather, so the eye cannot tell.
inline constexpr float kTrailTolerance = 0.25f;

/// The samples (oldest first) without those that lie within `tolerance` pixels of the straight
/// line between the samples kept on either side of them; the first and the last stay.
void ThinTrailSamples(std::span<const TrailSample> samples, float tolerance, std::vector<TrailSample>& kept);

/// Appends a trail through the samples (oldest first, no two closer than a fraction of a pixel).
void AddTrailStrip(Mesh& mesh, std::span<const TrailSample> samples, const TrailLook& look);

}  // namespace pd::engine
