#pragma once
// What the physics world is built from changes only through a noted edit: a field of a
// collider or a rigid body, the transform that places a body or places or sizes a collider,
// an object's layer or parent. Each such edit bumps one run-wide count, and the physics layer
// looks over its bodies and colliders before a step only when the count moved since its last
// look (objects under a parent aside: a change up their chain moves them unnoted).
#include <cstdint>

namespace pd::engine::physics_edits {

/// Grows with every noted edit; only its changes mean anything.
inline std::uint64_t count = 0;
inline void Note() { ++count; }

}  // namespace pd::engine::physics_edits
