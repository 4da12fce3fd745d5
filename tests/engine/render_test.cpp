// The backend-neutral half of drawing: camera and canvas mapping, draw order, the triangles
// shapes and trails become, and the PNG writer (read back through libpng).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Camera2D.h"
#include "engine/render/Downsample.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/FrameBuilder.h"
#include "engine/pictures/PngFiles.h"
#include "engine/render/Viewport.h"
#include "support/PngReading.h"

namespace pd::engine {
namespace {

// Checks the drawing steps that need no graphics backend by comparing their results with
// hand-worked numbers. The frame tests fill a DrawList, pass it to FrameBuilder::Build with a
// viewport, then read back commands, mesh, text runs or discs. Shapes are judged mainly by area:
// Coverage sums triangle area times alpha, and ItemCoverage does so for what follows the backdrop,
// which must be the first command. The other tests cover mapping between world, canvas and screen,
// draw order, trail point storage, downsampling and PNG files. Several tests reuse one builder, so
// Build must replace the previous frame, not add to it.
constexpr float kPi = std::numbers::pi_v<float>;

// Compares the two axes separately, so the tolerance is a per-axis limit and not a distance. It is
// in the unit of the values passed in, pixels or world units. A failure is recorded without ending
// the test, so the remaining cases still run.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// ---- Mapping -------------------------------------------------------------------------------

TEST(RenderMapping, CameraPutsTheWorldOnScreenYDown) {
  const Vec2 size{1280.0f, 720.0f};
  // 720 pixels over a full height of 30 units gives 24 pixels a unit. The world point (1, 1)
  // therefore lands at 640 + 24 = 664 and 360 - 24 = 336, since world y points up and screen y
  // down.
  const Camera2D camera;  // centre (0, 0), half-height 15
  struct Case {
    Vec2 world;
    Vec2 screen;
  };
  const Case cases[] = {
      {{0.0f, 0.0f}, {640.0f, 360.0f}},   {{0.0f, 15.0f}, {640.0f, 0.0f}},
      {{0.0f, -15.0f}, {640.0f, 720.0f}}, {{-camera.HalfWidth(), 0.0f}, {0.0f, 360.0f}},
      {{1.0f, 1.0f}, {664.0f, 336.0f}},  // 24 pixels per unit
  };
  for (const Case& c : cases) {
    // The same pair is checked in both directions, so an error in one mapping can't be hidden by a
    // matching error in its inverse, as it could in a round trip alone.
    ExpectNear(camera.WorldToScreen(c.world, size), c.screen);
    ExpectNear(camera.ScreenToWorld(c.screen, size), c.world);
  }
  // Half the height doubles the scale to 720 / 15 = 48 pixels a unit, so one unit right of the
  // centre is 640 + 48 = 688.
  const Camera2D moved{{10.0f, -5.0f}, 7.5f};
  ExpectNear(moved.WorldToScreen({10.0f, -5.0f}, size), {640.0f, 360.0f});
  ExpectNear(moved.WorldToScreen({11.0f, -5.0f}, size), {688.0f, 360.0f});
  ExpectNear(moved.ScreenToWorld(moved.WorldToScreen({3.25f, 4.5f}, size), size), {3.25f, 4.5f});
}

TEST(RenderMapping, LetterboxKeepsSixteenByNineCentred) {
  struct Case {
    int width, height;
    Viewport expected;
  };
  // The side that is too long gets equal bars: 2000 wide leaves (2000 - 1280) / 2 = 360 on the
  // left. At 1000×1000 the height 562.5 rounds up to 563, and the odd bar space of 437 puts the
  // top at 218. A window without width gives an all-zero viewport.
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},    {1920, 1080, {0, 0, 1920, 1080}},  {2000, 720, {360, 0, 1280, 720}},
      {1000, 1000, {0, 218, 1000, 563}}, {1280, 1024, {0, 152, 1280, 720}}, {0, 600, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LetterboxViewport(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

// The canvas is 1920×1080 units with its origin in the middle and y up, whatever the window size.
// Here the frame is 1280×720 starting at x = 360, so a canvas unit is two thirds of a pixel and
// the origin falls at 360 + 640 = 1000. World points pass through the same viewport offset.
TEST(RenderMapping, CanvasCornersLandOnTheViewportCorners) {
  const Viewport viewport = LetterboxViewport(2000, 720);  // bars left and right
  ExpectNear(CanvasToScreen({0.0f, 0.0f}, viewport), {1000.0f, 360.0f});
  ExpectNear(CanvasToScreen({-960.0f, 540.0f}, viewport), {360.0f, 0.0f});
  ExpectNear(CanvasToScreen({960.0f, -540.0f}, viewport), {1640.0f, 720.0f});
  ExpectNear(ScreenToCanvas({360.0f, 0.0f}, viewport), {-960.0f, 540.0f});
  ExpectNear(ScreenToCanvas(CanvasToScreen({123.0f, -45.0f}, viewport), viewport), {123.0f, -45.0f});
  const Camera2D camera;
  ExpectNear(WorldToScreen(camera, {0.0f, 0.0f}, viewport), {1000.0f, 360.0f});
  ExpectNear(ScreenToWorld(camera, {360.0f, 0.0f}, viewport), {-camera.HalfWidth(), 15.0f});
}

// ---- Draw list and order ------------------------------------------------------------------

TEST(RenderOrder, SpritesAndTrailsShareOneSortingOrder) {
  // Each expected item names a kind and an index into that kind's own list, so {Trail, 1} is the
  // trail with order -10. Equal orders need a fixed rule: among the three items with order 5,
  // sprites 0 and 2 keep their list order and trail 0 comes after them. The trails have no points,
  // which must not drop them from the ordering.
  DrawList list;
  for (const int order : {5, 0, 5, -3}) {
    SpriteDraw sprite;
    sprite.sortingOrder = order;
    list.sprites.push_back(sprite);
  }
  for (const int order : {5, -10}) {
    TrailDraw trail;
    trail.sortingOrder = order;
    list.AddTrail(trail, {});
  }
  std::vector<LayeredItem> order;
  OrderSpritesAndTrails(list, order);
  using K = LayeredItem::Kind;
  const std::vector<LayeredItem> expected{{K::Trail, 1},  {K::Sprite, 3}, {K::Sprite, 1},
                                          {K::Sprite, 0}, {K::Sprite, 2}, {K::Trail, 0}};
  EXPECT_EQ(order, expected);
}

// A TrailDraw holds a start and a count into the shared point buffer, so PointsOf must keep each
// trail to its own slice: the second trail sees one point, not the two stored before it.
TEST(RenderOrder, TrailPointsLiveInOneBufferAndClearKeepsIt) {
  DrawList list;
  const std::vector<TrailPoint> first{{{0, 0}, 1.0f}, {{1, 0}, 0.0f}};
  const std::vector<TrailPoint> second{{{5, 5}, 0.0f}};
  list.AddTrail({}, first);
  list.AddTrail({}, second);
  ASSERT_EQ(list.PointsOf(list.trails[1]).size(), 1u);
  EXPECT_EQ(list.PointsOf(list.trails[1])[0].position, (Vec2{5, 5}));
  EXPECT_EQ(list.PointsOf(list.trails[0])[1].position, (Vec2{1, 0}));
  // This range starts inside the buffer of three points but asks for five, ending at 7. PointsOf
  // must answer with an empty range, not a shortened one and not a read past the end.
  TrailDraw stray;
  stray.firstPoint = 2;
  stray.pointCount = 5;
  EXPECT_TRUE(list.PointsOf(stray).empty());

  // Clearing empties both vectors but must keep the allocation, so a list refilled for the next
  // frame needn't allocate again for the same number of points.
  const std::size_t capacity = list.trailPoints.capacity();
  list.Clear();
  EXPECT_TRUE(list.trails.empty() && list.trailPoints.empty());
  EXPECT_EQ(list.trailPoints.capacity(), capacity);
}

// ---- Frame building -----------------------------------------------------------------------

// Coverage of a mesh range in square pixels: each triangle's area times its mean alpha.
// Soft edges fade half inside, half outside, so this is the shape's true area.
double Coverage(const FrameBuilder& frame, std::size_t first = 0, std::size_t count = SIZE_MAX) {
  const Mesh& mesh = frame.GetMesh();
  // The SIZE_MAX default means up to the end and is tested before adding, because first + SIZE_MAX
  // would wrap round for a nonzero first.
  const std::size_t end = std::min(mesh.indices.size(), count == SIZE_MAX ? mesh.indices.size() : first + count);
  double sum = 0.0;
  for (std::size_t i = first; i + 3 <= end; i += 3) {
    const MeshVertex& a = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
    const MeshVertex& b = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 1])];
    const MeshVertex& c = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 2])];
    // Half the cross product of two edges is the triangle's area. The absolute value makes winding
    // irrelevant, so triangles turned opposite ways can't cancel out.
    const double area = std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                 (c.position.x - a.position.x) * (b.position.y - a.position.y)) *
                        0.5;
    // Alpha runs linearly across a triangle, so the mean of its corners times the area is the
    // exact total. An edge strip going from 1 to 0 counts as half its area.
    sum += area * (a.color.a + b.color.a + c.color.a) / 3.0;
  }
  return sum;
}

// Coverage of everything after the backdrop.
double ItemCoverage(const FrameBuilder& frame) {
  const auto commands = frame.Commands();
  EXPECT_FALSE(commands.empty());
  EXPECT_EQ(commands[0].kind, FrameCommand::Kind::Backdrop);
  // Items are taken to follow the backdrop in the index array, so the backdrop's end is where they
  // start.
  const std::size_t start = commands[0].first + commands[0].count;
  return Coverage(frame, start, frame.GetMesh().indices.size() - start);
}

// Leaves position, rotation, colour and outline at their defaults, so a test built on it changes
// just what it is about. The default position is the world origin, which the default camera puts
// in mid-frame.
DrawList OneSprite(SpriteShape shape, Vec2 size, ShapeStyle style = {}) {
  DrawList list;
  SpriteDraw sprite;
  sprite.shape = shape;
  sprite.size = size;
  sprite.style = style;
  list.sprites.push_back(sprite);
  return list;
}

TEST(RenderFrame, EveryShapeCoversItsArea) {
  // At 1280×720 a world unit is 24 pixels; 10×10 units is 240×240 pixels.
  const double w = 240.0;
  const double h = 240.0;
  const double r = w / 2.0;
  // A star with n tips splits into 2n triangles from the centre, each with sides outer and inner
  // and the angle pi / n between them, so n × outer × inner × sin(pi / n) in all. Five tips with
  // radii 120 and 54 give about 19044 square pixels.
  const auto star = [](double outer, double inner, int tips) { return tips * outer * inner * std::sin(kPi / tips); };
  struct Case {
    SpriteShape shape;
    Vec2 size;
    double area;
  };
  // The factors 0.35, 0.7, 0.45 and 0.78 and the tip counts 5 and 14 follow from the default
  // ShapeStyle and the shapes themselves, so changing those defaults means changing this table. A
  // capsule is a rectangle plus two half discs: 10×5 units gives 120 × 120 + pi × 60², about
  // 25710. Its long side may be either axis, hence the two cases.
  const Case cases[] = {
      {SpriteShape::Circle, {10, 10}, kPi * r * r},
      {SpriteShape::Circle, {10, 5}, kPi * r * r / 2.0},
      {SpriteShape::Box, {10, 5}, w * h / 2.0},
      {SpriteShape::RoundedBox, {10, 10}, w * h - (4.0 - kPi) * (0.35 * r) * (0.35 * r)},
      {SpriteShape::Ring, {10, 10}, kPi * (r * r - 0.7 * r * 0.7 * r)},
      {SpriteShape::Star, {10, 10}, star(r, 0.45 * r, 5)},
      {SpriteShape::Spikes, {10, 10}, star(r, 0.78 * r, 14)},
      {SpriteShape::Triangle, {10, 10}, w * h / 2.0},
      {SpriteShape::Capsule, {10, 5}, (w - h / 2.0) * h / 2.0 + kPi * (h / 4.0) * (h / 4.0)},
      {SpriteShape::Capsule, {5, 10}, (h - w / 2.0) * w / 2.0 + kPi * (w / 4.0) * (w / 4.0)},
      {SpriteShape::Diamond, {10, 10}, w * h / 2.0},
      {SpriteShape::Hexagon, {10, 10}, 1.5 * std::sqrt(3.0) * r * r},
  };
  FrameBuilder frame;
  for (const Case& c : cases) {
    frame.Build(OneSprite(c.shape, c.size), Viewport{});
    // The tolerance is one percent of the expected area, which leaves room for curves built from
    // straight segments.
    EXPECT_NEAR(ItemCoverage(frame), c.area, c.area * 0.01) << "shape " << static_cast<int>(c.shape);
  }
}

TEST(RenderFrame, ShapeStyleChangesTheShape) {
  FrameBuilder frame;
  const double r = 120.0;
  // Thickness is a share of the outer radius: 0.5 leaves a hole of radius 60 in a disc of 120, so
  // a quarter of the disc's area is missing.
  frame.Build(OneSprite(SpriteShape::Ring, {10, 10}, {.thickness = 0.5f}), Viewport{});
  EXPECT_NEAR(ItemCoverage(frame), kPi * (r * r - 0.25 * r * r), 300.0);
  frame.Build(OneSprite(SpriteShape::Star, {10, 10}, {.points = 8, .innerRatio = 0.6f}), Viewport{});
  EXPECT_NEAR(ItemCoverage(frame), 8 * r * 0.6 * r * std::sin(kPi / 8), 300.0);
  frame.Build(OneSprite(SpriteShape::RoundedBox, {10, 10}, {.roundness = 1.0f}), Viewport{});
  EXPECT_NEAR(ItemCoverage(frame), kPi * r * r, 300.0);  // fully round: a circle
}

TEST(RenderFrame, SpritesSitWhereTheCameraSaysAndTurnCounterClockwise) {
  DrawList list = OneSprite(SpriteShape::Box, {4, 1});  // 96×24 pixels
  list.sprites[0].position = {10, 5};
  list.sprites[0].rotation = 90.0f;
  FrameBuilder frame;
  frame.Build(list, Viewport{});
  Vec2 low{1e9f, 1e9f};
  Vec2 high{-1e9f, -1e9f};
  const auto commands = frame.Commands();
  const Mesh& mesh = frame.GetMesh();
  // The loop uses the backdrop's count as its starting index, which relies on the backdrop's range
  // beginning at index 0. The same holds for the later loops that start this way.
  for (std::size_t i = commands[0].count; i < mesh.indices.size(); ++i) {
    const MeshVertex& v = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
    if (v.color.a < 0.5f) continue;  // the soft rim
    low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
    high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
  }
  // World (10, 5) is 240 pixels right of the middle and 120 above it. After the quarter turn the
  // 96×24 box stands upright, so its half extents are 12 across and 48 down.
  const Vec2 center{640.0f + 240.0f, 360.0f - 120.0f};
  ExpectNear(low, center - Vec2{12.0f, 48.0f}, 1.0f);
  ExpectNear(high, center + Vec2{12.0f, 48.0f}, 1.0f);
}

TEST(RenderFrame, OutlinesSitInsideTheEdge) {
  DrawList list = OneSprite(SpriteShape::Box, {10, 10});
  list.sprites[0].color = list.sprites[0].color.WithAlpha(0.0f);  // outline only
  list.sprites[0].outlineWidth = 1.0f;                            // 24 pixels
  FrameBuilder frame;
  frame.Build(list, Viewport{});
  // The outline takes 24 pixels from both ends of each side, leaving a clear square of 240 - 48 =
  // 192. With the fill transparent, the frame of 57600 - 36864 = 20736 square pixels is what
  // remains. An outline centred on the edge or outside it would cover a different area.
  EXPECT_NEAR(ItemCoverage(frame), 240.0 * 240.0 - 192.0 * 192.0, 200.0);
}

TEST(RenderFrame, FillAmountsCutTheShape) {
  struct Case {
    SpriteShape shape;
    FillMode fill;
    float amount;
    double fraction;
  };
  // Fractions are of the shape's area. A box filled radially to 0.125 is a triangle from the
  // centre to the top middle and a corner: 200 × 200 / 2 = 20000 of 160000 square pixels. The
  // horizontally filled ring must also match its amount in area; a straight cut at 30 percent of
  // the width would give about 0.34 for a ring with a hole of 0.7 its radius. With FillMode::None
  // the amount is ignored.
  const Case cases[] = {
      {SpriteShape::Box, FillMode::Horizontal, 0.25f, 0.25},  {SpriteShape::Box, FillMode::Horizontal, 0.8f, 0.8},
      {SpriteShape::Circle, FillMode::Horizontal, 0.5f, 0.5}, {SpriteShape::Circle, FillMode::Radial, 0.25f, 0.25},
      {SpriteShape::Circle, FillMode::Radial, 0.9f, 0.9},     {SpriteShape::Box, FillMode::Radial, 0.125f, 0.125},
      {SpriteShape::Ring, FillMode::Radial, 0.5f, 0.5},       {SpriteShape::Ring, FillMode::Horizontal, 0.3f, 0.3},
      {SpriteShape::Box, FillMode::None, 0.25f, 1.0},         {SpriteShape::Box, FillMode::Horizontal, 0.0f, 0.0},
      {SpriteShape::Box, FillMode::Radial, 1.0f, 1.0},
  };
  FrameBuilder frame;
  for (const Case& c : cases) {
    DrawList list;
    UiImageDraw image;
    image.shape = c.shape;
    image.size = {600, 600};  // 400×400 pixels at 720 high
    // The unfilled shape is built first as the divisor, so the check compares two meshes of the
    // same shape and doesn't depend on how closely its curves are approximated.
    image.fill = FillMode::None;
    list.ui.push_back(image);
    frame.Build(list, Viewport{});
    const double whole = ItemCoverage(frame);
    std::get<UiImageDraw>(list.ui[0]).fill = c.fill;
    std::get<UiImageDraw>(list.ui[0]).fillAmount = c.amount;
    frame.Build(list, Viewport{});
    EXPECT_NEAR(ItemCoverage(frame) / whole, c.fraction, 0.01)
        << "shape " << static_cast<int>(c.shape) << " fill " << static_cast<int>(c.fill) << " " << c.amount;
  }
}

// An area check can't tell which quarter was filled, so this one looks at vertex positions.
// Starting at another hour or running the other way would put vertices left of x = 640 or below y
// = 360. The 2 pixels of slack are for the soft edge, whose transparent vertices are tested too.
TEST(RenderFrame, RadialFillStartsAtTwelveAndRunsClockwise) {
  DrawList list;
  UiImageDraw pie;
  pie.size = {600, 600};
  pie.fill = FillMode::Radial;
  pie.fillAmount = 0.25f;  // the top-right quarter
  list.ui.push_back(pie);
  FrameBuilder frame;
  frame.Build(list, Viewport{});
  const auto commands = frame.Commands();
  const Mesh& mesh = frame.GetMesh();
  for (std::size_t i = commands[0].count; i < mesh.indices.size(); ++i) {
    const Vec2 p = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])].position;
    EXPECT_GE(p.x, 640.0f - 2.0f);
    EXPECT_LE(p.y, 360.0f + 2.0f);  // screen y down: above the centre
  }
}

TEST(RenderFrame, TrailsAreRibbonsWithRoundCaps) {
  DrawList list;
  TrailDraw trail;
  trail.width = 2.0f;  // 48 pixels
  trail.headColor = trail.tailColor = palette::kSky;
  const std::vector<TrailPoint> straight{{{-5, 0}, 1.0f}, {{0, 0}, 0.5f}, {{5, 0}, 0.0f}};  // 240 pixels
  list.AddTrail(trail, straight);
  FrameBuilder frame;
  frame.Build(list, Viewport{});
  // The two round ends together make one full disc of radius 24, added to the 240×48 strip: 11520
  // + 1810, about 13330 square pixels. The middle point lies on the straight line and must add no
  // area.
  EXPECT_NEAR(ItemCoverage(frame), 240.0 * 48.0 + kPi * 24.0 * 24.0, 100.0);

  // A bounce: the strip must stay within its width of the path, with no spear at the turn.
  list.Clear();
  const std::vector<TrailPoint> bounce{{{-5, 5}, 1.0f}, {{0, -5}, 0.5f}, {{5, 5}, 0.0f}};
  list.AddTrail(trail, bounce);
  frame.Build(list, Viewport{});
  const auto commands = frame.Commands();
  const Mesh& mesh = frame.GetMesh();
  float lowest = -1e9f;
  for (std::size_t i = commands[0].count; i < mesh.indices.size(); ++i) {
    lowest = std::max(lowest, mesh.vertices[static_cast<std::size_t>(mesh.indices[i])].position.y);
  }
  // Screen y grows downwards, so the largest y is the lowest point. The turn is at 360 + 120 =
  // 480; half the width and a pixel of soft edge allow 505. A sharp mitred corner at this angle
  // would reach about 54 pixels below the turn, to 534, and fail.
  EXPECT_LE(lowest, 360.0f + 120.0f + 24.0f + 1.0f);
}

TEST(RenderFrame, TrailsFadeFromHeadToTail) {
  DrawList list;
  TrailDraw trail;
  trail.headColor = palette::kCoral;
  trail.tailColor = palette::kCoral.WithAlpha(0.0f);
  const std::vector<TrailPoint> points{{{-5, 0}, 1.0f}, {{5, 0}, 0.0f}};
  list.AddTrail(trail, points);
  FrameBuilder frame;
  frame.Build(list, Viewport{});
  const Mesh& mesh = frame.GetMesh();
  // The starting values are the opposite of what is expected, so if no vertex lies near an end,
  // the checks below fail instead of passing on nothing.
  float tailAlpha = 1.0f;
  float headAlpha = 0.0f;
  for (std::size_t i = frame.Commands()[0].count; i < mesh.indices.size(); ++i) {
    const MeshVertex& v = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
    if (std::abs(v.position.y - 360.0f) > 0.5f) continue;  // the centre line
    // The ribbon's centre line runs from x = 520 to x = 760, so these limits select vertices
    // within 20 pixels of each end or beyond it.
    if (v.position.x < 640.0f - 100.0f) tailAlpha = std::min(tailAlpha, std::max(v.color.a, 0.0f));
    if (v.position.x > 640.0f + 100.0f) headAlpha = std::max(headAlpha, v.color.a);
  }
  EXPECT_LT(tailAlpha, 0.05f);
  EXPECT_GT(headAlpha, 0.95f);
}

TEST(RenderFrame, TextRunsInterleaveWithUiInOrderAndScaleWithTheFrame) {
  DrawList list;
  list.texts.push_back({"world", {1, 1}, 2.0f, palette::kInk, TextAlign::Left, false, false});
  UiRectDraw panel;
  list.ui.emplace_back(panel);
  UiTextDraw label;
  label.text = "label";
  label.center = {-480, 270};
  label.size = {600, 150};
  label.fontSize = 60.0f;
  label.wrap = true;
  list.ui.emplace_back(label);
  list.ui.emplace_back(UiTextDraw{});  // empty text draws nothing
  list.ui.emplace_back(panel);

  FrameBuilder frame;
  frame.Build(list, LetterboxViewport(1920, 1200));  // 1920×1080 at y 60
  using K = FrameCommand::Kind;
  std::vector<K> kinds;
  for (const FrameCommand& command : frame.Commands()) kinds.push_back(command.kind);
  // World text comes before the UI. The two panels stay separate geometry steps because the label
  // between them must be drawn after the first and before the second. The empty text adds neither
  // a command nor a run.
  EXPECT_EQ(kinds, (std::vector<K>{K::Backdrop, K::Text, K::Geometry, K::Text, K::Geometry}));

  ASSERT_EQ(frame.Texts().size(), 2u);
  const TextRun& world = frame.Texts()[0];
  EXPECT_EQ(world.text, "world");
  EXPECT_FLOAT_EQ(world.pixelSize, 2.0f * 36.0f);  // 1080 / 30 pixels per unit
  // World text has a point for a box, so both corners are equal: one unit right and up from the
  // centre (960, 600) is (996, 564).
  ExpectNear(world.boxMin, {960.0f + 36.0f, 60.0f + 540.0f - 36.0f});
  ExpectNear(world.boxMax, world.boxMin);
  const TextRun& ui = frame.Texts()[1];
  EXPECT_FLOAT_EQ(ui.pixelSize, 60.0f);
  EXPECT_TRUE(ui.wrap);
  // At 1080 high a canvas unit is one pixel. The label's centre is (960 - 480, 600 - 270) = (480,
  // 330), and half of 600×150 on either side gives the box from (180, 255) to (780, 405).
  ExpectNear(ui.boxMin, {480.0f - 300.0f, 60.0f + 270.0f - 75.0f});
  ExpectNear(ui.boxMax, {480.0f + 300.0f, 60.0f + 270.0f + 75.0f});
}

// Drawing discs separately must not change the drawing order. Runs of round particles may share a
// step, but the square one splits them, which gives backdrop, sprite, three discs, square, one
// disc and text.
TEST(RenderFrame, RoundParticlesComeAsDiscsWhenTheBackendFillsThem) {
  // At 1280×720 a world unit is 24 pixels: a particle 1 unit across has a 12-pixel radius.
  DrawList list;
  list.sprites.push_back({});
  ParticleDraw round;
  round.size = 1.0f;
  round.position = {2, 0};
  round.color = palette::kWhite.WithAlpha(0.5f);
  ParticleDraw square = round;
  square.shape = SpriteShape::Box;
  ParticleDraw tiny = round;
  tiny.size = 0.05f;  // a 0.6-pixel radius: the edge reaches half of it in, no further
  list.particles = {round, round, tiny, square, round};
  list.texts.push_back({"after", {0, 0}, 1.0f, palette::kInk, TextAlign::Left, false, false});

  FrameBuilder frame;
  frame.Build(list, Viewport{});
  EXPECT_TRUE(frame.Discs().empty()) << "off at first: every particle is triangles";
  const std::size_t triangles = frame.GetMesh().indices.size();

  frame.SetDiscs(true);
  frame.Build(list, Viewport{});
  using K = FrameCommand::Kind;
  std::vector<std::pair<K, std::size_t>> steps;
  // For a Discs step the count is a number of discs, whereas for geometry it is a number of mesh
  // indices.
  for (const FrameCommand& command : frame.Commands()) steps.emplace_back(command.kind, command.count);
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[1].first, K::Geometry) << "the sprite";
  EXPECT_EQ(steps[2], (std::pair{K::Discs, std::size_t{3}})) << "neighbouring discs in one step";
  EXPECT_EQ(steps[3].first, K::Geometry) << "the square particle stays triangles, in its place";
  EXPECT_EQ(steps[4], (std::pair{K::Discs, std::size_t{1}}));
  EXPECT_EQ(steps[5].first, K::Text);
  EXPECT_LT(frame.GetMesh().indices.size(), triangles);

  ASSERT_EQ(frame.Discs().size(), 4u);
  const Disc& disc = frame.Discs()[0];
  ExpectNear(disc.center, {640.0f + 48.0f, 360.0f});
  EXPECT_FLOAT_EQ(disc.inner, 12.0f - kEdgeFeather * 0.5f);
  EXPECT_FLOAT_EQ(disc.outer, 12.0f + kEdgeFeather * 0.5f);
  EXPECT_FLOAT_EQ(disc.color.a, 0.5f);
  // Disc 2 is the tiny particle, as discs keep the order of the particle list and the square one
  // takes no slot. Its radius is 0.05 × 24 / 2 = 0.6 pixels, so the inner radius stops at 0.3.
  EXPECT_FLOAT_EQ(frame.Discs()[2].inner, 0.6f * 0.5f);
}

TEST(RenderFrame, DropShadowsAddASoftCopyBelow) {
  DrawList list;
  UiRectDraw button;
  button.size = {300, 120};
  button.cornerRadius = 60;
  list.ui.emplace_back(button);
  FrameBuilder frame;
  frame.Build(list, Viewport{});
  const double plain = ItemCoverage(frame);
  std::get<UiRectDraw>(list.ui[0]).dropShadow = true;
  frame.Build(list, Viewport{});
  const double shadowed = ItemCoverage(frame);
  // The shadow is the button's shape again at the shadow colour's alpha. Most of it lies behind
  // the button, yet it counts in full because Coverage ignores overlap, so the gain is the plain
  // area times that alpha.
  EXPECT_NEAR(shadowed - plain, plain * palette::kShadow.a, plain * 0.05);
}

// An empty list must still give exactly one command, the backdrop. The viewport is offset and
// smaller than the default, and the area is checked as a lower bound, so a style may cover more
// than the frame but not less.
TEST(RenderFrame, BackdropCoversTheViewportInEveryStyle) {
  const Viewport viewport{100, 50, 640, 360};
  for (const BackgroundStyle style : {BackgroundStyle::Flat, BackgroundStyle::Gradient, BackgroundStyle::Vignette}) {
    DrawList list;
    list.backgroundStyle = style;
    FrameBuilder frame;
    frame.Build(list, viewport);
    ASSERT_EQ(frame.Commands().size(), 1u);
    const FrameCommand backdrop = frame.Commands()[0];
    EXPECT_EQ(backdrop.kind, FrameCommand::Kind::Backdrop);
    // The vignette spills past the frame (it is clipped), so count only what lies inside.
    EXPECT_GE(Coverage(frame, backdrop.first, backdrop.count), 640.0 * 360.0 * 0.999) << static_cast<int>(style);
  }
}

TEST(RenderFrame, ReusedBuilderDoesNotGrowFromFrameToFrame) {
  DrawList list = OneSprite(SpriteShape::Star, {3, 3});
  list.ui.emplace_back(UiTextDraw{"hi"});
  FrameBuilder frame;
  frame.Build(list, Viewport{});
  const std::size_t vertices = frame.GetMesh().vertices.size();
  const std::size_t capacity = frame.GetMesh().vertices.capacity();
  for (int i = 0; i < 5; ++i) frame.Build(list, Viewport{});
  // An equal size shows that old vertices are dropped before each build; an equal capacity shows
  // that their storage is kept, so repeating the same frame doesn't enlarge the buffer.
  EXPECT_EQ(frame.GetMesh().vertices.size(), vertices);
  EXPECT_EQ(frame.GetMesh().vertices.capacity(), capacity);
}

// ---- Pixels -------------------------------------------------------------------------------

TEST(RenderPixels, DownsampleAveragesBlocks) {
  const std::vector<std::uint8_t> big{
      0,   0,   0,   255, 255, 255, 255, 255, 10, 20, 30, 40, 10, 20, 30, 40,
      255, 255, 255, 255, 0,   0,   0,   255, 10, 20, 30, 40, 10, 20, 30, 42,
  };
  std::vector<std::uint8_t> small;
  DownsampleBox(big, 4, 2, 2, small);
  // Each 2×2 block becomes one pixel, channel by channel, rounded to nearest: 510 / 4 = 127.5
  // becomes 128, and the alphas 40, 40, 40 and 42 average 40.5 and become 41. Truncating would
  // give 127 and 40.
  EXPECT_EQ(small, (std::vector<std::uint8_t>{128, 128, 128, 255, 10, 20, 30, 41}));
  // A factor of 1 must copy the picture. The output vector still holds the smaller result, so this
  // also shows that it is resized and overwritten.
  DownsampleBox(big, 4, 2, 1, small);
  EXPECT_EQ(small, big);
}

// ---- PNG ---------------------------------------------------------------------------------

// A file of this test process (tests of several worktrees and processes share the folder).
std::string TempPng(const std::string& name) {
  return ::testing::TempDir() + "pindrelle-" + std::to_string(::getpid()) + "-" + name + ".png";
}

TEST(RenderPng, WrittenPicturesReadBackAsTheSamePixels) {
  struct Case {
    int width, height;
  };
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(3);
  for (const Case c : {Case{1, 1}, Case{3, 2}, Case{97, 61}, Case{320, 180}}) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width * c.height * 4));
    for (std::size_t i = 0; i < rgba.size(); ++i) {
      // Gradients, flat areas and noise, so every filter gets chosen somewhere.
      const std::size_t pixel = i / 4;
      const std::size_t x = pixel % static_cast<std::size_t>(c.width);
      const std::size_t y = pixel / static_cast<std::size_t>(c.width);
      // Rows take turns by y % 3: a gradient, a flat 200, then noise. The gradient wraps at 256,
      // so at x = 86 the first channel is 258 - 256 = 2. Alpha varies along with the colours, so
      // it has to survive the file too.
      rgba[i] = y % 3 == 0 ? static_cast<std::uint8_t>(x * 3 + i % 4)
                           : (y % 3 == 1 ? 200 : static_cast<std::uint8_t>(random()));
    }
    const std::string path = TempPng(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::string error;
    ASSERT_TRUE(WritePng(path, rgba, c.width, c.height, error)) << error;
    test_support::DecodedPng png;
    ASSERT_TRUE(test_support::ReadPngFile(path, png));
    std::remove(path.c_str());
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    EXPECT_EQ(png.rgba, rgba);
  }
}

TEST(RenderPng, BadSizesAndBadPathsFailWithAReason) {
  // Sixteen bytes are exactly one 2×2 RGBA picture. 3×3 would need 36, so that case must be
  // refused by its size, while the missing folder case has a valid size and fails on its path.
  const std::vector<std::uint8_t> four(16, 9);
  const std::string path = TempPng("bad");
  struct Case {
    std::string path;
    int width, height;
    const char* named;  // what the message must name
  };
  for (const Case& c : {Case{path, 3, 3, "3x3"}, Case{path, 0, 0, "0x0"},
                        Case{"/nonexistent-dir/shot.png", 2, 2, "/nonexistent-dir/shot.png"}}) {
    std::string error;
    EXPECT_FALSE(WritePng(c.path, four, c.width, c.height, error)) << c.named;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
  std::string error;
  // The same pixels and path succeed once the size fits, which shows that the failures above came
  // from the size or folder and not from this buffer or file name.
  EXPECT_TRUE(WritePng(path, four, 2, 2, error)) << error;
  std::remove(path.c_str());
}

}  // namespace
}  // namespace pd::engine
