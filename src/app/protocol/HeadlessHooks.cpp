/*
 * Connects the automation protocol to a running game by filling a ProtocolHooks with lambdas.
 * Pointer, key and stick hooks pass straight to the Runtime, while clicks, world points and
 * descriptions go through the engine and the main camera. A hook that cannot do its work throws,
 * and ProtocolSession::Handle turns that into an error reply. Several lambdas keep a reference to
 * the runtime, so it must outlive the returned hooks and their copies.
 */
#include "app/protocol/HeadlessHooks.h"

#include <memory>
#include <stdexcept>

#include "app/Devices.h"
#include "app/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics_components/PhysicsDescription.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/RenderDescription.h"
#include "engine/ui/UiClick.h"
#include "engine/ui/UiDescribe.h"
#include "platform/Camera.h"
#include "platform/UiButton.h"

namespace pd::app {

namespace {
// Keys already in into are overwritten, so a describer built on this replaces an equal key written
// before it.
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
  hooks.key = [&runtime](engine::NavKey key, bool down) { runtime.Key(key, down); };
  hooks.stick = [&runtime](Vec2 axes) { runtime.Stick(axes); };
  hooks.click = [](SceneObject& button) {
    const engine::ClickResult result = engine::Click(button);
    if (!result.pressed) throw std::runtime_error(result.error);
  };
  // std::function copies its lambda, so the flag lives behind a shared_ptr: copies of the hook,
  // such as one kept in a page's state, share one answer to whether the renderer was made.
  auto offscreenMade = std::make_shared<bool>(false);
  hooks.screenshot = [&runtime, offscreenMade](const std::string& file) -> nlohmann::json {
    if (!runtime.GetRenderer() && !*offscreenMade) {
      std::string error;
      const RuntimeOptions& options = runtime.Options();
      // The usual 1280×720 unless the run was given its screen, drawn twice as fine each way.
      const bool sized = options.screenWidth > 0;
      auto offscreen = MakeOffscreenRenderer(sized ? options.screenWidth : 1280, sized ? options.screenHeight : 720, 2,
                                             options.safeInset, error);
      // A throw here leaves the flag false, so the next screenshot tries again to make the
      // renderer.
      if (!offscreen) throw std::runtime_error("cannot draw offscreen: " + error);
      runtime.AttachOffscreenRenderer(std::move(offscreen));
      *offscreenMade = true;
    }
    nlohmann::json texts = nlohmann::json::array();
    for (const engine::DrawnText& t : runtime.ScreenshotInside(file)) {
      texts.push_back({{"text", t.text},
                       {"box", {t.boxMin.x, t.boxMin.y, t.boxMax.x, t.boxMax.y}},
                       {"drawn", {t.inkMin.x, t.inkMin.y, t.inkMax.x, t.inkMax.y}}});
    }
    return {{"texts", std::move(texts)}};
  };
  hooks.describers.push_back(
      [](const SceneObject& o, nlohmann::json& out) { Merge(out, engine::DescribeRendering(o)); });
  hooks.describers.push_back([](const SceneObject& o, nlohmann::json& out) { Merge(out, engine::DescribePhysics(o)); });
  hooks.describers.push_back([](const SceneObject& o, nlohmann::json& out) { Merge(out, engine::DescribeUi(o)); });
  // A button says whether a press at its centre would reach it now (null) or why not.
  hooks.describers.push_back([](const SceneObject& o, nlohmann::json& out) {
    const engine::InputSystem* input = engine::InputSystem::Current();
    // Without a Button or a current input system the key is left out, so a null blocked means a
    // pressable button and not an unknown one.
    if (!o.GetComponent<Button>() || !input) return;
    const std::optional<std::string> why = engine::WhyNotClickable(o, input->GetViewport());
    out["blocked"] = why ? nlohmann::json(*why) : nlohmann::json(nullptr);
  });
  return hooks;
}

}  // namespace pd::app
