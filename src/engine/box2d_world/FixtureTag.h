#pragma once
// Every fixture carries the slot index of the collider it belongs to, in its user data.
#include <box2d/box2d.h>

#include <cstdint>

namespace pd::engine {

/// The user data that marks a fixture as part of collider slot `index`.
inline b2FixtureUserData FixtureTag(std::uint32_t index) {
  b2FixtureUserData data;
  data.pointer = static_cast<uintptr_t>(index);
  return data;
}

/// The collider slot index a fixture belongs to (Box2D 2.4 reads user data through a
/// non-const fixture only).
inline std::uint32_t ColliderIndexOf(b2Fixture& fixture) {
  return static_cast<std::uint32_t>(fixture.GetUserData().pointer);
}

}  // namespace pd::engine
