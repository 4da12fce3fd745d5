#pragma once
// The frame of the UI: a Canvas marks the root of a UI tree, a UiRect gives an element its
// size, a CanvasGroup fades a subtree and decides whether it takes presses.
//
// Placement: the Canvas's own transform is ignored; its children sit at their local
// position in canvas units (1920×1080, origin at the centre, y up), and deeper objects
// compose their parents' local position, rotation (degrees) and scale as in the world. A
// Canvas inside another Canvas is an ordinary part of the outer one.
#include <array>
#include <span>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"

namespace pd {

/// The root of a UI tree. Canvases draw after the world, by sortingOrder, then tree order.
class Canvas : public Registered<Canvas, Component> {
 public:
  static constexpr const char* kTypeName = "Canvas";

  int sortingOrder = 0;  ///< higher draws later (on top) and takes presses first

  static void Describe(Fields<Canvas>& f) { f.Field("sortingOrder", &Canvas::sortingOrder); }
};

/// Where a UI element goes when the screen is wider or taller than 16:9 (or keeps clear of a
/// safe-area inset). Center stays where the 1920×1080 canvas puts it, centred on the screen;
/// an edge or a corner moves it out with that edge of the safe area, keeping its distance
/// from it; Fill grows it with the view on both axes (a curtain or a dimmer over the screen);
/// Panel keeps a panel centred, and when it is parked a whole canvas or more aside (2000
/// units) its distance from the middle grows with the view, so it stays out of sight.
enum class UiAnchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Fill, Panel };

/// The names scene files use for each anchor, in declaration order.
inline std::span<const std::string_view> NamesOf(UiAnchor) {
  static constexpr std::array<std::string_view, 11> names{
      "Center", "Top", "Bottom", "Left", "Right", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Fill", "Panel"};
  return names;
}

/// The rectangle of a UI element, centred on its object's canvas position and scaled with it.
/// Images, texts, buttons and scroll bars without one are 100×100 canvas units.
class UiRect : public Registered<UiRect, Component> {
 public:
  static constexpr const char* kTypeName = "UiRect";

  /// The default size of a UI element without a UiRect (canvas units).
  static constexpr Vec2 kDefaultSize{100.0f, 100.0f};

  Vec2 size = kDefaultSize;  ///< full width and height (canvas units, before the scale)
  /// Where it goes on a screen of another shape; its children move with it. Set it on the
  /// outermost element of a group, not again inside it.
  UiAnchor anchor = UiAnchor::Center;

  static void Describe(Fields<UiRect>& f) { f.Field("size", &UiRect::size).Field("anchor", &UiRect::anchor); }
};

/// Fades a UI subtree and controls its input. Nested groups multiply their alpha; any group
/// that is not interactable or does not block turns that off for everything below it.
class CanvasGroup : public Registered<CanvasGroup, Component> {
 public:
  static constexpr const char* kTypeName = "CanvasGroup";

  float alpha = 1.0f;        ///< multiplies the drawing of this object and its children, 0..1
  bool interactable = true;  ///< false: the buttons and scroll bars below do not react
  /// true: the images below catch presses (a full-screen curtain image then stops every
  /// press beneath it); false: presses go through them to whatever lies below.
  bool blocksRaycasts = true;

  static void Describe(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }
};

}  // namespace pd
