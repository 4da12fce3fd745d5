#pragma once
// The game's default colours: warm paper, soft ink, bright paints. Items fall back on these.
#include "platform/Math.h"

namespace pd::engine::palette {

inline constexpr Color kPaper{0.97f, 0.94f, 0.89f, 1.0f};      ///< default background
inline constexpr Color kInk{0.19f, 0.20f, 0.27f, 1.0f};        ///< text and outlines
inline constexpr Color kLetterbox{0.10f, 0.10f, 0.13f, 1.0f};  ///< bars beside the 16:9 frame
inline constexpr Color kTurnHint{0.97f, 0.94f, 0.89f, 1.0f};   ///< the hint in a portrait screen's bars
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kCoral{0.98f, 0.45f, 0.42f, 1.0f};
inline constexpr Color kTangerine{0.99f, 0.64f, 0.29f, 1.0f};
inline constexpr Color kSunflower{0.99f, 0.82f, 0.31f, 1.0f};
inline constexpr Color kMint{0.43f, 0.82f, 0.64f, 1.0f};
inline constexpr Color kTeal{0.15f, 0.63f, 0.67f, 1.0f};
inline constexpr Color kSky{0.38f, 0.66f, 0.96f, 1.0f};
inline constexpr Color kLavender{0.64f, 0.55f, 0.93f, 1.0f};
inline constexpr Color kRose{0.96f, 0.56f, 0.73f, 1.0f};
inline constexpr Color kShadow{0.05f, 0.05f, 0.12f, 0.28f};  ///< drop shadows under UI

}  // namespace pd::engine::palette
