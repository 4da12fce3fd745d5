#pragma once
// The eight ball colours and the symbol each carries for players who tell colours apart
// poorly: dot, ring, bar, cross, triangle, square, star, diamond. One place draws them, on
// world objects (balls, the aiming marker, painted canvas objects) and on UI images (colour
// tiles and choice buttons), so every view shows the same symbol for a colour.
#include <array>
#include <optional>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace pindrelle {

/// How many ball colours there are: the colour list, the shop's tiles and prices, the symbols.
inline constexpr int kColourCount = 8;

/// The ball colours in colour-list order (Ball0 … Ball7 in content/templates); chosen to stay
/// apart under protanopia, deuteranopia and tritanopia.
inline constexpr std::array<std::uint32_t, kColourCount> kBallColours{0x6078c5, 0xe74d58, 0xfabb30, 0x50dfa5,
                                                                      0x805ae1, 0xf38242, 0xc03779, 0x18a5b2};

/// A ball colour as four floats (opaque).
pd::Color BallColour(int index);
/// The colour-list index of colour (alpha ignored), or nothing when it is none of the eight.
std::optional<int> BallColourIndexOf(const pd::Color& colour);

/// True while the stored "Colour symbols" switch is on.
bool ColourSymbolsOn();

/// Shows, on a world object, the symbol of the ball colour it has now (a child named
/// "ColourSymbol", `size` world units across before the object's scale), or hides it when the
/// switch is off or the colour is none of the eight.
void ShowColourSymbol(pd::SceneObject& host, const pd::Color& colour, float size, int sortingOrder);
/// The same on a UI object (a tile, a choice button): a child image `size` canvas units across.
void ShowColourSymbolImage(pd::SceneObject& host, int colourIndex, float size);
/// Puts the symbol on every UI image below root (itself included) painted in a ball colour:
/// the swatch of a colour tile or of a colour choice button, at `fraction` of its size.
void MarkColourSwatches(pd::SceneObject& root, float fraction = 0.55f);

}  // namespace pindrelle
