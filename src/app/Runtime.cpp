#include "app/Runtime.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/physics2d/PhysicsSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/OutputViewport.h"
#include "engine/device/ApplicationControl.h"
#include "engine/device/ClockControl.h"
#include "engine/device/RandomControl.h"
#include "engine/prefs/PrefsService.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateStore.h"
#include "platform/Log.h"
#include "services/analytics/LocalAnalytics.h"

namespace pd::app {

struct Runtime::Parts {
  engine::World world;
  engine::SceneManager scenes{world};
  engine::PhysicsSystem physics;
  std::unique_ptr<engine::Renderer> renderer;

  Parts() {
    world.AddSystem(&physics);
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
  parts_ = std::make_unique<Parts>();
  StartServices();
}

Runtime::~Runtime() {
  if (!shutDown_) Shutdown();
}

namespace {
double EngineRealTime() { return engine::World::Exists() ? engine::World::Get().Clock().realTime : 0.0; }
}  // namespace

void Runtime::StartServices() {
  services::LocalAnalytics::SetRealTimeSource(&EngineRealTime);
  services::LocalAnalytics::StartSession(options_.dataFolder);
}

void Runtime::Boot() {
  engine::InstallBuildList(engine::BuildList::Load());
  parts_->scenes.LoadNow(0);
}

void Runtime::Frame(float realDelta) {
  engine::AdvanceClock(realDelta);
  parts_->world.Frame(realDelta);
}

void Runtime::Restart() {
  parts_->world.BroadcastQuit();
  engine::CheckpointPrefs();
  parts_->scenes.Reset();
  parts_->world.Clear();
  engine::TemplateStore::Instance().Clear();
  ResetStatics();
  engine::ClearQuitRequest();
  if (options_.seed) engine::SeedRandom(*options_.seed);
  StartServices();
  Boot();
}

void Runtime::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  parts_->world.BroadcastQuit();
  engine::CheckpointPrefs();
}

void Runtime::Pause(bool paused) {
  parts_->world.BroadcastPause(paused);
  if (paused) engine::CheckpointPrefs();
}

void Runtime::AttachRenderer(std::unique_ptr<engine::Renderer> renderer) { parts_->renderer = std::move(renderer); }
engine::Renderer* Runtime::GetRenderer() { return parts_->renderer.get(); }

void Runtime::Present() {
  if (parts_->renderer) parts_->renderer->Present();
}

void Runtime::SetOutputViewport(const engine::Viewport& viewport) { engine::SetOutputViewport(viewport); }

// NOTE: the pointer reaches the game once the input system is attached; until then presses
// are dropped here rather than queued.
void Runtime::PointerDown(Vec2) {}
void Runtime::PointerMove(Vec2) {}
void Runtime::PointerUp() {}
void Runtime::Back() {}

engine::World& Runtime::World() { return parts_->world; }
engine::SceneManager& Runtime::Scenes() { return parts_->scenes; }

}  // namespace pd::app
