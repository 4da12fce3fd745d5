/*
 * Marks ball colours with shapes, on world sprites and on UI images alike. A colour is matched to
 * its index in kBallColours, the index picks a row of kLooks, and the shape is drawn on a child
 * object that is found again by name, reused, and switched off when not wanted. The stored switch
 * is read on each drawing call, so a change of it shows once the host is drawn again.
 */
#include "common/ColourSymbols.h"

#include <algorithm>

#include "common/StoredKeys.h"
#include "platform/SpriteRenderer.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/World.h"

namespace pindrelle {

namespace {

constexpr const char* kSymbolName = "ColourSymbol";
// The symbol's ink: dark enough on every ball colour, light edge for the darker ones.
constexpr pd::Color kInk{0.12f, 0.13f, 0.18f, 0.9f};

// One symbol: a shape, its proportions (of the symbol's size) and how it is turned.
struct SymbolLook {
  // World sprites and UI images have separate shape types, so each row names both. Row order must
  // match kBallColours, since one index serves both tables.
  pd::SpriteShape shape;
  pd::ImageShape imageShape;
  float width;
  float height;
  // The cross is a four-pointed star turned by 45, which lays its arms along the diagonals.
  float rotation;
  // Set together with innerRatio in the star rows and 0 elsewhere; thickness is likewise set in
  // the ring row.
  int points;
  float innerRatio;
  float thickness;
};

// Dot, ring, bar, cross, triangle, square, star, diamond: eight shapes a glance tells apart.
constexpr std::array<SymbolLook, kColourCount> kLooks{{
    {pd::SpriteShape::Circle, pd::ImageShape::Circle, 0.45f, 0.45f, 0.0f, 0, 0.0f, 0.0f},
    {pd::SpriteShape::Ring, pd::ImageShape::Ring, 0.8f, 0.8f, 0.0f, 0, 0.0f, 0.35f},
    {pd::SpriteShape::Capsule, pd::ImageShape::Capsule, 0.9f, 0.28f, 0.0f, 0, 0.0f, 0.0f},
    {pd::SpriteShape::Star, pd::ImageShape::Star, 0.95f, 0.95f, 45.0f, 4, 0.22f, 0.0f},
    {pd::SpriteShape::Triangle, pd::ImageShape::Triangle, 0.8f, 0.75f, 0.0f, 0, 0.0f, 0.0f},
    {pd::SpriteShape::Box, pd::ImageShape::Rect, 0.6f, 0.6f, 0.0f, 0, 0.0f, 0.0f},
    {pd::SpriteShape::Star, pd::ImageShape::Star, 0.95f, 0.95f, 0.0f, 5, 0.45f, 0.0f},
    {pd::SpriteShape::Diamond, pd::ImageShape::Diamond, 0.6f, 0.9f, 0.0f, 0, 0.0f, 0.0f},
}};

// The child is created on first use and reused after that, so drawing a host repeatedly does not
// stack symbols.
pd::SceneObject& SymbolChild(pd::SceneObject& host) {
  if (pd::SceneObject* found = host.FindChild(kSymbolName)) return *found;
  pd::SceneObject& symbol = pd::CreateObject(kSymbolName);
  symbol.SetParent(&host, false);
  symbol.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  return symbol;
}

void HideSymbol(pd::SceneObject& host) {
  if (pd::SceneObject* found = host.FindChild(kSymbolName)) found->SetActive(false);
}

}  // namespace

// An index outside 0 to 7 throws std::out_of_range from at(), a negative one included, since the
// cast makes it huge. Index 1, 0xe74d58, gives 231, 77 and 88 over 255: about 0.906, 0.302 and
// 0.345.
pd::Color BallColour(int index) {
  const std::uint32_t rgb = kBallColours.at(static_cast<std::size_t>(index));
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

std::optional<int> BallColourIndexOf(const pd::Color& colour) {
  // Half a step of an 8-bit channel: a colour read from a scene file matches exactly.
  constexpr float kTolerance = 0.5f / 255.0f;
  // The listed colours lie much further apart than the tolerance, so at most one can match.
  for (int i = 0; i < static_cast<int>(kBallColours.size()); ++i) {
    const pd::Color c = BallColour(i);
    if (std::abs(c.r - colour.r) <= kTolerance && std::abs(c.g - colour.g) <= kTolerance &&
        std::abs(c.b - colour.b) <= kTolerance)
      return i;
  }
  return std::nullopt;
}

bool ColourSymbolsOn() { return Read(kColourSymbols) == 1; }

void ShowColourSymbol(pd::SceneObject& host, const pd::Color& colour, float size, int sortingOrder) {
  const std::optional<int> index = BallColourIndexOf(colour);
  if (!ColourSymbolsOn() || !index) return HideSymbol(host);
  const SymbolLook& look = kLooks[static_cast<std::size_t>(*index)];
  pd::SceneObject& symbol = SymbolChild(host);
  symbol.SetActive(true);
  symbol.GetTransform().SetLocalRotation(look.rotation);
  pd::SpriteRenderer* sprite = symbol.GetComponent<pd::SpriteRenderer>();
  if (!sprite) sprite = &symbol.AddComponent<pd::SpriteRenderer>();
  sprite->shape = look.shape;
  sprite->size = {look.width * size, look.height * size};
  sprite->color = kInk;
  sprite->points = look.points;
  sprite->innerRatio = look.innerRatio;
  sprite->thickness = look.thickness;
  sprite->sortingOrder = sortingOrder;
}

void ShowColourSymbolImage(pd::SceneObject& host, int colourIndex, float size) {
  // The index comes from the caller here, so its range is checked before kLooks is read with an
  // unchecked subscript.
  if (!ColourSymbolsOn() || colourIndex < 0 || colourIndex >= static_cast<int>(kLooks.size())) return HideSymbol(host);
  const SymbolLook& look = kLooks[static_cast<std::size_t>(colourIndex)];
  pd::SceneObject& symbol = SymbolChild(host);
  symbol.SetActive(true);
  symbol.GetTransform().SetLocalRotation(look.rotation);
  pd::UiRect* rect = symbol.GetComponent<pd::UiRect>();
  if (!rect) rect = &symbol.AddComponent<pd::UiRect>();
  rect->size = {look.width * size, look.height * size};
  pd::Image* image = symbol.GetComponent<pd::Image>();
  if (!image) image = &symbol.AddComponent<pd::Image>();
  image->shape = look.imageShape;
  image->color = kInk;
  image->raycastTarget = false;  // a press lands on the tile or button beneath
  image->points = look.points;
  image->innerRatio = look.innerRatio;
  image->thickness = look.thickness;
}

void MarkColourSwatches(pd::SceneObject& root, float fraction) {
  for (pd::Image* swatch : root.GetComponentsInChildren<pd::Image>(true)) {
    // Symbols from an earlier call are images below root too; skipping them by name keeps a symbol
    // from getting one of its own.
    if (swatch->Object().Name() == kSymbolName) continue;
    const std::optional<int> index = BallColourIndexOf(swatch->color);
    if (!index) continue;
    const pd::UiRect* rect = swatch->Object().GetComponent<pd::UiRect>();
    const pd::Vec2 size = rect ? rect->size : pd::UiRect::kDefaultSize;
    // The shorter side sets the size, so the symbol fits an oblong swatch: 100 by 60 at 0.55 gives
    // 33.
    ShowColourSymbolImage(swatch->Object(), *index, fraction * std::min(size.x, size.y));
  }
}

}  // namespace pindrelle
