#pragma once
// Conversions between our values (Vec2, degrees) and Box2D's (b2Vec2, radians).
#include <box2d/box2d.h>

#include <numbers>

#include "platform/Math.h"

namespace pd::engine {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline float Radians(float degrees) { return degrees * (std::numbers::pi_v<float> / 180.0f); }
inline float Degrees(float radians) { return radians * (180.0f / std::numbers::pi_v<float>); }

}  // namespace pd::engine
