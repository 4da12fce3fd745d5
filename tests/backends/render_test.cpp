// The SDL renderer drawn for real: offscreen frames read back and written as PNG files, the
// view around the 16:9 frame (and the letterbox of a portrait screen) and its mapping, text without fonts, the text
// cache, and a window on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/render/SdlRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/pictures/PngFiles.h"
#include "support/PngReading.h"

namespace pd::sdl {
namespace {

using engine::DrawList;
namespace palette = engine::palette;

// Rows of four bytes per pixel, red first, with row 0 at the top of the frame.
struct Picture {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;

  // The cast comes first so the whole index is worked out in size_t. In a 1280-pixel-wide picture,
  // (256, 216) gives (216 * 1280 + 256) * 4 = 1106944. There is no bounds check, so x and y must
  // lie inside the picture.
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Rounds instead of truncating, so 0.2 gives 51. Nothing is clamped: v must stay within 0 to 1.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); }

// True when the pixel is within tolerance of the colour (alpha ignored: the frame is opaque).
bool Near(const std::uint8_t* pixel, Color color, int tolerance = 6) {
  // The tolerance holds for each channel on its own, not for their sum. The bytes are promoted to
  // int before subtracting, so a negative difference survives until abs.
  return std::abs(pixel[0] - Byte(color.r)) <= tolerance && std::abs(pixel[1] - Byte(color.g)) <= tolerance &&
         std::abs(pixel[2] - Byte(color.b)) <= tolerance;
}

// Pixels of a rect (picture pixels) that differ from the other picture.
int Differences(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  // x1 and y1 are exclusive, and the rect must fit inside both pictures. Only three bytes per
  // pixel are compared, so a difference in alpha alone does not count.
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y)) ? 0 : 1;
  }
  return count;
}

class SdlRenderTest : public ::testing::Test {
 protected:
  // Zero starts no subsystem: the offscreen tests run without video, and the window test brings it
  // up for itself.
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }

  // An ASSERT cannot be used in a function that returns a value, so a failure is only recorded
  // here and null is returned. Callers must check the pointer again before using it.
  static std::unique_ptr<SdlRenderer> Offscreen(SdlRendererDef def = {}) {
    std::string error;
    auto renderer = SdlRenderer::CreateOffscreen(def, error);
    EXPECT_NE(renderer, nullptr) << error;
    return renderer;
  }

  // Width and height come from the renderer, so tests can check the size of the frame they really
  // got.
  static Picture Draw(SdlRenderer& renderer, const DrawList& list) {
    renderer.Draw(list);
    Picture picture;
    EXPECT_TRUE(renderer.ReadPixels(picture.rgba, picture.width, picture.height));
    return picture;
  }
};

// One of each kind of item, each placed somewhere a test can look for it.
DrawList Showcase() {
  // Sprites, trails, particles and world texts are placed in world units, y up, 24 pixels each at
  // 1280×720: x = -16 lands on 640 - 16 * 24 = 256. The UI uses a 1920×1080 canvas centred on the
  // frame, two thirds of a pixel per unit.
  DrawList list;
  engine::SpriteDraw block;
  block.shape = engine::SpriteShape::RoundedBox;
  block.position = {-16, 6};  // pixel (256, 216) at 1280×720
  // 144 by 96 pixels, so the right edge is 72 pixels from the middle. The outline is 0.3 * 24 =
  // 7.2 pixels wide, which is why a sample 68 pixels to the right lands on it.
  block.size = {6, 4};
  block.color = palette::kSky;
  block.outlineWidth = 0.3f;
  list.sprites.push_back(block);
  engine::SpriteDraw star;
  star.shape = engine::SpriteShape::Star;
  star.position = {-6, 6};
  star.size = {5, 5};
  star.color = palette::kSunflower;
  list.sprites.push_back(star);

  engine::TrailDraw trail;
  trail.width = 1.0f;
  trail.headColor = palette::kCoral;
  trail.tailColor = palette::kCoral.WithAlpha(0.0f);
  // The head is the last point: the showcase test looks for the head's coral at pixel (868, 499),
  // which is about (9.5, -5.8) in the world.
  const std::vector<engine::TrailPoint> points{{{0, -6}, 1.0f}, {{5, -4}, 0.5f}, {{10, -6}, 0.0f}};
  list.AddTrail(trail, points);

  list.particles.push_back({{14, 6}, 1.5f, palette::kMint});
  list.texts.push_back({"+25", {20, 6}, 2.0f, palette::kInk, engine::TextAlign::Center, true, true});

  engine::UiRectDraw button;
  button.center = {600, -400};  // pixel (1040, 627)
  button.size = {400, 120};
  // Half the height, so the short ends are full half circles.
  button.cornerRadius = 60;
  button.color = palette::kCoral;
  button.dropShadow = true;
  list.ui.emplace_back(button);
  list.ui.emplace_back(engine::UiTextDraw{
      "PLAY", {600, -400}, {400, 120}, 64, palette::kWhite, engine::TextAlign::Center, false, true, true});
  engine::UiImageDraw timer;
  timer.shape = engine::SpriteShape::Ring;
  timer.center = {-800, 420};
  timer.size = {120, 120};
  timer.color = palette::kTangerine;
  timer.fill = engine::FillMode::Radial;
  timer.fillAmount = 0.6f;
  list.ui.emplace_back(timer);
  // The box covers pixels 240 to 640 across and about 573 to 680 down, the area the showcase test
  // searches for the hint. The sentence is too long for one line of it at this size.
  list.ui.emplace_back(engine::UiTextDraw{"Paint every block, then open the gate.",
                                          {-300, -400},
                                          {600, 160},
                                          40,
                                          palette::kInk,
                                          engine::TextAlign::Left,
                                          true,
                                          false,
                                          false});
  return list;
}

// Takes the list by value, so the caller's copy keeps its text. World texts and UI texts live in
// different containers and both must go; the other UI items keep their order.
DrawList WithoutText(DrawList list) {
  list.texts.clear();
  std::erase_if(list.ui, [](const engine::UiDraw& item) { return std::holds_alternative<engine::UiTextDraw>(item); });
  return list;
}

// A file that cannot be opened gives an empty vector, not an error. The caller here has already
// decoded the same file by then.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each byte is widened before its shift, since a first byte of 128 or more shifted by 24 would not
// fit a signed int. Bytes 1, 2, 3, 4 give 0x01020304.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

TEST_F(SdlRenderTest, ShowcaseFrameHasEveryItemWhereItBelongs) {
  const auto renderer = Offscreen();
  ASSERT_NE(renderer, nullptr);
  const Picture picture = Draw(*renderer, Showcase());
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 720);

  // Each pixel is packed into one integer, so the set's size is the number of distinct colours in
  // the frame.
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    colours.insert(BigEndian32(&picture.rgba[i]));
  }
  EXPECT_GT(colours.size(), 100u);  // soft edges, gradients and text, not a flat fill

  EXPECT_TRUE(Near(picture.At(256, 216), palette::kSky));        // the block's middle
  EXPECT_TRUE(Near(picture.At(256 + 68, 216), palette::kInk));   // its outline, 3 px inside its right edge
  EXPECT_TRUE(Near(picture.At(496, 216), palette::kSunflower));  // the star
  EXPECT_TRUE(Near(picture.At(976, 216), palette::kMint));       // the particle
  // The button's top edge is near row 587 and its label is centred on row 627, so row 600 shows
  // bare button.
  EXPECT_TRUE(Near(picture.At(1040, 600), palette::kCoral));     // the button, above its label
  EXPECT_TRUE(Near(picture.At(868, 499), palette::kCoral, 12));  // the trail near its head
  EXPECT_TRUE(Near(picture.At(640, 360), palette::kPaper, 12));  // the backdrop's clear middle
  // The vignette darkens the corners.
  EXPECT_LT(picture.At(2, 2)[0] + picture.At(2, 2)[1], picture.At(640, 360)[0] + picture.At(640, 360)[1]);

  // Text: the frame without its text differs exactly where the text goes.
  const Picture wordless = Draw(*renderer, WithoutText(Showcase()));
  EXPECT_GT(Differences(picture, wordless, 980, 600, 1100, 655), 300);   // "PLAY"
  EXPECT_GT(Differences(picture, wordless, 240, 575, 640, 680), 1000);   // the wrapped hint
  EXPECT_GT(Differences(picture, wordless, 1100, 190, 1180, 245), 100);  // "+25"
  // No text is placed in this area, so taking the text away must leave its pixels exactly as they
  // were.
  EXPECT_EQ(Differences(picture, wordless, 0, 300, 400, 500), 0);        // nowhere else
}

TEST_F(SdlRenderTest, FramesAreTheSameEveryTime) {
  const auto renderer = Offscreen();
  ASSERT_NE(renderer, nullptr);
  const Picture first = Draw(*renderer, Showcase());
  // The second frame finds the strings cached by the first, while the fresh renderer below starts
  // with an empty cache. Equal pixels show that neither the cache nor earlier frames leave a
  // trace.
  const Picture again = Draw(*renderer, Showcase());
  const auto fresh = Offscreen();
  ASSERT_NE(fresh, nullptr);
  const Picture other = Draw(*fresh, Showcase());
  EXPECT_EQ(first.rgba, again.rgba);
  EXPECT_EQ(first.rgba, other.rgba);
}

TEST_F(SdlRenderTest, ScreenshotIsAValidPngOfTheFrame) {
  const auto renderer = Offscreen();
  ASSERT_NE(renderer, nullptr);
  const Picture picture = Draw(*renderer, Showcase());
  const std::string path = ::testing::TempDir() + "render_showcase.png";
  std::string error;
  ASSERT_TRUE(engine::WritePng(path, picture.rgba, picture.width, picture.height, error)) << error;

  test_support::DecodedPng png;
  ASSERT_TRUE(test_support::ReadPngFile(path, png));
  EXPECT_EQ(png.width, 1280);
  EXPECT_EQ(png.height, 720);
  EXPECT_TRUE(png.rgba == picture.rgba) << "the file holds the frame's pixels";
  const std::vector<std::uint8_t> file = ReadFile(path);
  // The raw frame is 1280 * 720 * 4 = 3686400 bytes, so the file must stay under 921600.
  EXPECT_LT(file.size(), picture.rgba.size() / 4);  // compressed, not stored
}

TEST_F(SdlRenderTest, TallerLandscapeOutputsDrawMoreViewAndMapBack) {
  SdlRendererDef def;
  def.width = 800;
  def.height = 800;
  def.supersample = 1;
  const auto renderer = Offscreen(def);
  ASSERT_NE(renderer, nullptr);
  DrawList list;
  list.background = {0.2f, 0.4f, 0.6f, 1.0f};
  list.backgroundStyle = engine::BackgroundStyle::Flat;
  list.letterbox = {0.0f, 0.0f, 0.0f, 1.0f};
  list.camera.center = {3.0f, -2.0f};
  const Picture picture = Draw(*renderer, list);
  ASSERT_EQ(picture.width, 800);

  const engine::Viewport viewport = renderer->GetViewport();
  EXPECT_EQ(viewport.Frame(), (engine::PixelRect{0, 175, 800, 450}));
  EXPECT_EQ(viewport.Drawn(), (engine::PixelRect{0, 0, 800, 800}));
  for (const auto& [x, y] : {std::pair{400, 2}, std::pair{400, 400}, std::pair{2, 797}}) {
    const std::uint8_t* pixel = picture.At(x, y);
    EXPECT_EQ(std::vector<std::uint8_t>(pixel, pixel + 4), (std::vector<std::uint8_t>{51, 102, 153, 255}))
        << "backdrop, no bar, at " << x << "," << y;
  }

  const Vec2 middle = renderer->ScreenToWorld({400.0f, 400.0f});
  EXPECT_NEAR(middle.x, 3.0f, 1e-4f);
  EXPECT_NEAR(middle.y, -2.0f, 1e-4f);
  const Vec2 corner = renderer->ScreenToCanvas({0.0f, 175.0f});
  EXPECT_NEAR(corner.x, -960.0f, 1e-3f);
  EXPECT_NEAR(corner.y, 540.0f, 1e-3f);
}

TEST_F(SdlRenderTest, PortraitOutputsAreLetterboxedWithATurnHint) {
  SdlRendererDef def;
  def.width = 450;
  def.height = 800;
  def.supersample = 1;
  const auto renderer = Offscreen(def);
  ASSERT_NE(renderer, nullptr);
  DrawList list;
  list.background = {0.2f, 0.4f, 0.6f, 1.0f};
  list.backgroundStyle = engine::BackgroundStyle::Flat;
  list.letterbox = {0.0f, 0.0f, 0.0f, 1.0f};
  const Picture picture = Draw(*renderer, list);
  EXPECT_EQ(renderer->GetViewport().Drawn(), (engine::PixelRect{0, 273, 450, 253}));
  EXPECT_TRUE(Near(picture.At(225, 100), {0.0f, 0.0f, 0.0f, 1.0f}, 0)) << "the bar above";
  EXPECT_TRUE(Near(picture.At(225, 400), list.background, 0)) << "the frame";
  int hint = 0;  // the words in the bar below
  for (int y = 526; y < 800; ++y)
    for (int x = 0; x < 450; ++x) hint += Near(picture.At(x, y), palette::kTurnHint, 40) ? 1 : 0;
  EXPECT_GT(hint, 200);
}

TEST_F(SdlRenderTest, SupersampledPointsMapInPicturePixels) {
  const auto renderer = Offscreen();  // 1280×720, drawn at 2560×1440
  ASSERT_NE(renderer, nullptr);
  renderer->Draw(DrawList{});
  EXPECT_EQ(renderer->GetViewport().Frame(), (engine::PixelRect{0, 0, 2560, 1440}));
  EXPECT_EQ(renderer->GetWindowViewport().Frame(), (engine::PixelRect{0, 0, 1280, 720}));
  const Vec2 world = renderer->ScreenToWorld({1280.0f, 0.0f});
  EXPECT_NEAR(world.x, engine::Camera2D{}.HalfWidth(), 1e-3f);
  EXPECT_NEAR(world.y, 15.0f, 1e-3f);
}

// The bounds of the pixels that differ between two pictures inside a rect, in picture pixels.
std::array<int, 4> DifferenceBounds(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  std::array<int, 4> box{x1, y1, x0, y0};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y))) continue;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
    }
  }
  return box;
}

TEST_F(SdlRenderTest, EachDrawnTextReportsItsBoxAndWhereItsGlyphsWentInCanvasUnits) {
  const auto renderer = Offscreen();
  ASSERT_NE(renderer, nullptr);
  const Picture picture = Draw(*renderer, Showcase());
  const std::vector<engine::DrawnText> texts = renderer->DrawnTexts();
  const Picture wordless = Draw(*renderer, WithoutText(Showcase()));
  ASSERT_EQ(texts.size(), 3u);
  const auto play = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "PLAY"; });
  ASSERT_NE(play, texts.end());
  EXPECT_NEAR(play->boxMin.x, 400.0f, 0.5f);  // the UI rect: centre (600, -400), 400 × 120
  EXPECT_NEAR(play->boxMax.y, -340.0f, 0.5f);
  // The glyphs lie inside the box, just where the frame with text differs from the one without.
  EXPECT_GT(play->inkMin.x, play->boxMin.x);
  EXPECT_LT(play->inkMax.x, play->boxMax.x);
  const auto changed = DifferenceBounds(picture, wordless, 907, 587, 1173, 667);
  const auto pixel = [](Vec2 canvas) { return Vec2{640.0f + canvas.x * 2.0f / 3.0f, 360.0f - canvas.y * 2.0f / 3.0f}; };
  EXPECT_NEAR(pixel(play->inkMin).x, changed[0], 3.0f);
  EXPECT_NEAR(pixel(play->inkMax).y, changed[1], 3.0f);
  EXPECT_NEAR(pixel(play->inkMax).x, changed[2], 3.0f);
  EXPECT_NEAR(pixel(play->inkMin).y, changed[3], 3.0f);
  const auto label = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "+25"; });
  ASSERT_NE(label, texts.end());
  EXPECT_EQ(label->boxMin.x, label->boxMax.x);  // a world text is anchored at a point
  EXPECT_LT(label->inkMin.x, label->inkMax.x);
}

TEST_F(SdlRenderTest, MissingFontsLogOnceAndDrawNoText) {
  SdlRendererDef def;
  def.regularFont = "/nonexistent/Regular.ttf";
  def.boldFont = "/nonexistent/Bold.ttf";
  def.supersample = 1;
  const auto renderer = Offscreen(def);
  ASSERT_NE(renderer, nullptr);
  ::testing::internal::CaptureStderr();
  const Picture picture = Draw(*renderer, Showcase());
  const Picture again = Draw(*renderer, Showcase());
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("/nonexistent/Regular.ttf"), std::string::npos) << log;
  EXPECT_NE(log.find("/nonexistent/Bold.ttf"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;  // once per file, not per frame
  EXPECT_EQ(picture.rgba, Draw(*renderer, WithoutText(Showcase())).rgba);
  EXPECT_EQ(renderer->CachedTextCount(), 0u);
  renderer->Draw(Showcase());
  for (const engine::DrawnText& text : renderer->DrawnTexts())  // placed, but no glyph drawn
    EXPECT_EQ(text.inkMin.x, text.inkMax.x) << text.text;
}

TEST_F(SdlRenderTest, TextCacheKeepsRepeatedStringsAndForgetsStaleOnes) {
  SdlRendererDef def;
  def.width = 64;  // tiny, so a hundred frames stay quick
  def.height = 36;
  def.supersample = 1;
  const auto renderer = Offscreen(def);
  ASSERT_NE(renderer, nullptr);
  DrawList list;
  list.ui.emplace_back(engine::UiTextDraw{"Score"});
  list.ui.emplace_back(engine::UiTextDraw{"1"});
  for (int frame = 0; frame < 10; ++frame) renderer->Draw(list);
  EXPECT_EQ(renderer->CachedTextCount(), 2u);

  // A counter changes every frame; the strings it left behind go after a while.
  for (int frame = 0; frame < 200; ++frame) {
    // Only the second item changes. "Score" is drawn in every frame and so never goes stale.
    std::get<engine::UiTextDraw>(list.ui[1]).text = std::to_string(frame);
    renderer->Draw(list);
  }
  // With nothing dropped the cache would hold 201 strings: "Score" and the numbers 0 to 199.
  EXPECT_LE(renderer->CachedTextCount(), 2u + 120u);
  EXPECT_GE(renderer->CachedTextCount(), 2u);
}

TEST_F(SdlRenderTest, BadOffscreenSizesAreRefusedWithAReason) {
  // The first has no width; the second has a usable size and is refused for its third field.
  for (const SdlRendererDef& def : {SdlRendererDef{0, 720}, SdlRendererDef{1280, 720, 9}}) {
    std::string error;
    EXPECT_EQ(SdlRenderer::CreateOffscreen(def, error), nullptr);
    EXPECT_NE(error.find("offscreen"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(SdlRenderer::CreateForWindow(nullptr, {}, error), nullptr);
  EXPECT_FALSE(error.empty());
}

// A window on SDL's dummy driver (unless the environment picks a real one): it has no GPU, so
// the renderer falls back on software and reads its back buffer before presenting.
TEST_F(SdlRenderTest, WindowRendererFillsASquareWindowAndReadsBack) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // the SDL_VIDEODRIVER variable still wins
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 1000, 1000, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    std::string error;
    ::testing::internal::CaptureStderr();  // the fallback to software says so
    const auto renderer = SdlRenderer::CreateForWindow(window, {}, error);
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(renderer, nullptr) << error;
    DrawList list = Showcase();
    list.letterbox = {0.0f, 0.0f, 0.0f, 1.0f};
    const Picture picture = Draw(*renderer, list);
    renderer->Present();
    ASSERT_EQ(picture.width, 1000);
    ASSERT_EQ(picture.height, 1000);
    EXPECT_EQ(renderer->GetViewport().Frame(), (engine::PixelRect{0, 218, 1000, 563}));
    EXPECT_EQ(renderer->GetWindowViewport(), renderer->GetViewport());  // no high-density display here
    EXPECT_FALSE(Near(picture.At(500, 100), {0.0f, 0.0f, 0.0f, 1.0f}, 0)) << "backdrop above the frame, no bar";
    EXPECT_TRUE(Near(picture.At(200, 218 + 169), palette::kSky));  // the block, scaled down
    const Vec2 corner = renderer->ScreenToCanvas({1000.0f, 218.0f + 563.0f});
    EXPECT_NEAR(corner.x, 960.0f, 1.0f);  // a whole-pixel frame is 16:9 to within a pixel
    EXPECT_NEAR(corner.y, -540.0f, 1.0f);
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace pd::sdl
