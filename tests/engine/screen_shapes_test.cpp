// Screens of every shape: where the 16:9 frame sits, what the world camera shows, where
// anchored UI goes, and that an anchored button is still pressed where it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/render/Camera2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Viewport.h"
#include "engine/render/components/OutputViewport.h"
#include "engine/ui/UiAnchor.h"
#include "engine/ui/UiClick.h"
#include "engine/ui/UiDescribe.h"
#include "engine/ui/UiTypes.h"
#include "platform/Behaviour.h"
#include "platform/UiCanvas.h"
#include "support/TestWorld.h"

namespace {

using pd::UiAnchor;
using pd::Vec2;
using pd::engine::AnchorPlacement;
using pd::engine::CanvasAreaOf;
using pd::engine::FitViewport;
using pd::engine::PixelRect;
using pd::engine::SafeInset;
using pd::engine::Viewport;

struct ScreenShape {
  const char* name;
  int width, height;
  SafeInset inset;
};

// The shapes the game is laid out for: tablet, monitor, phones, ultra-wide, a notch, portrait.
const ScreenShape kShapes[] = {
    {"1024x768", 1024, 768, {}},
    {"1280x720", 1280, 720, {}},
    {"2340x1080", 2340, 1080, {}},
    {"2560x1080", 2560, 1080, {}},
    {"1280x720+48", 1280, 720, {48, 0, 0, 0}},
    {"720x1280", 720, 1280, {}},
};

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

TEST(ScreenShapes, TheFrameFitsTheSafeAreaAndLandscapeScreensHaveNoBars) {
  for (const ScreenShape& s : kShapes) {
    SCOPED_TRACE(s.name);
    const Viewport v = FitViewport(s.width, s.height, s.inset);
    const bool portrait = s.height > s.width;
    EXPECT_NEAR(static_cast<float>(v.width) / static_cast<float>(v.height), 16.0f / 9.0f, 0.01f);
    EXPECT_TRUE(Inside(v.Frame(), v.Safe())) << "the canvas is never under the inset";
    EXPECT_TRUE(Inside(v.Safe(), v.Drawn()));
    // The frame touches the safe area on one axis: it is as large as it can be.
    EXPECT_TRUE(v.width >= v.Safe().width - 1 || v.height >= v.Safe().height - 1);
    EXPECT_EQ(v.turnHint, portrait);
    if (portrait) {
      EXPECT_EQ(v.Drawn(), v.Frame()) << "letterboxed";
    } else {
      EXPECT_EQ(v.Drawn(), (PixelRect{0, 0, s.width, s.height})) << "the whole screen is drawn";
    }
  }
  EXPECT_EQ(FitViewport(0, 720).Frame(), (PixelRect{0, 0, 0, 0}));
  // An inset larger than the screen leaves half of it to draw in.
  const Viewport squeezed = FitViewport(1280, 720, {5000, 0, 5000, 0});
  EXPECT_EQ(squeezed.Safe().width, 640);
  EXPECT_EQ(squeezed.Safe().x, 320);
}

TEST(ScreenShapes, TheCameraShowsTheWholeCanvasAndMoreBackdropNeverLess) {
  const pd::engine::Camera2D camera{{2.0f, -1.0f}, 15.0f};
  for (const ScreenShape& s : kShapes) {
    SCOPED_TRACE(s.name);
    const Viewport v = FitViewport(s.width, s.height, s.inset);
    const PixelRect drawn = v.Drawn();
    const Vec2 topLeft = ScreenToWorld(camera, {static_cast<float>(drawn.x), static_cast<float>(drawn.y)}, v);
    const Vec2 bottomRight = ScreenToWorld(
        camera, {static_cast<float>(drawn.x + drawn.width), static_cast<float>(drawn.y + drawn.height)}, v);
    // The level's canvas is the camera's 16:9 area; the view holds it on both axes.
    EXPECT_LE(topLeft.x, camera.center.x - camera.HalfWidth() + 0.05f);
    EXPECT_GE(bottomRight.x, camera.center.x + camera.HalfWidth() - 0.05f);
    EXPECT_GE(topLeft.y, camera.center.y + camera.halfHeight - 0.05f);
    EXPECT_LE(bottomRight.y, camera.center.y - camera.halfHeight + 0.05f);
    // A world point and its pixel map back and forth whatever the shape (aims, hits, `pointer`).
    const Vec2 aim{-7.25f, 4.5f};
    const Vec2 back = ScreenToWorld(camera, WorldToScreen(camera, aim, v), v);
    EXPECT_NEAR(back.x, aim.x, 1e-3f);
    EXPECT_NEAR(back.y, aim.y, 1e-3f);
  }
  // Wider shows more to the sides, taller more above and below.
  const Vec2 wide = ScreenToWorld(camera, {0.0f, 540.0f}, FitViewport(2560, 1080));
  EXPECT_NEAR(wide.x, 2.0f - 15.0f * 2560.0f / 1080.0f, 1e-3f);
  const Vec2 tall = ScreenToWorld(camera, {512.0f, 0.0f}, FitViewport(1024, 768));
  EXPECT_NEAR(tall.y, -1.0f + 15.0f * 768.0f / 576.0f, 1e-3f);  // a 576-pixel frame in 768
}

TEST(ScreenShapes, AnchorsMoveElementsOutToTheSafeEdges) {
  struct Case {
    const char* shape;
    UiAnchor anchor;
    AnchorPlacement expected;
  };
  // 1024×768 shows 1920×1440 canvas units; 2560×1080 2560×1080; 2340×1080 2340×1080; the inset
  // frame is 1232×693 at (48, 13): the view reaches 74.8 units further left, the top 20.3 up.
  const Case cases[] = {
      {"1280x720", UiAnchor::TopLeft, {}},
      {"1280x720", UiAnchor::Fill, {}},
      {"1024x768", UiAnchor::Top, {{0, 180}, {}}},
      {"1024x768", UiAnchor::BottomRight, {{0, -180}, {}}},
      {"1024x768", UiAnchor::Fill, {{0, 0}, {0, 360}}},
      {"2340x1080", UiAnchor::TopRight, {{210, 0}, {}}},
      {"2560x1080", UiAnchor::TopLeft, {{-320, 0}, {}}},
      {"2560x1080", UiAnchor::Left, {{-320, 0}, {}}},
      {"2560x1080", UiAnchor::Center, {}},
      {"2560x1080", UiAnchor::Fill, {{0, 0}, {640, 0}}},
      {"1280x720+48", UiAnchor::TopLeft, {{0, 20.26f}, {}}},
      {"1280x720+48", UiAnchor::Right, {{0, 0}, {}}},
      {"1280x720+48", UiAnchor::Fill, {{-37.4f, -0.78f}, {74.8f, 42.08f}}},
      {"720x1280", UiAnchor::TopLeft, {}},
      {"720x1280", UiAnchor::Fill, {}},
  };
  for (const Case& c : cases) {
    const ScreenShape* shape = nullptr;
    for (const ScreenShape& s : kShapes)
      if (std::string(s.name) == c.shape) shape = &s;
    ASSERT_NE(shape, nullptr);
    const AnchorPlacement got =
        PlaceAnchor(c.anchor, {-500, 300}, FitViewport(shape->width, shape->height, shape->inset));
    SCOPED_TRACE(std::string(c.shape) + " " + std::string(pd::NamesOf(c.anchor)[static_cast<int>(c.anchor)]));
    EXPECT_NEAR(got.shift.x, c.expected.shift.x, 0.6f);
    EXPECT_NEAR(got.shift.y, c.expected.shift.y, 0.6f);
    EXPECT_NEAR(got.grow.x, c.expected.grow.x, 0.6f);
    EXPECT_NEAR(got.grow.y, c.expected.grow.y, 0.6f);
  }
}

TEST(ScreenShapes, AParkedPanelStaysOutOfSightOnEveryShape) {
  for (const ScreenShape& s : kShapes) {
    SCOPED_TRACE(s.name);
    const Viewport v = FitViewport(s.width, s.height, s.inset);
    const auto view = CanvasAreaOf(v.Drawn(), v);
    const AnchorPlacement panel = PlaceAnchor(UiAnchor::Panel, {2000, 0}, v);
    const AnchorPlacement dim = PlaceAnchor(UiAnchor::Fill, {}, v);
    const float dimLeft = 2000 + panel.shift.x + dim.shift.x - (1920 + dim.grow.x) / 2;
    EXPECT_GT(dimLeft, view.max.x);
    // The promotion parks 1000 units up in a frame scaled 1.2, its dimmer with it.
    const AnchorPlacement up = PlaceAnchor(UiAnchor::Panel, {0, 1200}, v);
    const float dimBottom = 1200 + up.shift.y + dim.shift.y - (1080 * 1.2f + dim.grow.y) / 2;
    EXPECT_GT(dimBottom, view.max.y);
    EXPECT_EQ(PlaceAnchor(UiAnchor::Panel, {0, 0}, v), AnchorPlacement{}) << "shown, it is centred";
    // Lifted part of the way (the won panel showing the painting), it keeps its 16:9 place.
    EXPECT_EQ(PlaceAnchor(UiAnchor::Panel, {0, 1000}, v), AnchorPlacement{});
  }
}

// The left edge (pixels) of the only sprite of a frame.
float SpriteLeft(const pd::engine::SpriteDraw& sprite, const Viewport& viewport) {
  pd::engine::DrawList list;
  list.sprites.push_back(sprite);
  pd::engine::FrameBuilder frame;
  frame.Build(list, viewport);
  const auto& vertices = frame.GetMesh().vertices;
  const std::size_t backdrop = frame.Commands()[0].count;  // the backdrop's triangles come first
  float left = 1e9f;
  for (const int index : std::span(frame.GetMesh().indices).subspan(backdrop))
    left = std::min(left, vertices[static_cast<std::size_t>(index)].position.x);
  return left;
}

TEST(ScreenShapes, AnAnchoredSpriteIsDrawnWithItsCornerButPaintedWhereItIs) {
  pd::engine::SpriteDraw tube;
  tube.shape = pd::engine::SpriteShape::Box;
  tube.position = {-20.0f, 11.0f};
  tube.size = {4.0f, 1.0f};
  const Viewport wide = FitViewport(2560, 1080);
  const float still = SpriteLeft(tube, wide);
  tube.screenAnchor = UiAnchor::TopLeft;
  EXPECT_NEAR(SpriteLeft(tube, wide), still - 320.0f, 1.5f) << "320 canvas units (pixels here) to the left";
  // A painting is the canvas at 1920×1080: there the tube stays where the world has it.
  const Viewport painting = FitViewport(1920, 1080);
  tube.screenAnchor = UiAnchor::Center;
  const float painted = SpriteLeft(tube, painting);
  tube.screenAnchor = UiAnchor::TopLeft;
  EXPECT_FLOAT_EQ(SpriteLeft(tube, painting), painted);
}

// ---- anchors on a scene ----------------------------------------------------------------------

class AnchorProbe : public pd::BehaviourOf<AnchorProbe> {
 public:
  static constexpr const char* kTypeName = "AnchorProbe";
  int hits = 0;
  void Hit() { ++hits; }
  static void Describe(pd::Fields<AnchorProbe>& f) {
    f.Field("hits", &AnchorProbe::hits).Operation("Hit", &AnchorProbe::Hit);
  }
};

class AnchoredUiTest : public test_support::TestWorld {
 protected:
  AnchoredUiTest() : TestWorld({.input = true}) {}
  void SetUp() override {
    TestWorld::SetUp();
    AddScenes({"AnchorStage"});
    LoadScene("AnchorStage");
    Frames(1);
  }
  void TearDown() override {
    Use(Viewport{});
    TestWorld::TearDown();
  }
  void RegisterTypes() override {
    pd::engine::RegisterUiTypes();
    pd::RegisterType(pd::TypeOf<AnchorProbe>());
  }
  void Use(const Viewport& viewport) {
    pd::engine::SetOutputViewport(viewport);
    input.SetViewport(viewport);
  }
  pd::engine::CanvasBox Bounds(const std::string& path) { return *pd::engine::UiBounds(Find(path)); }
};

TEST_F(AnchoredUiTest, AnchoredElementsAndTheirChildrenFollowTheScreenAndStayPressable) {
  Use(FitViewport(2560, 1080));  // 320 units more on each side
  EXPECT_NEAR(Bounds("Canvas/Corner").min.x, -910 - 320, 0.5f);
  EXPECT_NEAR(Bounds("Canvas/Corner/Label").min.x, -890 - 320, 0.5f) << "the child moves with it";
  EXPECT_NEAR(Bounds("Canvas/Middle").min.x, 0, 0.5f) << "unmarked stays centred";
  EXPECT_NEAR(Bounds("Canvas/Parked/Dim").max.x - Bounds("Canvas/Parked/Dim").min.x, 2560, 0.5f);

  Use(FitViewport(1024, 768));  // 180 units more above and below
  EXPECT_NEAR(Bounds("Canvas/Corner").max.y, 520 + 180, 0.5f);
  EXPECT_NEAR(Bounds("Canvas/Bottom").min.y, -525 - 180, 0.5f);
  EXPECT_NEAR(Bounds("Canvas/Parked/Dim").max.y - Bounds("Canvas/Parked/Dim").min.y, 1440, 0.5f);

  // Pressed where it is drawn: a tap at the anchored corner's pixel hits it.
  const Vec2 px = pd::engine::CanvasToScreen({-860, 490 + 180}, input.GetViewport());
  input.PushPointerDown(px);
  Frames(1);
  input.PushPointerUp();
  Frames(1);
  EXPECT_EQ(Part<AnchorProbe>("Counter").hits, 1);
  const pd::engine::ClickResult click = pd::engine::Click(Find("Canvas/Corner"));
  ASSERT_TRUE(click) << click.error;
  Frames(2);
  EXPECT_EQ(Part<AnchorProbe>("Counter").hits, 2);
}

}  // namespace
