#include "app/protocol/HeadlessHooks.h"

#include <memory>
#include <stdexcept>

#include "app/Runtime.h"
#include "backends/sdl/render/SdlRenderer.h"
#include "engine/physics_components/PhysicsDescription.h"
#include "engine/render/components/RenderDescription.h"
#include "engine/ui/UiClick.h"
#include "engine/ui/UiDescribe.h"
#include "platform/Camera.h"

namespace pd::app {

namespace {
void Merge(nlohmann::json& into, const nlohmann::json& keys) {
  for (auto it = keys.begin(); it != keys.end(); ++it) into[it.key()] = it.value();
}
}  // namespace

ProtocolHooks MakeHeadlessHooks(Runtime& runtime) {
  ProtocolHooks hooks;
  hooks.worldToScreen = [](Vec2 world) {
    const Camera* camera = MainCamera();
    if (!camera) throw std::runtime_error("the scene has no active camera to aim through");
    return camera->WorldToScreen(world);
  };
  hooks.pointerDown = [&runtime](Vec2 screen) { runtime.PointerDown(screen); };
  hooks.pointerMove = [&runtime](Vec2 screen) { runtime.PointerMove(screen); };
  hooks.pointerUp = [&runtime] { runtime.PointerUp(); };
  hooks.keyBack = [&runtime] { runtime.Back(); };
  hooks.click = [](SceneObject& button) {
    const engine::ClickResult result = engine::Click(button);
    if (!result.pressed) throw std::runtime_error(result.error);
  };
  auto offscreenMade = std::make_shared<bool>(false);
  hooks.screenshot = [&runtime, offscreenMade](const std::string& file) {
    if (!runtime.GetRenderer() && !*offscreenMade) {
      std::string error;
      sdl::SdlRendererDef def;
      def.safeInset = runtime.Options().safeInset;
      if (runtime.Options().screenWidth > 0) {
        def.width = runtime.Options().screenWidth;
        def.height = runtime.Options().screenHeight;
      }
      auto offscreen = sdl::SdlRenderer::CreateOffscreen(def, error);
      if (!offscreen) throw std::runtime_error("cannot draw offscreen: " + error);
      runtime.AttachOffscreenRenderer(std::move(offscreen));
      *offscreenMade = true;
    }
    runtime.Screenshot(file);
  };
  hooks.describers.push_back(
      [](const SceneObject& o, nlohmann::json& out) { Merge(out, engine::DescribeRendering(o)); });
  hooks.describers.push_back([](const SceneObject& o, nlohmann::json& out) { Merge(out, engine::DescribePhysics(o)); });
  hooks.describers.push_back([](const SceneObject& o, nlohmann::json& out) { Merge(out, engine::DescribeUi(o)); });
  return hooks;
}

}  // namespace pd::app
