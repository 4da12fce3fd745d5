// The world's render components and the render system: what each frame's draw list holds,
// trails that sample and age, particle bursts, the camera's pixel mapping, `get object` keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ObjectPaths.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/components/OutputViewport.h"
#include "engine/render/components/RenderDescription.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/render/components/TrailDrawing.h"
#include "engine/render/components/UiHook.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Camera.h"
#include "platform/FieldCodecs.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/TrailRenderer.h"
#include "platform/World.h"
#include "platform/WorldText.h"
#include "support/TestWorld.h"

namespace {

using pd::Color;
using pd::Vec2;
using pd::Vec3;

using test_support::kFrame;

struct NoRefs : pd::FieldContext {
  pd::SceneObject* ResolveObject(const pd::Json&) const override { return nullptr; }
  pd::Json DescribeObject(const pd::SceneObject*) const override { return nullptr; }
};

class CountingRenderer : public pd::engine::Renderer {
 public:
  void Draw(const pd::engine::DrawList& list) override {
    ++draws;
    sprites = list.sprites.size();
  }
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  int draws = 0;
  std::size_t sprites = 0;
};

class RenderComponentsTest : public test_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    world.AddSystem(&render);
  }
  void RegisterTypes() override { pd::engine::RegisterRenderTypes(); }
  void Load(const char* scene) { LoadScene(scene); }
  pd::SceneObject& Object(const char* path) { return Find(path); }
  const pd::engine::DrawList& List() const { return render.List(); }

  pd::engine::RenderSystem render;  // the base's TearDown unloads the world while it still lives
};

TEST_F(RenderComponentsTest, ASceneFileSetsUpTheFrameAndSpritesTakeTheirObjectsWorldPlaceAndScale) {
  Load("RenderStage");
  Frames(1);
  // Camera: centred on its object, its half-height and backdrop.
  EXPECT_EQ(List().camera.center, (Vec2{4, 2}));
  EXPECT_FLOAT_EQ(List().camera.halfHeight, 10);
  EXPECT_EQ(List().backgroundStyle, pd::engine::BackgroundStyle::Flat);
  EXPECT_TRUE(pd::SameColor(List().background, {0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1}));

  // Tile: local (1, 0) under a board rotated 90° and scaled (2, 3); its own scale (0.5, 1).
  const pd::engine::SpriteDraw* tile = nullptr;
  for (const auto& s : List().sprites)
    if (s.shape == pd::engine::SpriteShape::Hexagon) tile = &s;
  ASSERT_NE(tile, nullptr);
  const Vec3 placed = Object("Board/Tile").GetTransform().Position();
  EXPECT_NEAR(tile->position.x, placed.x, 1e-5);
  EXPECT_NEAR(tile->position.y, placed.y, 1e-5);
  EXPECT_NEAR(tile->rotation, 90, 1e-4);
  EXPECT_NEAR(tile->size.x, 1 * 2 * 0.5, 1e-5);  // size × lossy scale
  EXPECT_NEAR(tile->size.y, 2 * 3 * 1, 1e-5);
  EXPECT_NEAR(tile->outlineWidth, 0.1 * 1, 1e-5);  // times the smaller world scale
  EXPECT_EQ(tile->sortingOrder, 4);

  // The game rescales and recolours at run time: the next frame shows it.
  Object("Board").GetTransform().SetLocalScale({4, 4, 1});
  Object("Board/Tile").GetComponent<pd::SpriteRenderer>()->color = {1, 0, 0, 1};
  Frames(1);
  for (const auto& s : List().sprites)
    if (s.shape == pd::engine::SpriteShape::Hexagon) tile = &s;
  EXPECT_NEAR(tile->size.x, 1 * 4 * 0.5, 1e-5);
  EXPECT_NEAR(tile->size.y, 2 * 4 * 1, 1e-5);
  EXPECT_EQ(tile->color, (Color{1, 0, 0, 1}));
}

TEST_F(RenderComponentsTest, OnlyActiveEnabledComponentsAreDrawnAndTheRendererAndUiGetEachFrame) {
  Load("Empty");
  CountingRenderer renderer;
  render.SetRenderer(&renderer);
  int uiCalls = 0;
  pd::engine::SetUiCollector([&](pd::engine::DrawList& list) {
    ++uiCalls;
    list.ui.emplace_back(pd::engine::UiRectDraw{});
  });
  pd::SceneObject& shown = pd::CreateObject("Shown");
  shown.AddComponent<pd::SpriteRenderer>();
  pd::SceneObject& off = pd::CreateObject("Off");
  off.AddComponent<pd::SpriteRenderer>();
  off.SetActive(false);
  pd::SceneObject& disabled = pd::CreateObject("Disabled");
  disabled.AddComponent<pd::SpriteRenderer>().SetEnabled(false);
  pd::SceneObject& parentOff = pd::CreateObject("ParentOff");
  pd::CreateObject("Child").SetParent(&parentOff);
  parentOff.Children()[0]->AddComponent<pd::SpriteRenderer>();
  parentOff.SetActive(false);

  Frames(2);
  EXPECT_EQ(renderer.draws, 2);
  EXPECT_EQ(renderer.sprites, 1u);
  EXPECT_EQ(uiCalls, 2);
  EXPECT_EQ(List().ui.size(), 1u);  // the list is rebuilt, not appended to
  render.SetRenderer(nullptr);
}

TEST_F(RenderComponentsTest, TrailPointsAreKeptAsTheObjectMovesAndAgeOutOnceItStops) {
  Load("Empty");
  pd::SceneObject& ball = pd::CreateObject("Ball");
  auto& trail = ball.AddComponent<pd::TrailRenderer>();
  trail.time = 0.25f;
  trail.minVertexDistance = 0.5f;

  for (int i = 0; i < 30; ++i) {  // 0.2 units a frame: a point every third frame
    ball.GetTransform().SetPosition({0.2f * static_cast<float>(i), 0, 0});
    Frames(1);
  }
  // 15 frames of 0.25 s live, one kept point in three frames.
  EXPECT_GE(trail.PointCount(), 4u);
  EXPECT_LE(trail.PointCount(), 6u);
  ASSERT_EQ(List().trails.size(), 1u);
  EXPECT_TRUE(List().trails[0].viewsTrail && List().trailPoints.empty()) << "a ribbon reads the kept points in place";
  const auto points = List().PointsOf(List().trails[0]);
  EXPECT_EQ(points.back().position, (Vec2{0.2f * 29, 0}));  // the head follows the object
  EXPECT_FLOAT_EQ(points.back().age, 0);
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LE(points[i].age, points[i - 1].age);  // oldest first
  EXPECT_LE(points.front().age, 1.0f);

  Frames(16);  // 0.27 s standing still: every point kept while moving is older than the trail's time
  EXPECT_LE(trail.PointCount(), 1u);   // at most the spot it stands on
  EXPECT_TRUE(List().trails.empty());  // the trail has retracted into the object

  trail.Clear();
  ball.GetTransform().SetPosition({10, 0, 0});  // teleported and cleared: a fresh trail starts there
  Frames(1);
  EXPECT_EQ(trail.PointCount(), 1u);
  ball.GetTransform().SetPosition({11, 0, 0});
  Frames(1);
  ASSERT_EQ(List().trails.size(), 1u);
  EXPECT_EQ(List().PointsOf(List().trails[0]).front().position, (Vec2{10, 0}));
}

TEST_F(RenderComponentsTest, WidthsAndMaterialsReachTheDrawList) {
  Load("Empty");
  pd::SceneObject& ball = pd::CreateObject("Ball");
  ball.AddComponent<pd::SpriteRenderer>().color = {0, 1, 0, 1};
  auto& trail = ball.AddComponent<pd::TrailRenderer>();
  trail.time = 5.5f * kFrame;  // the oldest point reaches about 0.9 of the trail's age
  trail.startWidth = 0.5f;
  trail.endWidth = 0.25f;
  trail.minVertexDistance = 0;
  trail.sortingOrder = 7;
  trail.widthMultiplier = 3;
  for (int i = 0; i < 5; ++i) {
    ball.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
    Frames(1);
  }

  // No materials: one strip in the sprite's colour, fading out.
  ASSERT_EQ(List().trails.size(), 1u);
  const pd::engine::TrailDraw& plain = List().trails[0];
  EXPECT_FLOAT_EQ(plain.width, 1.5f);
  EXPECT_FLOAT_EQ(plain.tailWidthScale, 0.5f);
  EXPECT_EQ(plain.headColor, (Color{0, 1, 0, 1}));
  EXPECT_EQ(plain.tailColor, (Color{0, 1, 0, 0}));
  EXPECT_EQ(plain.sortingOrder, 7);
  EXPECT_EQ(pd::engine::DescribeRendering(ball)["widthMultiplier"], 3.0);

  // A three-stop gradient under a narrower second layer: two strips meeting at the middle
  // stop, then the second layer at half the width.
  trail.materials = {pd::TrailMaterial{{{0, {1, 1, 1, 1}}, {0.5f, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}}, 1},
                     pd::TrailMaterial::HeadTail({0, 0, 0, 1}, {0, 0, 0, 0}, 0.5f)};
  ball.GetTransform().SetPosition({5, 0, 0});
  Frames(1);
  ASSERT_EQ(List().trails.size(), 3u);
  const auto& young = List().trails[0];
  const auto& old = List().trails[1];
  const auto& top = List().trails[2];
  EXPECT_EQ(young.headColor, (Color{1, 1, 1, 1}));
  EXPECT_EQ(young.tailColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(old.headColor, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(young.width, 1.5f);
  EXPECT_FLOAT_EQ(old.width, young.width * young.tailWidthScale);  // the width runs on across the cut
  const auto youngPoints = List().PointsOf(young);
  const auto oldPoints = List().PointsOf(old);
  EXPECT_EQ(youngPoints.front().position, oldPoints.back().position);  // cut at the same place
  EXPECT_FLOAT_EQ(youngPoints.front().age, 1);
  EXPECT_FLOAT_EQ(oldPoints.back().age, 0);
  EXPECT_FLOAT_EQ(top.width, 0.75f);
  EXPECT_EQ(top.headColor, (Color{0, 0, 0, 1}));
}

TEST_F(RenderComponentsTest, ALongLivedTrailStaysBoundedAndKeepsItsStartAndItsHead) {
  Load("Empty");
  pd::SceneObject& ball = pd::CreateObject("Ball");
  auto& trail = ball.AddComponent<pd::TrailRenderer>();
  trail.time = 600;  // as the game's balls: the whole level's path stays painted
  trail.minVertexDistance = 0.1f;
  constexpr int kFrames = 5000;  // a point every frame, far past the cap
  for (int i = 0; i < kFrames; ++i) {
    ball.GetTransform().SetPosition({0.2f * static_cast<float>(i % 100), 0.2f * static_cast<float>(i / 100), 0});
    Frames(1);
  }
  EXPECT_LE(trail.PointCount(), pd::engine::kMaxTrailPoints);
  EXPECT_GT(trail.PointCount(), pd::engine::kMaxTrailPoints / 2);
  ASSERT_EQ(List().trails.size(), 1u);
  const auto points = List().PointsOf(List().trails[0]);
  EXPECT_EQ(points.front().position, (Vec2{0, 0})) << "the trail still starts where the ball did";
  const Vec2 head{0.2f * ((kFrames - 1) % 100), 0.2f * ((kFrames - 1) / 100)};
  EXPECT_EQ(points.back().position, head);
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LE(points[i].age, points[i - 1].age);  // oldest first
}

TEST_F(RenderComponentsTest, ALongTrailOnASmoothArcDropsPointsButKeepsItsShape) {
  Load("Empty");
  pd::SceneObject& ball = pd::CreateObject("Ball");
  auto& trail = ball.AddComponent<pd::TrailRenderer>();
  trail.time = 600;
  trail.minVertexDistance = 0.1f;
  // A ball's gravity arc: a circle of 15 m radius, 0.12 m a frame, with a sharp turn halfway.
  std::vector<Vec2> path;
  for (int i = 0; i < 1500; ++i) {
    const float angle = 0.008f * static_cast<float>(i);
    const Vec2 at = i < 750 ? Vec2{15 * std::cos(angle), 15 * std::sin(angle)}
                            : Vec2{15 * std::cos(angle) - 3, 15 * std::sin(angle) * -1 + 2 * 15 * std::sin(6.0f)};
    path.push_back(at);
    ball.GetTransform().SetPosition({at.x, at.y, 0});
    Frames(1);
  }
  EXPECT_LT(trail.PointCount(), 700u) << "flat stretches of a long trail let points go";
  ASSERT_EQ(List().trails.size(), 1u);
  const auto drawn = List().PointsOf(List().trails[0]);
  auto offPath = [&](Vec2 p) {
    float best = 1e9f;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
      const Vec2 a = drawn[i - 1].position, d = drawn[i].position - a;
      const float t = std::clamp(((p - a).x * d.x + (p - a).y * d.y) / std::max(d.SquaredLength(), 1e-12f), 0.0f, 1.0f);
      best = std::min(best, (a + d * t - p).Length());
    }
    return best;
  };
  float worst = 0;
  for (const Vec2 p : path) worst = std::max(worst, offPath(p));
  EXPECT_LT(worst, 0.01f) << "every place the ball went is still on the drawn trail";
}

TEST_F(RenderComponentsTest, ADottedLayerIsDrawnAsDotsFromTheHeadBackAtItsSpacing) {
  Load("Empty");
  pd::SceneObject& ball = pd::CreateObject("Ball");
  auto& trail = ball.AddComponent<pd::TrailRenderer>();
  trail.time = 100.0f;
  trail.startWidth = trail.endWidth = 0.5f;
  trail.minVertexDistance = 0;
  pd::TrailMaterial dotted = pd::TrailMaterial::HeadTail({0, 0, 0, 1}, {0, 0, 0, 1});
  dotted.dotSpacing = 2.0f;  // layer widths: one world unit apart
  trail.materials = {dotted};
  for (int i = 0; i <= 5; ++i) {
    ball.GetTransform().SetPosition({i * 0.7f, 0, 0});
    Frames(1);
  }
  std::vector<float> xs;
  for (const pd::engine::TrailDraw& dot : List().trails) {
    ASSERT_EQ(List().PointsOf(dot).size(), 1u);
    EXPECT_FLOAT_EQ(dot.width, 0.5f);
    xs.push_back(List().PointsOf(dot).front().position.x);
  }
  ASSERT_EQ(xs.size(), 4u) << "3.5 units of trail: dots at the head and 1, 2, 3 units back";
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 3.5f - static_cast<float>(i), 1e-4f);
}

TEST_F(RenderComponentsTest, TrailMaterialsReadFromFilesAndFaultsSayWhatWasExpected) {
  const NoRefs ctx;
  struct Case {
    const char* json;
    std::vector<pd::TrailMaterial::Stop> stops;
    float width;
    float dots = 0.0f;
  };
  const Case cases[] = {
      {R"({"head": "#ff0000", "tail": [0, 0, 1, 0.5], "width": 0.5})", {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0.5f}}}, 0.5f},
      {R"({"head": [1, 1, 1]})", {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}, 1},
      {R"("#00ff00")", {{0, {0, 1, 0, 1}}, {1, {0, 1, 0, 0}}}, 1},
      {R"({"head": "#00ff00", "width": 2, "dots": 2.5})", {{0, {0, 1, 0, 1}}, {1, {0, 1, 0, 0}}}, 2, 2.5f},
      {R"({"gradient": ["#ff0000", "#00ff00", "#0000ff"]})",
       {{0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 1}}},
       1},
      {R"({"gradient": [[0, "#ff0000"], [0.25, "#00ff00"], [1, "#0000ff"]]})",
       {{0, {1, 0, 0, 1}}, {0.25f, {0, 1, 0, 1}}, {1, {0, 0, 1, 1}}},
       1},
  };
  for (const Case& c : cases) {
    pd::TrailMaterial m;
    pd::FieldCodec<pd::TrailMaterial>::Read(m, pd::Json::parse(c.json), ctx);
    EXPECT_EQ(m.stops, c.stops) << c.json;
    EXPECT_FLOAT_EQ(m.widthScale, c.width) << c.json;
    EXPECT_FLOAT_EQ(m.dotSpacing, c.dots) << c.json;
    pd::TrailMaterial again;  // what is written reads back the same
    pd::FieldCodec<pd::TrailMaterial>::Read(again, pd::FieldCodec<pd::TrailMaterial>::Write(m, ctx), ctx);
    EXPECT_EQ(again, m) << c.json;
  }
  EXPECT_TRUE(pd::SameColor(pd::TrailMaterial::HeadTail({1, 0, 0, 1}, {0, 0, 1, 1}).At(0.25f), {0.75f, 0, 0.25f, 1}));

  const std::pair<const char*, const char*> faults[] = {
      {R"({"colour": "#ff0000"})", "unknown trail material key"},
      {R"({"gradient": ["#ff0000"]})", "two or more colours"},
      {R"({"gradient": [[0, "#ff0000"], [0.8, "#00ff00"]]})", "from age 0 (head) to age 1"},
      {R"({"gradient": [[0, "#ff0000"], [0.6, "#00ff00"], [0.4, "#0000ff"], [1, "#000000"]]})", "must rise"},
      {R"({"head": "#ff0000", "width": -1})", "width of 0 or more"},
      {R"({"head": "#ff0000", "dots": "many"})", "dot spacing of 0 or more"},
      {R"(12)", "expected a trail material"},
  };
  for (const auto& [json, expected] : faults) {
    pd::TrailMaterial m;
    try {
      pd::FieldCodec<pd::TrailMaterial>::Read(m, pd::Json::parse(json), ctx);
      ADD_FAILURE() << "accepted " << json;
    } catch (const pd::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

TEST_F(RenderComponentsTest, ASceneFileGivesTrailsTheirMaterialsAndShapesByName) {
  Load("RenderStage");
  const auto* trail = Object("Comet").GetComponent<pd::TrailRenderer>();
  ASSERT_EQ(trail->materials.size(), 2u);
  EXPECT_EQ(trail->materials[0].stops.size(), 3u);
  EXPECT_FLOAT_EQ(trail->materials[1].widthScale, 0.5f);
  // A shape name that does not exist is a fault naming the choices.
  const pd::FieldInfo* shape = pd::TypeOf<pd::SpriteRenderer>().FindField("shape");
  pd::SpriteRenderer sprite;
  try {
    shape->set(sprite, "Blob", NoRefs{});
    ADD_FAILURE() << "accepted Blob";
  } catch (const pd::FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("Circle, Box, RoundedBox"), std::string::npos) << e.what();
  }
  EXPECT_EQ(shape->get(*Object("Board/Tile").GetComponent<pd::SpriteRenderer>(), NoRefs{}), "Hexagon");
}

TEST_F(RenderComponentsTest, AParticleBurstEmitsItsCountAndEndsWhenTheLastParticleDies) {
  Load("Empty");
  pd::SceneObject& splash = pd::CreateObject("Splash");
  splash.SetActive(false);
  auto& effect = splash.AddComponent<pd::ParticleEffect>();
  effect.burstCount = 12;
  effect.rateOverTime = 0;
  effect.looping = false;
  effect.duration = 0.1f;
  effect.lifetime = 0.5f;
  effect.gravity = 10;
  effect.spreadAngle = 0;  // straight up at exactly startSpeed
  effect.speedSpread = 0;
  splash.SetActive(true);  // plays on wake

  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(effect.ParticleCount(), 12u);
  Frames(1);
  EXPECT_EQ(List().AllParticles().size(), 12u);
  EXPECT_TRUE(List().particles.empty() && List().particleRuns.size() == 1u)
      << "the effect's particles are read in place";
  EXPECT_FLOAT_EQ(List().AllParticles()[0].size, effect.startSize * pd::Lerp(1.0f, effect.endSizeScale, kFrame / 0.5f));
  const float before = List().AllParticles()[0].position.y;
  Frames(6);  // rising at 5 units/s against 10 units/s² from 1/60 s to 7/60 s
  const float t0 = kFrame, t1 = 7 * kFrame;
  EXPECT_NEAR(List().AllParticles()[0].position.y - before, 5 * (t1 - t0) - 5 * (t1 * t1 - t0 * t0), 0.02);
  EXPECT_FLOAT_EQ(List().AllParticles()[0].position.x, 0);
  effect.startSize = 2;  // the game resizes between hits: the next burst is that big
  effect.Play();
  EXPECT_EQ(effect.ParticleCount(), 24u);
  Frames(1);
  EXPECT_GT(List().AllParticles().back().size, 1.5f);

  Frames(40);  // past every lifetime
  EXPECT_EQ(effect.ParticleCount(), 0u);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_TRUE(List().AllParticles().empty());
}

TEST_F(RenderComponentsTest, ContinuousEmissionFollowsItsRateUntilStoppedAndIsTheSameForTheSameSeed) {
  Load("Empty");
  auto make = [](const char* name) -> pd::ParticleEffect& {
    pd::SceneObject& o = pd::CreateObject(name);
    o.SetActive(false);  // set up before it wakes and plays
    auto& e = o.AddComponent<pd::ParticleEffect>();
    e.rateOverTime = 30;
    e.lifetime = 10;
    e.duration = 0.5f;
    e.burstCount = 2;
    e.seed = 77;
    o.SetActive(true);
    return e;
  };
  pd::ParticleEffect& a = make("A");
  pd::ParticleEffect& b = make("B");
  Frames(1);
  // Same seed, same draws: both effects' particles flew the same ways.
  const std::size_t n = a.ParticleCount();
  ASSERT_EQ(List().AllParticles().size(), 2 * n);
  for (std::size_t i = 0; i < n; ++i)
    EXPECT_EQ(List().AllParticles()[i].position, List().AllParticles()[n + i].position);

  Frames(44);  // 0.75 s: 22 from the rate, a burst of 2 at the cycle starts 0 and 0.5 s
  EXPECT_NEAR(static_cast<double>(a.ParticleCount()), 26.0, 1.0);
  EXPECT_EQ(a.ParticleCount(), b.ParticleCount());
  a.Stop();
  const std::size_t stopped = a.ParticleCount();
  Frames(30);
  EXPECT_EQ(a.ParticleCount(), stopped);  // no more emission; the living live on
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_GT(b.ParticleCount(), stopped);

  a.Clear();
  a.maxParticles = 3;
  a.Emit(10);
  EXPECT_EQ(a.ParticleCount(), 3u);
}

TEST_F(RenderComponentsTest, TheMainCameraMapsWindowPixelsThroughTheOutputFrame) {
  Load("RenderStage");
  pd::Camera* camera = pd::MainCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(&camera->Object(), &Object("Main Camera"));
  // 1280×720, half-height 10, centred at (4, 2): 36 pixels a unit.
  EXPECT_EQ(camera->ScreenToWorld({640, 360}), (Vec2{4, 2}));
  const Vec2 corner = camera->ScreenToWorld({0, 0});
  EXPECT_NEAR(corner.x, 4 - camera->HalfWidth(), 1e-4);
  EXPECT_NEAR(corner.y, 2 + 10, 1e-4);

  // A window of 1000×1000 letterboxes the frame: bars above and below.
  pd::engine::SetOutputViewport(pd::engine::LetterboxViewport(1000, 1000));
  const Vec2 middle = camera->WorldToScreen({4, 2});
  EXPECT_NEAR(middle.x, 500, 0.5);  // within the half pixel the frame's rounding costs
  EXPECT_NEAR(middle.y, 500, 0.5);
  EXPECT_NEAR(camera->WorldToScreen({4, 12}).y, middle.y - 563.0f / 2, 0.5);  // the top of a 563-pixel frame
  const Vec2 back = camera->ScreenToWorld(camera->WorldToScreen({-3.5f, 7.25f}));
  EXPECT_NEAR(back.x, -3.5f, 1e-4);
  EXPECT_NEAR(back.y, 7.25f, 1e-4);

  camera->SetEnabled(false);  // a disabled camera is nobody's main camera
  EXPECT_EQ(pd::MainCamera(), nullptr);
  Frames(1);
  EXPECT_EQ(List().camera.center, (Vec2{0, 0}));
}

TEST_F(RenderComponentsTest, WorldTextIsSizedByFontSizeAndScaleAndGetObjectReportsWhatIsPresent) {
  Load("RenderStage");
  pd::SceneObject& label = Object("Label");
  label.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  Frames(1);
  ASSERT_EQ(List().texts.size(), 1u);
  const auto& text = List().texts[0];
  EXPECT_EQ(text.text, "+5");
  EXPECT_FLOAT_EQ(text.fontSize, 50 * 0.1f * 0.5f);
  EXPECT_EQ(text.align, pd::engine::TextAlign::Left);
  EXPECT_EQ(text.position, (Vec2{0, 5}));

  const pd::Json described = pd::engine::DescribeRendering(label);
  EXPECT_EQ(described["text"], "+5");
  EXPECT_EQ(described["fontSize"], 50.0);
  EXPECT_EQ(described["color"].size(), 4u);
  EXPECT_FALSE(described.contains("widthMultiplier"));
  // A sprite's colour wins over a text's; an object without either reports nothing.
  const pd::Json comet = pd::engine::DescribeRendering(Object("Comet"));
  EXPECT_NEAR(comet["color"][1].get<double>(), 0x88 / 255.0, 1e-6);
  EXPECT_TRUE(pd::engine::DescribeRendering(Object("Board")).empty());
}

}  // namespace
