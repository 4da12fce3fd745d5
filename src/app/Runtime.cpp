/*
 * Builds a run and drives it: the constructor applies the engine-wide settings, opens the stored
 * data, makes the world with its systems and wires the services. Boot must follow before frames
 * have a scene to play. Input calls are pushed to the input system for the next frame. Screenshots
 * and saved paintings both start from the render system's draw list but go through different
 * renderers. Much of the state is global to the engine, so Restart has to reset it piece by piece.
 */
#include "app/Runtime.h"

#include <stdexcept>

#include "app/Devices.h"
#include "app/ScreenshotPlace.h"
#include "app/ServiceWiring.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/components/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/device/ApplicationControl.h"
#include "engine/device/ClockControl.h"
#include "engine/device/RandomControl.h"
#include "engine/input/InputSystem.h"
#include "engine/physics_components/PhysicsSystem.h"
#include "engine/pictures/CanvasCapture.h"
#include "engine/pictures/PngFiles.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/OutputViewport.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Log.h"
#include "services/analytics/LocalAnalytics.h"

namespace pd::app {

// Declaration order matters: scenes is built from world, so world comes first. Members are
// destroyed in reverse, so the renderers go before the render system, the scene manager and the
// world.
struct Runtime::Parts {
  engine::World world;
  engine::SceneManager scenes{world};
  engine::InputSystem input;
  engine::PhysicsSystem physics;
  engine::AnimationSystem animation;
  engine::RenderSystem render;
  engine::AudioSystem audio;
  std::unique_ptr<engine::Renderer> renderer;
  // Headless frames are drawn only for a screenshot; `offscreen` is made on the first one.
  std::unique_ptr<engine::Renderer> offscreen;
  // Saved paintings are drawn apart from the frame, at their own size; made on the first one.
  std::unique_ptr<engine::Renderer> painting;
  int paintingWidth = 0, paintingHeight = 0;

  explicit Parts(bool headless) : audio(MakeAudioDevice(headless)) {
    world.AddSystem(&input);                  // first: step 1 of the frame
    world.AddSystem(&app::ServicesSystem());  // completions of outside services, at step 1
    world.AddSystem(&physics);
    // Animation before drawing, so trails follow animated positions.
    world.AddSystem(&animation);
    world.AddSystem(&render);
    world.AddSystem(&audio);
    // Capturing this is sound because Parts stays at one heap address and owns the scene manager
    // that holds the observer.
    scenes.AddSettingsObserver([this](const nlohmann::json& s) { physics.ApplySceneSettings(s); });
  }
};

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  if (!options_.contentFolder.empty()) engine::SetContentFolder(options_.contentFolder);
  engine::SetDataFolder(options_.dataFolder);
  engine::SetStoreInstall(options_.storeInstall);
  if (options_.seed) engine::SeedRandom(*options_.seed);
  if (options_.clock) engine::SetClockOverride(*options_.clock);
  engine::InstallDatabasePrefs(options_.dataFolder);
  RegisterAllTypes();
  parts_ = std::make_unique<Parts>(options_.headless);
  StartServices();
}

// The body runs while parts_ is still alive, so quit hooks can reach the world. The capture must
// be cleared because its lambda holds this.
Runtime::~Runtime() {
  if (!shutDown_) Shutdown();
  engine::SetCanvasCapture(nullptr);
}

namespace {
// Falls back to 0 so that analytics can ask for the time when no world exists.
double EngineRealTime() { return engine::World::Exists() ? engine::World::Get().Clock().realTime : 0.0; }
}  // namespace

std::shared_ptr<const engine::Picture> Runtime::DrawCanvas(int width, int height) {
  // The renderer is kept between paintings and remade only when the size changes. If making it
  // fails, the old one is already gone, and the null pointer makes the next call try again at any
  // size.
  if (!parts_->painting || parts_->paintingWidth != width || parts_->paintingHeight != height) {
    std::string error;
    parts_->painting = MakeOffscreenRenderer(width, height, 1, {}, error);
    if (!parts_->painting) {
      Log::Error("cannot draw the canvas offscreen: " + error);
      return nullptr;
    }
    parts_->paintingWidth = width;
    parts_->paintingHeight = height;
  }
  engine::DrawList world = parts_->render.BuildList();
  world.ui.clear();  // the painting only: no score bar, no panels, no buttons
  parts_->painting->Draw(world);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!parts_->painting->ReadPixels(rgba, w, h)) return nullptr;
  return engine::MakePicture(w, h, std::move(rgba));
}

void Runtime::StartServices() {
  engine::SetCanvasCapture([this](int width, int height) { return DrawCanvas(width, height); });
  WireServices(options_.headless, options_.dataFolder);
  services::LocalAnalytics::SetRealTimeSource(&EngineRealTime);
  services::LocalAnalytics::StartSession(options_.dataFolder);
}

void Runtime::Boot() {
  engine::InstallBuildList(engine::BuildList::Load());
  parts_->scenes.LoadNow(0);
}

void Runtime::Frame(double realDelta) {
  engine::AdvanceClock(realDelta);
  parts_->world.Frame(realDelta);
}

// The order is the point. Quit hooks run while the scene's objects still exist, and the flush
// after them stores what they wrote. Services are wired again only after the statics are reset,
// and Boot comes last. The world object, its systems, the renderers and the viewport are kept.
void Runtime::Restart() {
  parts_->world.BroadcastQuit();
  engine::CheckpointPrefs();
  parts_->scenes.Reset();
  parts_->input.Reset();
  parts_->world.Clear();
  engine::TemplateStore::Instance().Clear();
  ResetStatics();
  engine::ClearQuitRequest();
  // Seeding before the services and the first scene, as the constructor does, gives a restarted
  // run the same starting point for its random draws.
  if (options_.seed) engine::SeedRandom(*options_.seed);
  StartServices();
  Boot();
}

void Runtime::Shutdown() {
  if (shutDown_) return;
  // Set before the hooks run: if one throws, the destructor does not run them a second time.
  shutDown_ = true;
  parts_->world.BroadcastQuit();
  engine::CheckpointPrefs();
}

void Runtime::Pause(bool paused) {
  parts_->world.BroadcastPause(paused);
  // Flushed after the broadcast, so anything written in answer to the pause is included.
  if (paused) engine::CheckpointPrefs();
}

void Runtime::AttachRenderer(std::unique_ptr<engine::Renderer> renderer) {
  parts_->renderer = std::move(renderer);
  // The render system gets a bare pointer while Parts keeps ownership, so it must be told of each
  // replacement.
  parts_->render.SetRenderer(parts_->renderer.get());
}

void Runtime::AttachOffscreenRenderer(std::unique_ptr<engine::Renderer> renderer) {
  // Not handed to the render system: it draws only when a screenshot asks for it.
  parts_->offscreen = std::move(renderer);
}

namespace {
// The frame drawn now, read back as RGBA rows; the renderer that drew it.
engine::Renderer& DrawFrame(engine::Renderer* target, engine::RenderSystem& render, std::vector<std::uint8_t>& rgba,
                            int& width, int& height) {
  if (!target) throw std::runtime_error("no renderer to draw the screenshot with");
  target->Draw(render.BuildList());
  if (!target->ReadPixels(rgba, width, height)) throw std::runtime_error("the frame could not be read back");
  return *target;
}
}  // namespace

std::vector<engine::DrawnText> Runtime::Screenshot(const std::string& file) {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  // The window's renderer is preferred; with neither one attached, DrawFrame throws.
  engine::Renderer& drawn = DrawFrame(parts_->renderer ? parts_->renderer.get() : parts_->offscreen.get(),
                                      parts_->render, rgba, width, height);
  std::string error;
  if (!engine::WritePng(file, rgba, width, height, error)) throw std::runtime_error(error);
  return drawn.DrawnTexts();
}

std::vector<engine::DrawnText> Runtime::ScreenshotInside(const std::string& file) {
  // The place is settled before drawing, so a name that is refused there costs no frame.
  const ScreenshotPlace place =
      PlaceScreenshot(options_.screenshotFolder.empty() ? options_.dataFolder : options_.screenshotFolder, file);
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  engine::Renderer& drawn = DrawFrame(parts_->renderer ? parts_->renderer.get() : parts_->offscreen.get(),
                                      parts_->render, rgba, width, height);
  place.folder.RemoveLeftovers();  // of a screenshot killed while it was written
  std::string error;
  // A screenshot is read back by tools and tests more than it is kept: unfiltered, lightly
  // compressed rows, quick to write and to read.
  const bool written = place.folder.WriteWhole(
      place.name,
      [&](std::FILE* out, std::string& why) { return engine::WritePngTo(out, rgba, width, height, why, true); }, true,
      error);
  if (!written) throw std::runtime_error("screenshot: " + error);
  return drawn.DrawnTexts();
}

engine::Renderer* Runtime::GetRenderer() { return parts_->renderer.get(); }

void Runtime::Present() {
  if (parts_->renderer) parts_->renderer->Present();
}

void Runtime::SetOutputViewport(const engine::Viewport& viewport) {
  // Drawing and input must share one viewport, or pointer positions would no longer match the
  // picture.
  engine::SetOutputViewport(viewport);
  parts_->input.SetViewport(viewport);
}

void Runtime::PointerDown(Vec2 windowPixels) { parts_->input.PushPointerDown(windowPixels); }
void Runtime::PointerMove(Vec2 windowPixels) { parts_->input.PushPointerMove(windowPixels); }
void Runtime::PointerUp() { parts_->input.PushPointerUp(); }
void Runtime::Back() { parts_->input.PushBack(); }
void Runtime::Key(engine::NavKey key, bool down) { parts_->input.PushKey(key, down); }
void Runtime::Stick(Vec2 axes) { parts_->input.PushStick(axes); }

engine::World& Runtime::World() { return parts_->world; }
engine::SceneManager& Runtime::Scenes() { return parts_->scenes; }

}  // namespace pd::app
