#pragma once
// How a person reads an aim off the screen: the dots' curve carried on past the last dot and
// bounced off what it meets for a few touches, and what that flight promises to paint.
#include "app/check/ScreenView.h"

namespace pd::check {

/// What a way to the open goal is worth: more than any painting.
inline constexpr double kGoalPromise = 10000.0;

/// How much the shown aim promises on this screen: the goal once open, the objects the flight
/// would paint by their worth (less for each further touch), and a little for the unpainted
/// ones the shown path passes close by before its first touch; below 0 when too few dots show.
double Promise(const ShownAim& aim, const Screen& screen);

}  // namespace pd::check
