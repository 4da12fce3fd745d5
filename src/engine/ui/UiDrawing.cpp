/*
 * Turns the live UI nodes into draw items appended to list.ui, where the order of appending is the
 * order of drawing. CollectUiDrawing lays out the grids, then AddNode passes the enabled parts of
 * each visible node to the function for their kind. Those functions take place and size from
 * node.rect and multiply node.alpha into their colours. A button adds no item of its own:
 * ButtonTint colours the Image on the same object. Pressed and dragged states come from the
 * current InputSystem, so without one nothing is drawn as pressed or dragged.
 */
#include "engine/ui/UiDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/pictures/PictureCache.h"
#include "engine/render/components/DrawItems.h"
#include "engine/ui/GridLayouts.h"
#include "engine/ui/ScrollbarGeometry.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiTree.h"
#include "platform/UiButton.h"
#include "platform/UiImage.h"
#include "platform/UiPicture.h"
#include "platform/UiScrollbar.h"
#include "platform/UiText.h"

namespace pd::engine {
namespace {

// Multiplies channel by channel, with the group's alpha applied to opacity alone: a colour alpha
// of 0.8, a tint alpha of 0.5 and a group alpha of 0.5 give 0.2.
Color Tinted(Color c, Color tint, float alpha) {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// Corner radii and outline widths are single numbers, so under uneven scaling they follow the
// smaller axis. The absolute values keep them positive on a mirrored element: a scale of (2, -0.5)
// gives 0.5.
float SmallerScale(const CanvasPose& pose) { return std::min(std::abs(pose.scale.x), std::abs(pose.scale.y)); }

SpriteShape ShapeOf(ImageShape shape) {
  switch (shape) {
    case ImageShape::Rect:
      return SpriteShape::Box;
    case ImageShape::RoundedRect:
      return SpriteShape::RoundedBox;
    case ImageShape::Circle:
      return SpriteShape::Circle;
    case ImageShape::Ring:
      return SpriteShape::Ring;
    case ImageShape::Star:
      return SpriteShape::Star;
    case ImageShape::Spikes:
      return SpriteShape::Spikes;
    case ImageShape::Triangle:
      return SpriteShape::Triangle;
    case ImageShape::Capsule:
      return SpriteShape::Capsule;
    case ImageShape::Diamond:
      return SpriteShape::Diamond;
    case ImageShape::Hexagon:
      return SpriteShape::Hexagon;
  }
  // Reached when the value matches no enumerator, for example after a cast from a number; the
  // shape is then drawn as a plain box.
  return SpriteShape::Box;
}

FillMode FillOf(FillMethod method) {
  switch (method) {
    case FillMethod::None:
      return FillMode::None;
    case FillMethod::Horizontal:
      return FillMode::Horizontal;
    case FillMethod::Radial:
      return FillMode::Radial;
  }
  return FillMode::None;
}

/// The tint a button gives the Image on its own object.
Color ButtonTint(const UiNode& node) {
  // The first Button part decides the tint; a second one on the same object is ignored.
  const auto first = std::find_if(node.parts.begin(), node.parts.end(),
                                  [](const UiPart& p) { return p.kind == UiPart::Kind::Button; });
  if (first == node.parts.end()) return {};
  const auto* button = static_cast<const Button*>(first->component);
  // A disabled Button component leaves the image untinted, while an enabled one that is not
  // interactable gives its disabledColor. That test comes before the pressed one, so a button that
  // stops being interactable while held shows as disabled.
  if (!button->Enabled()) return {};
  if (!button->IsInteractable()) return button->disabledColor;
  const InputSystem* input = InputSystem::Current();
  if (input && input->Ui().ShownPressed() == button) return button->pressedColor;
  return button->normalColor;
}

void AddImage(DrawList& list, const Image& image, const UiNode& node) {
  const Color color = Tinted(image.color, ButtonTint(node), node.alpha);
  // A fully transparent fill is still drawn when it has an outline, which allows frames without a
  // filling.
  if (color.a <= 0.0f && image.outlineWidth <= 0.0f) return;
  const CanvasPose& pose = node.rect.pose;
  const float scale = SmallerScale(pose);
  const FillMode fill = FillOf(image.fillMethod);
  const float fillAmount = Clamp01(image.fillAmount);
  const Color outline = image.outlineColor.WithAlpha(image.outlineColor.a * node.alpha);
  // Both rectangle shapes go out as UiRectDraw, the other shapes as UiImageDraw. A plain Rect gets
  // a corner radius of zero even when the component has a cornerRadius set.
  if (image.shape == ImageShape::Rect || image.shape == ImageShape::RoundedRect) {
    const float corner = image.shape == ImageShape::RoundedRect ? image.cornerRadius * scale : 0.0f;
    list.ui.emplace_back(UiRectDraw{.center = pose.position,
                                    .size = node.rect.ScaledSize(),
                                    .color = color,
                                    .rotation = pose.rotation,
                                    .cornerRadius = corner,
                                    .fill = fill,
                                    .fillAmount = fillAmount,
                                    .outlineColor = outline,
                                    .outlineWidth = image.outlineWidth * scale,
                                    .dropShadow = image.dropShadow});
    return;
  }
  list.ui.emplace_back(
      UiImageDraw{.shape = ShapeOf(image.shape),
                  .center = pose.position,
                  .size = node.rect.ScaledSize(),
                  .color = color,
                  .rotation = pose.rotation,
                  .style = {.thickness = image.thickness, .points = image.points, .innerRatio = image.innerRatio},
                  .fill = fill,
                  .fillAmount = fillAmount,
                  .outlineColor = outline,
                  .outlineWidth = image.outlineWidth * scale,
                  .dropShadow = image.dropShadow});
}

void AddText(DrawList& list, const Text& text, const UiNode& node) {
  // The button tint is not applied here, so a label on a button keeps its own colour while the
  // button is pressed or disabled.
  const Color color = text.color.WithAlpha(text.color.a * node.alpha);
  if (color.a <= 0.0f || text.text.empty()) return;
  // The font follows the vertical scale alone, while the box follows both axes: size 40 at a scale
  // of (2, 0.5) is drawn at 20 in a box twice as wide.
  const CanvasPose& pose = node.rect.pose;
  list.ui.emplace_back(UiTextDraw{.text = text.text,
                                  .center = pose.position,
                                  .size = node.rect.ScaledSize(),
                                  .fontSize = text.fontSize * std::abs(pose.scale.y),
                                  .color = color,
                                  .align = ToDrawAlign(text.alignment),
                                  .wrap = text.wrap,
                                  .bold = text.bold,
                                  .dropShadow = text.dropShadow});
}

void AddScrollbar(DrawList& list, const Scrollbar& scrollbar, const UiNode& node) {
  const CanvasPose& pose = node.rect.pose;
  const Vec2 track = node.rect.ScaledSize();
  // Half the shorter side makes the track's ends full half circles: a track of 20 by 300 gets a
  // radius of 10. The handle below uses the same radius.
  const float round = std::min(track.x, track.y) * 0.5f;
  const Color trackColor = scrollbar.trackColor.WithAlpha(scrollbar.trackColor.a * node.alpha);
  if (trackColor.a > 0.0f)
    list.ui.emplace_back(UiRectDraw{
        .center = pose.position, .size = track, .color = trackColor, .rotation = pose.rotation, .cornerRadius = round});
  const InputSystem* input = InputSystem::Current();
  // Disabled wins over dragged, as with buttons. The tint colours the handle alone; the track
  // keeps its own colour.
  const Color tint = !scrollbar.IsInteractable()                    ? scrollbar.disabledColor
                     : input && input->Ui().Dragged() == &scrollbar ? scrollbar.pressedColor
                                                                    : Color{};
  // HandleOf works in the scroll bar's own unscaled space, so it gets rect.size rather than
  // ScaledSize. Its result is then brought to the canvas: the centre through ToCanvas, the size by
  // the absolute scale. A handle of 20 by 60 at a scale of (2, 0.5) becomes 40 by 30. Passing the
  // scaled size would apply the scale twice.
  const ScrollbarHandle handle = HandleOf(scrollbar, node.rect.size);
  const Vec2 size{std::abs(handle.size.x * pose.scale.x), std::abs(handle.size.y * pose.scale.y)};
  list.ui.emplace_back(UiRectDraw{.center = pose.ToCanvas(handle.center),
                                  .size = size,
                                  .color = Tinted(scrollbar.handleColor, tint, node.alpha),
                                  .rotation = pose.rotation,
                                  .cornerRadius = round});
}

void AddPicture(DrawList& list, const pd::Picture& picture, const UiNode& node) {
  const Color tint = picture.color.WithAlpha(picture.color.a * node.alpha);
  // Tested before the cache is asked, so an invisible picture requests no pixels.
  if (tint.a <= 0.0f) return;
  std::shared_ptr<const engine::Picture> pixels = CachedPicture(picture.file, picture.maxWidth);
  // Without pixels the element is left out of this frame; the cache is asked again the next time
  // the UI is drawn.
  if (!pixels) return;
  // The item takes over the shared pointer, so the pixels stay alive as long as the draw list
  // holds it.
  list.ui.emplace_back(UiPictureDraw{
      .picture = std::move(pixels), .center = node.rect.pose.position, .size = node.rect.ScaledSize(), .tint = tint});
}

// Parts are appended in their stored order, so a later part on one object is drawn over an earlier
// one. The casts rely on part.kind matching the component's real type.
void AddNode(DrawList& list, const UiNode& node) {
  for (const UiPart& part : node.parts) {
    const Component& c = *part.component;
    if (!c.Enabled()) continue;
    switch (part.kind) {
      case UiPart::Kind::Image:
        AddImage(list, static_cast<const Image&>(c), node);
        break;
      case UiPart::Kind::Text:
        AddText(list, static_cast<const Text&>(c), node);
        break;
      case UiPart::Kind::Scrollbar:
        AddScrollbar(list, static_cast<const Scrollbar&>(c), node);
        break;
      case UiPart::Kind::Picture:
        AddPicture(list, static_cast<const pd::Picture&>(c), node);
        break;
      default:
        break;  // buttons tint their images; the rest are not drawn
    }
  }
}

}  // namespace

void CollectUiDrawing(DrawList& list) {
  // Layout has to come before CollectUiNodes, whose rects would otherwise show the grid children
  // where they were before.
  ApplyGridLayouts();
  for (const UiNode& node : CollectUiNodes())
    if (node.alpha > 0.0f) AddNode(list, node);
  if (const InputSystem* input = InputSystem::Current()) AddFocusRing(list, input->Focus());
}

}  // namespace pd::engine
