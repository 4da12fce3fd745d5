// The backend-neutral half of drawing: camera and canvas mapping, draw order, the triangles
// shapes and trails become, and the PNG writer (decoded back here by a small inflater).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Camera2D.h"
#include "engine/render/Checksums.h"
#include "engine/render/Deflate.h"
#include "engine/render/Downsample.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Viewport.h"

namespace pd::engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// ---- Mapping -------------------------------------------------------------------------------

TEST(RenderMapping, CameraPutsTheWorldOnScreenYDown) {
  const Vec2 size{1280.0f, 720.0f};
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
    ExpectNear(camera.WorldToScreen(c.world, size), c.screen);
    ExpectNear(camera.ScreenToWorld(c.screen, size), c.world);
  }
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
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},    {1920, 1080, {0, 0, 1920, 1080}},  {2000, 720, {360, 0, 1280, 720}},
      {1000, 1000, {0, 218, 1000, 563}}, {1280, 1024, {0, 152, 1280, 720}}, {0, 600, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LetterboxViewport(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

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

TEST(RenderOrder, TrailPointsLiveInOneBufferAndClearKeepsIt) {
  DrawList list;
  const std::vector<TrailPoint> first{{{0, 0}, 1.0f}, {{1, 0}, 0.0f}};
  const std::vector<TrailPoint> second{{{5, 5}, 0.0f}};
  list.AddTrail({}, first);
  list.AddTrail({}, second);
  ASSERT_EQ(list.PointsOf(list.trails[1]).size(), 1u);
  EXPECT_EQ(list.PointsOf(list.trails[1])[0].position, (Vec2{5, 5}));
  EXPECT_EQ(list.PointsOf(list.trails[0])[1].position, (Vec2{1, 0}));
  TrailDraw stray;
  stray.firstPoint = 2;
  stray.pointCount = 5;
  EXPECT_TRUE(list.PointsOf(stray).empty());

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
  const std::size_t end = std::min(mesh.indices.size(), count == SIZE_MAX ? mesh.indices.size() : first + count);
  double sum = 0.0;
  for (std::size_t i = first; i + 3 <= end; i += 3) {
    const MeshVertex& a = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
    const MeshVertex& b = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 1])];
    const MeshVertex& c = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + 2])];
    const double area = std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                 (c.position.x - a.position.x) * (b.position.y - a.position.y)) *
                        0.5;
    sum += area * (a.color.a + b.color.a + c.color.a) / 3.0;
  }
  return sum;
}

// Coverage of everything after the backdrop.
double ItemCoverage(const FrameBuilder& frame) {
  const auto commands = frame.Commands();
  EXPECT_FALSE(commands.empty());
  EXPECT_EQ(commands[0].kind, FrameCommand::Kind::Backdrop);
  const std::size_t start = commands[0].first + commands[0].count;
  return Coverage(frame, start, frame.GetMesh().indices.size() - start);
}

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
  const auto star = [](double outer, double inner, int tips) { return tips * outer * inner * std::sin(kPi / tips); };
  struct Case {
    SpriteShape shape;
    Vec2 size;
    double area;
  };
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
    EXPECT_NEAR(ItemCoverage(frame), c.area, c.area * 0.01) << "shape " << static_cast<int>(c.shape);
  }
}

TEST(RenderFrame, ShapeStyleChangesTheShape) {
  FrameBuilder frame;
  const double r = 120.0;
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
  for (std::size_t i = commands[0].count; i < mesh.indices.size(); ++i) {
    const MeshVertex& v = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
    if (v.color.a < 0.5f) continue;  // the soft rim
    low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
    high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
  }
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
  EXPECT_NEAR(ItemCoverage(frame), 240.0 * 240.0 - 192.0 * 192.0, 200.0);
}

TEST(RenderFrame, FillAmountsCutTheShape) {
  struct Case {
    SpriteShape shape;
    FillMode fill;
    float amount;
    double fraction;
  };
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
  float tailAlpha = 1.0f;
  float headAlpha = 0.0f;
  for (std::size_t i = frame.Commands()[0].count; i < mesh.indices.size(); ++i) {
    const MeshVertex& v = mesh.vertices[static_cast<std::size_t>(mesh.indices[i])];
    if (std::abs(v.position.y - 360.0f) > 0.5f) continue;  // the centre line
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
  EXPECT_EQ(kinds, (std::vector<K>{K::Backdrop, K::Text, K::Geometry, K::Text, K::Geometry}));

  ASSERT_EQ(frame.Texts().size(), 2u);
  const TextRun& world = frame.Texts()[0];
  EXPECT_EQ(world.text, "world");
  EXPECT_FLOAT_EQ(world.pixelSize, 2.0f * 36.0f);  // 1080 / 30 pixels per unit
  ExpectNear(world.boxMin, {960.0f + 36.0f, 60.0f + 540.0f - 36.0f});
  ExpectNear(world.boxMax, world.boxMin);
  const TextRun& ui = frame.Texts()[1];
  EXPECT_FLOAT_EQ(ui.pixelSize, 60.0f);
  EXPECT_TRUE(ui.wrap);
  ExpectNear(ui.boxMin, {480.0f - 300.0f, 60.0f + 270.0f - 75.0f});
  ExpectNear(ui.boxMax, {480.0f + 300.0f, 60.0f + 270.0f + 75.0f});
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
  EXPECT_NEAR(shadowed - plain, plain * palette::kShadow.a, plain * 0.05);
}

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
  EXPECT_EQ(small, (std::vector<std::uint8_t>{128, 128, 128, 255, 10, 20, 30, 41}));
  DownsampleBox(big, 4, 2, 1, small);
  EXPECT_EQ(small, big);
}

// ---- Checksums, deflate, PNG --------------------------------------------------------------

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(RenderPng, ChecksumsMatchTheirReferenceValues) {
  EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(Crc32({}), 0u);
  EXPECT_EQ(Crc32(Bytes("56789"), Crc32(Bytes("1234"))), 0xCBF43926u);
  EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
  EXPECT_EQ(Adler32({}), 1u);
  const std::vector<std::uint8_t> ones(100000, 0xFF);  // long enough to need the modulo
  const std::vector<std::uint8_t> half(ones.begin(), ones.begin() + 50000);
  EXPECT_EQ(Adler32(half, Adler32(half)), Adler32(ones));
}

// A small inflater for the two block kinds our writer may use: stored and fixed Huffman.
class Inflater {
 public:
  explicit Inflater(std::span<const std::uint8_t> in) : in_(in) {}

  bool Run(std::vector<std::uint8_t>& out, std::string& why) {
    for (bool last = false; !last;) {
      last = Bits(1) == 1;
      const std::uint32_t type = Bits(2);
      if (type == 0) {
        if (!Stored(out, why)) return false;
      } else if (type == 1) {
        if (!Fixed(out, why)) return false;
      } else {
        why = "block type " + std::to_string(type);
        return false;
      }
      if (overrun_) {
        why = "ran past the end";
        return false;
      }
    }
    return true;
  }
  std::size_t Consumed() const { return (bit_ + 7) / 8; }

 private:
  std::uint32_t Bits(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++bit_) {
      if (bit_ / 8 >= in_.size()) {
        overrun_ = true;
        return 0;
      }
      value |= ((in_[bit_ / 8] >> (bit_ % 8)) & 1u) << i;
    }
    return value;
  }
  std::uint32_t HuffmanBits(int count) {  // codes arrive most significant bit first
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | Bits(1);
    return value;
  }
  int FixedSymbol() {
    std::uint32_t code = HuffmanBits(7);
    if (code <= 0x17) return 256 + static_cast<int>(code);
    code = (code << 1) | Bits(1);
    if (code >= 0x30 && code <= 0xBF) return static_cast<int>(code - 0x30);
    if (code >= 0xC0 && code <= 0xC7) return 280 + static_cast<int>(code - 0xC0);
    code = (code << 1) | Bits(1);
    return 144 + static_cast<int>(code - 0x190);
  }
  bool Stored(std::vector<std::uint8_t>& out, std::string& why) {
    bit_ = (bit_ + 7) / 8 * 8;
    const std::uint32_t length = Bits(16);
    const std::uint32_t check = Bits(16);
    if ((length ^ 0xFFFFu) != check) {
      why = "stored length check";
      return false;
    }
    for (std::uint32_t i = 0; i < length; ++i) out.push_back(static_cast<std::uint8_t>(Bits(8)));
    return true;
  }
  bool Fixed(std::vector<std::uint8_t>& out, std::string& why) {
    static constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr int kDistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      const int symbol = FixedSymbol();
      if (overrun_) return true;
      if (symbol < 256) {
        out.push_back(static_cast<std::uint8_t>(symbol));
        continue;
      }
      if (symbol == 256) return true;
      if (symbol > 285) {
        why = "length symbol " + std::to_string(symbol);
        return false;
      }
      const int length = kLengthBase[symbol - 257] + static_cast<int>(Bits(kLengthExtra[symbol - 257]));
      const int code = static_cast<int>(HuffmanBits(5));
      if (code > 29) {
        why = "distance code " + std::to_string(code);
        return false;
      }
      const std::size_t distance =
          static_cast<std::size_t>(kDistanceBase[code] + static_cast<int>(Bits(kDistanceExtra[code])));
      if (distance > out.size() || distance > 32768) {
        why = "distance " + std::to_string(distance) + " beyond the window";
        return false;
      }
      for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    }
  }

  std::span<const std::uint8_t> in_;
  std::size_t bit_ = 0;
  bool overrun_ = false;
};

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Decodes a zlib stream: header, deflate data, Adler-32 of the result.
::testing::AssertionResult Unzlib(std::span<const std::uint8_t> stream, std::vector<std::uint8_t>& out) {
  if (stream.size() < 6) return ::testing::AssertionFailure() << "stream of " << stream.size() << " bytes";
  if ((stream[0] & 0x0F) != 8 || ((stream[0] << 8) | stream[1]) % 31 != 0 || (stream[1] & 0x20) != 0) {
    return ::testing::AssertionFailure() << "bad zlib header";
  }
  Inflater inflater(stream.subspan(2));
  std::string why;
  out.clear();
  if (!inflater.Run(out, why)) return ::testing::AssertionFailure() << why;
  const std::size_t end = 2 + inflater.Consumed();
  if (end + 4 != stream.size()) return ::testing::AssertionFailure() << "trailer at " << end << " of " << stream.size();
  if (BigEndian32(&stream[end]) != Adler32(out)) return ::testing::AssertionFailure() << "Adler-32 mismatch";
  return ::testing::AssertionSuccess();
}

TEST(RenderPng, DeflateRoundTrips) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> noise(70000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  std::vector<std::uint8_t> farRepeats(noise.begin(), noise.begin() + 40000);
  farRepeats.insert(farRepeats.end(), noise.begin() + 7232, noise.begin() + 40000);  // a copy 32768 back
  std::vector<std::uint8_t> pattern;
  for (int i = 0; i < 100000; ++i) pattern.push_back(static_cast<std::uint8_t>("pindrelle"[i % 9]));
  const std::vector<std::vector<std::uint8_t>> inputs{
      {}, {42}, Bytes("abcabcabcabcabcabcabcabc"), std::vector<std::uint8_t>(300000, 0), noise, farRepeats, pattern,
  };
  for (const auto& input : inputs) {
    const std::vector<std::uint8_t> packed = ZlibCompress(input);
    std::vector<std::uint8_t> unpacked;
    ASSERT_TRUE(Unzlib(packed, unpacked)) << input.size() << " bytes";
    EXPECT_EQ(unpacked, input);
  }
  EXPECT_LT(ZlibCompress(std::vector<std::uint8_t>(300000, 0)).size(), 3000u);
  EXPECT_LT(ZlibCompress(pattern).size(), 2000u);
}

struct Png {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Walks the chunks (checking each CRC), inflates IDAT and undoes the row filters.
::testing::AssertionResult DecodePng(const std::vector<std::uint8_t>& file, Png& png) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), file.begin())) {
    return ::testing::AssertionFailure() << "no PNG signature";
  }
  std::vector<std::uint8_t> idat;
  bool ended = false;
  for (std::size_t at = 8; at < file.size();) {
    if (at + 12 > file.size()) return ::testing::AssertionFailure() << "truncated chunk at " << at;
    const std::uint32_t length = BigEndian32(&file[at]);
    if (at + 12 + length > file.size()) return ::testing::AssertionFailure() << "chunk past the end at " << at;
    const std::string type(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8);
    const std::span<const std::uint8_t> typed(&file[at + 4], length + 4);
    if (Crc32(typed) != BigEndian32(&file[at + 8 + length])) return ::testing::AssertionFailure() << type << " CRC";
    const std::span<const std::uint8_t> data = typed.subspan(4);
    if (type == "IHDR") {
      png.width = static_cast<int>(BigEndian32(&data[0]));
      png.height = static_cast<int>(BigEndian32(&data[4]));
      if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        return ::testing::AssertionFailure() << "not 8-bit RGBA";
      }
    } else if (type == "IDAT") {
      idat.insert(idat.end(), data.begin(), data.end());
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (!ended) return ::testing::AssertionFailure() << "no IEND";
  std::vector<std::uint8_t> rows;
  if (auto result = Unzlib(idat, rows); !result) return result;
  const std::size_t stride = static_cast<std::size_t>(png.width) * 4;
  if (rows.size() != (stride + 1) * static_cast<std::size_t>(png.height)) {
    return ::testing::AssertionFailure() << "image data of " << rows.size() << " bytes";
  }
  png.rgba.assign(stride * static_cast<std::size_t>(png.height), 0);
  for (std::size_t y = 0; y < static_cast<std::size_t>(png.height); ++y) {
    const std::uint8_t filter = rows[y * (stride + 1)];
    for (std::size_t i = 0; i < stride; ++i) {
      const std::uint8_t raw = rows[y * (stride + 1) + 1 + i];
      const std::uint8_t left = i >= 4 ? png.rgba[y * stride + i - 4] : 0;
      const std::uint8_t up = y > 0 ? png.rgba[(y - 1) * stride + i] : 0;
      if (filter > 2) return ::testing::AssertionFailure() << "filter " << int{filter};
      const std::uint8_t predicted = filter == 1 ? left : (filter == 2 ? up : 0);
      png.rgba[y * stride + i] = static_cast<std::uint8_t>(raw + predicted);
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(RenderPng, EncodedPicturesDecodeToTheSamePixels) {
  struct Case {
    int width, height;
  };
  std::mt19937 random(3);
  for (const Case c : {Case{1, 1}, Case{3, 2}, Case{97, 61}, Case{320, 180}}) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width * c.height * 4));
    for (std::size_t i = 0; i < rgba.size(); ++i) {
      // Gradients, flat areas and noise, so every filter gets chosen somewhere.
      const std::size_t pixel = i / 4;
      const std::size_t x = pixel % static_cast<std::size_t>(c.width);
      const std::size_t y = pixel / static_cast<std::size_t>(c.width);
      rgba[i] = y % 3 == 0 ? static_cast<std::uint8_t>(x * 3 + i % 4)
                           : (y % 3 == 1 ? 200 : static_cast<std::uint8_t>(random()));
    }
    Png png;
    ASSERT_TRUE(DecodePng(EncodePng(rgba, c.width, c.height), png)) << c.width << "x" << c.height;
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    EXPECT_EQ(png.rgba, rgba);
  }
}

TEST(RenderPng, BadSizesAndBadPathsFailWithAReason) {
  const std::vector<std::uint8_t> four(16, 9);
  EXPECT_TRUE(EncodePng(four, 3, 2).empty());
  EXPECT_TRUE(EncodePng(four, 0, 0).empty());
  EXPECT_FALSE(EncodePng(four, 2, 2).empty());
  std::string error;
  EXPECT_FALSE(WritePng("/nonexistent-dir/shot.png", four, 2, 2, error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(WritePng(::testing::TempDir() + "shot.png", four, 3, 3, error));
  EXPECT_NE(error.find("3x3"), std::string::npos) << error;
}

}  // namespace
}  // namespace pd::engine
