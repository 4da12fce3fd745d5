/*
 * Turns a DrawList into an ordered list of commands over one shared mesh, with side lists for
 * texts, pictures and discs. Shapes and trails append triangles to the mesh; before a text,
 * picture or disc is recorded, CloseGeometry makes a command of the indices gathered so far, which
 * keeps command order equal to painting order. Build sets the viewport and scales that the Add
 * methods read, then works from back to front. Scratch buffers are members reused from item to
 * item, so a builder handles one frame at a time.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "engine/render/Backdrop.h"
#include "engine/render/FillClip.h"
#include "engine/render/ShapeOutline.h"
#include "engine/ui/UiAnchor.h"

namespace pd::engine {
namespace {

// UI drop shadows, in canvas units: how far below and how soft.
constexpr Vec2 kUiShadowOffset{0.0f, 9.0f};
constexpr float kUiShadowSoftness = 18.0f;

// A negative size, as a mirrored item may have, still gives a positive half-size; AddShape would
// otherwise drop it as too small.
Vec2 Abs(Vec2 v) { return {std::abs(v.x), std::abs(v.y)}; }

// Outline points closer than this (pixels) are merged: below a pixel they add nothing, and a
// rasteriser that snaps vertices to whole pixels could fold them over each other.
constexpr float kMinPointSpacing = 1.0f;

void AppendSpaced(std::vector<Vec2>& out, Vec2 p) {
  if (!out.empty() && (p - out.back()).SquaredLength() < kMinPointSpacing * kMinPointSpacing) return;
  out.push_back(p);
}

// The mean of the corners, not the centre of the area; for a convex outline it lies inside. No
// points give the origin.
Vec2 Centroid(std::span<const Vec2> points) {
  Vec2 sum{};
  for (const Vec2 p : points) sum = sum + p;
  return points.empty() ? sum : sum / static_cast<float>(points.size());
}

// The hint in the bar below a letterboxed portrait frame, as tall as the bar above it.
TextRun TurnHint(const Viewport& viewport) {
  // A viewport 1080 wide and 608 high at x 0, y 600 gives a box from y 1208 to 1808 and text 64.8
  // pixels high.
  TextRun run;
  run.text = kTurnHint;
  run.pixelSize = static_cast<float>(viewport.width) * 0.06f;
  run.bold = true;
  run.boxMin = {static_cast<float>(viewport.x), static_cast<float>(viewport.y + viewport.height)};
  run.boxMax = run.boxMin + Vec2{static_cast<float>(viewport.width), static_cast<float>(viewport.y)};
  run.color = palette::kTurnHint;
  return run;
}

}  // namespace

// Build gives this rectangle to the backdrop alone; world and UI items are still placed by the
// viewport itself.
Viewport BackdropArea(const Viewport& viewport) {
  const PixelRect drawn = viewport.Drawn();
  return {drawn.x, drawn.y, drawn.width, drawn.height};
}

void FrameBuilder::Build(const DrawList& list, const Viewport& viewport) {
  mesh_.Clear();
  commands_.clear();
  texts_.clear();
  pictures_.clear();
  discs_.clear();
  // Must restart together with the mesh: a start left over from a longer frame would make
  // CloseGeometry drop the first triangles.
  geometryStart_ = 0;
  viewport_ = viewport;
  camera_ = list.camera;
  pixelsPerUnit_ = camera_.PixelsPerUnit(viewport.Size());
  canvasScale_ = CanvasScale(viewport);

  AddBackdrop(mesh_, BackdropArea(viewport), list.background.WithAlpha(1.0f), list.backgroundStyle,
              list.backgroundShade);
  // Closed at once, so that the backdrop has a command of its own kind and does not merge with the
  // first sprites.
  CloseGeometry(FrameCommand::Kind::Backdrop);
  OrderSpritesAndTrails(list, order_);
  for (const LayeredItem& item : order_) {
    if (item.kind == LayeredItem::Kind::Sprite) {
      AddSprite(list.sprites[item.index]);
    } else {
      AddTrail(list, list.trails[item.index]);
    }
  }
  list.VisitParticles([this](const ParticleDraw& particle) { AddParticle(particle); });
  for (const WorldTextDraw& text : list.texts) AddWorldText(text);
  for (const UiDraw& item : list.ui) {
    std::visit([this](const auto& ui) { AddUi(ui); }, item);
  }
  // Shapes added since the last text, picture or disc have no command yet; without this call they
  // would not be drawn.
  CloseGeometry();
  // Kept apart from the commands, and reset when no hint is wanted so that an earlier frame's hint
  // does not linger.
  barText_ = viewport.turnHint ? std::optional<TextRun>(TurnHint(viewport)) : std::nullopt;
}

void FrameBuilder::AddSprite(const SpriteDraw& sprite) {
  ShapeRequest request;
  request.shape = sprite.shape;
  request.style = sprite.style;
  request.center = WorldToScreen(camera_, sprite.position, viewport_);
  if (sprite.screenAnchor != UiAnchor::Center) {
    // Moved on screen as an anchored UI element moves: canvas units, y up.
    const Vec2 shift = PlaceAnchor(sprite.screenAnchor, {}, viewport_).shift;
    // With a canvas scale of 0.5, a shift of (100, 40) moves the sprite 50 pixels right and 20 up.
    request.center = request.center + Vec2{shift.x * canvasScale_, -shift.y * canvasScale_};
  }
  request.halfSize = Abs(sprite.size) * (0.5f * pixelsPerUnit_);
  request.rotation = sprite.rotation;
  request.color = sprite.color;
  request.outlineColor = sprite.outlineColor;
  request.outlineWidth = sprite.outlineWidth * pixelsPerUnit_;
  AddShape(request);
}

// Points are thinned to about half the strip's width apart, so that a widened trail turns
// through segments long enough to join without folding; the oldest and the newest point stay.
void FrameBuilder::AddTrail(const DrawList& list, const TrailDraw& trail) {
  const TrailLook look{trail.width * 0.5f * pixelsPerUnit_, trail.tailWidthScale, trail.headColor, trail.tailColor,
                       kEdgeFeather};
  // A trail 0.5 units wide at 20 pixels per unit has a half-width of 5 pixels, so kept points lie
  // at least 5 apart.
  const float spacing = std::max(kMinPointSpacing, look.halfWidth);
  samples_.clear();
  // A point too close to the last kept one is left out; when the newest is, it is looked at
  // once the walk is done.
  bool newestLeftOut = false;
  TrailSample leftOut{};
  list.VisitPointsOf(trail, [&](const TrailPoint& point) {
    const TrailSample sample{WorldToScreen(camera_, point.position, viewport_), point.age};
    newestLeftOut =
        !samples_.empty() && (sample.position - samples_.back().position).SquaredLength() < spacing * spacing;
    if (newestLeftOut)
      leftOut = sample;
    else
      samples_.push_back(sample);
  });
  // The flag is set only when a sample was already kept, so back() is valid here. With spacing 5
  // and points at 0, 3, 6 and 8 on a line, the walk keeps 0 and 6, then 8 replaces 6.
  if (newestLeftOut) {
    // The head stands in for the last kept point; with only the oldest kept it joins on,
    // unless closer than a pixel, which would only fold the strip.
    const bool tooClose =
        (leftOut.position - samples_.back().position).SquaredLength() < kMinPointSpacing * kMinPointSpacing;
    if (samples_.size() > 1 || tooClose)
      samples_.back() = leftOut;
    else
      samples_.push_back(leftOut);
  }
  ThinTrailSamples(samples_, kTrailTolerance, thinned_);
  AddTrailStrip(mesh_, thinned_, look);
}

void FrameBuilder::AddParticle(const ParticleDraw& particle) {
  ShapeRequest request;
  request.shape = particle.shape;
  request.center = WorldToScreen(camera_, particle.position, viewport_);
  const float half = std::abs(particle.size) * 0.5f * pixelsPerUnit_;
  // A circle looks the same at any angle, so the disc path can leave out the rotation.
  if (useDiscs_ && particle.shape == SpriteShape::Circle) {
    AddDisc(request.center, half, particle.color);
    return;
  }
  request.halfSize = {half, half};
  request.rotation = particle.rotation;
  request.color = particle.color;
  AddShape(request);
}

// The edge as a circle's triangles fade it (MeshBuilder::Fill): from half the feather
// inside, but no deeper than half the radius, to half the feather outside.
void FrameBuilder::AddDisc(Vec2 center, float radius, Color color) {
  if (color.a <= 0.0f || radius < 0.05f) return;
  CloseGeometry();
  const float half = kEdgeFeather * 0.5f;
  // With a feather of 1, a radius of 0.6 fades from 0.3 to 1.1: the half-radius cap keeps the
  // inner edge above zero.
  discs_.push_back({center, radius - std::min(half, 0.5f * radius), radius + half, color});
  // CloseGeometry has just run, so a Discs command still at the back means nothing was drawn in
  // between, and this disc directly follows that command's last one.
  if (!commands_.empty() && commands_.back().kind == FrameCommand::Kind::Discs) {
    ++commands_.back().count;
  } else {
    commands_.push_back({FrameCommand::Kind::Discs, discs_.size() - 1, 1});
  }
}

void FrameBuilder::AddWorldText(const WorldTextDraw& text) {
  const Vec2 anchor = WorldToScreen(camera_, text.position, viewport_);
  // Both corners of the box are the anchor, so the text aligns to a point; wrapping is off because
  // such a box has no width.
  AddText({text.text, text.fontSize * pixelsPerUnit_, text.bold, text.align, anchor, anchor, false, text.color,
           text.dropShadow});
}

template <class UiBox>
FrameBuilder::ShapeRequest FrameBuilder::UiBoxRequest(const UiBox& box) const {
  // Works for both box types through their equally named fields; shape, style and corner radius
  // are left to the caller.
  ShapeRequest request;
  request.center = CanvasToScreen(box.center, viewport_);
  request.halfSize = Abs(box.size) * (0.5f * canvasScale_);
  request.rotation = box.rotation;
  request.color = box.color;
  request.outlineColor = box.outlineColor;
  request.outlineWidth = box.outlineWidth * canvasScale_;
  request.fill = box.fill;
  request.fillAmount = box.fillAmount;
  request.dropShadow = box.dropShadow;
  return request;
}

void FrameBuilder::AddUi(const UiRectDraw& rect) {
  ShapeRequest request = UiBoxRequest(rect);
  request.shape = SpriteShape::Box;
  // A radius of 0 or more sends AddShape down its rounded-rectangle path; the clamp keeps a
  // negative input on it too.
  request.cornerRadius = std::max(rect.cornerRadius, 0.0f) * canvasScale_;
  AddShape(request);
}

void FrameBuilder::AddUi(const UiImageDraw& image) {
  ShapeRequest request = UiBoxRequest(image);
  request.shape = image.shape;
  request.style = image.style;
  AddShape(request);
}

void FrameBuilder::AddUi(const UiTextDraw& text) {
  const Vec2 center = CanvasToScreen(text.center, viewport_);
  const Vec2 half = Abs(text.size) * (0.5f * canvasScale_);
  AddText({text.text, text.fontSize * canvasScale_, text.bold, text.align, center - half, center + half, text.wrap,
           text.color, text.dropShadow});
}

void FrameBuilder::AddUi(const UiPictureDraw& picture) {
  if (!picture.picture || picture.picture->width <= 0 || picture.picture->height <= 0 || picture.tint.a <= 0.0f) return;
  const Vec2 center = CanvasToScreen(picture.center, viewport_);
  const Vec2 half = Abs(picture.size) * (0.5f * canvasScale_);
  CloseGeometry();
  // Holds a plain pointer, so the DrawList's shared_ptr must keep the picture alive until the
  // frame has been drawn.
  pictures_.push_back({picture.picture.get(), center - half, center + half, picture.tint});
  commands_.push_back({FrameCommand::Kind::Picture, pictures_.size() - 1, 1});
}

void FrameBuilder::AddShape(const ShapeRequest& request) {
  const Vec2 half = request.halfSize;
  // A clear fill does not hide the shape while it has a visible outline.
  const bool visible = request.color.a > 0.0f || (request.outlineWidth > 0.0f && request.outlineColor.a > 0.0f);
  if (!visible || half.x < 0.05f || half.y < 0.05f) return;
  const bool partial = request.fill != FillMode::None && request.fillAmount < 1.0f;
  if (partial && request.fillAmount <= 0.0f) return;
  const bool ring = request.shape == SpriteShape::Ring;
  constexpr float kQuarter = std::numbers::pi_v<float> * 0.5f;

  // 1. The outline in the shape's own frame, cut down to the filled part.
  local_.clear();
  Vec2 fanCenter{};
  // Limits how far the soft edge may reach inwards, so that it cannot pass the middle of a thin
  // shape.
  float maxInset = 0.5f * std::min(half.x, half.y);
  if (ring && partial) {
    // A partial ring is an open arc rather than a clipped outline. An amount of 0.25 sweeps from
    // 90 degrees down to 0, from 12 to 3 o'clock.
    const float sweep = 2.0f * std::numbers::pi_v<float> * request.fillAmount;
    AppendArc(local_, {}, half, kQuarter, kQuarter - sweep, CircleSegments(std::max(half.x, half.y)));
  } else if (request.cornerRadius >= 0.0f) {
    AppendRoundedRect(local_, half, request.cornerRadius);
  } else {
    AppendShapeOutline(local_, request.shape, half, request.style);
  }
  if (partial && !ring && request.fill == FillMode::Horizontal) {
    // With a half-width of 100 and 0.05 filled, the limit is -90. The 10 pixel strip no longer
    // contains the origin, so the fan centre moves to its centroid, and the inset is capped at 5.
    const float limit = -half.x + 2.0f * half.x * request.fillAmount;
    ClipLeftOf(local_, limit, clipped_);
    local_.swap(clipped_);
    if (limit < 0.0f) fanCenter = Centroid(local_);
    maxInset = std::min(maxInset, 0.5f * (limit + half.x));
  } else if (partial && !ring) {
    ClipRadial(local_, request.fillAmount, clipped_);
    local_.swap(clipped_);
  }

  // 2. Onto the screen: rotate counter-clockwise, flip y down.
  const float radians = request.rotation * std::numbers::pi_v<float> / 180.0f;
  // Rotation follows clipping, so the fill direction turns with the shape. At 90 degrees the local
  // point (10, 0) lands 10 pixels above the centre.
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const bool closed = !(ring && partial);
  const auto place = [&](Vec2 p) {
    return Vec2{request.center.x + p.x * c - p.y * s, request.center.y - (p.x * s + p.y * c)};
  };
  screen_.clear();
  for (const Vec2 p : local_) AppendSpaced(screen_, place(p));
  // A closed outline joins its last point to its first, so the two need the same spacing as
  // neighbours. An open arc keeps both ends.
  while (closed && screen_.size() > 1 &&
         (screen_.back() - screen_.front()).SquaredLength() < kMinPointSpacing * kMinPointSpacing) {
    screen_.pop_back();
  }
  const Vec2 center = place(fanCenter);
  const float thickness = ring ? RingThickness(half, request.style) : 0.0f;

  // 3. Shadow, body, outline.
  if (request.dropShadow) {
    // Added in screen pixels after rotation, so the shadow falls below the shape however it is
    // turned.
    const Vec2 offset = kUiShadowOffset * canvasScale_;
    const float softness = kUiShadowSoftness * canvasScale_;
    const Color shadow =
        palette::kShadow.WithAlpha(palette::kShadow.a * std::max(request.color.a, request.outlineColor.a));
    shadow_.clear();
    for (const Vec2 p : screen_) shadow_.push_back(p + offset);
    if (ring) {
      builder_.Band(shadow_, closed, -thickness, 0.0f, shadow, softness);
    } else {
      builder_.Fill(shadow_, center + offset, shadow, softness, maxInset);
    }
  }
  if (ring) {
    builder_.Band(screen_, closed, -thickness, 0.0f, request.color, kEdgeFeather);
  } else {
    builder_.Fill(screen_, center, request.color, kEdgeFeather, maxInset);
  }
  if (request.outlineWidth > 0.0f && request.outlineColor.a > 0.0f) {
    // Each edge of a ring gets a line of at most half the band: with thickness 6 and width 4 both
    // become 3 and meet without overlapping.
    const float width = ring ? std::min(request.outlineWidth, thickness * 0.5f) : request.outlineWidth;
    builder_.Band(screen_, closed, -width, 0.0f, request.outlineColor, kEdgeFeather);
    if (ring) builder_.Band(screen_, closed, -thickness, -thickness + width, request.outlineColor, kEdgeFeather);
  }
}

void FrameBuilder::AddText(const TextRun& run) {
  // Dropped before CloseGeometry, so text that shows nothing does not split the geometry around
  // it.
  if (run.text.empty() || run.color.a <= 0.0f || run.pixelSize < 1.0f) return;
  CloseGeometry();
  texts_.push_back(run);
  commands_.push_back({FrameCommand::Kind::Text, texts_.size() - 1, 1});
}

void FrameBuilder::CloseGeometry(FrameCommand::Kind kind) {
  // Covers the indices added since the last call: a start of 300 and an end of 360 give a command
  // of 60 from 300. With nothing new no command is added, so repeated calls do no harm.
  const std::size_t end = mesh_.indices.size();
  if (end > geometryStart_) commands_.push_back({kind, geometryStart_, end - geometryStart_});
  geometryStart_ = end;
}

}  // namespace pd::engine
