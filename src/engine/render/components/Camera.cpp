/*
 * Maps points between window pixels and the world using the current output viewport, and finds the
 * camera that counts as the main one.
 */
#include "platform/Camera.h"

#include "engine/render/components/DrawItems.h"
#include "engine/render/components/OutputViewport.h"
#include "platform/World.h"

namespace pd {

Vec2 Camera::ScreenToWorld(Vec2 windowPx) const {
  return engine::ScreenToWorld(engine::ViewOf(*this), windowPx, engine::OutputViewport());
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
  return engine::WorldToScreen(engine::ViewOf(*this), world, engine::OutputViewport());
}

Camera* MainCamera() {
  // With several live cameras, the first in FindAllOfType's order wins.
  for (Camera* camera : FindAllOfType<Camera>())
    if (camera->IsActiveAndEnabled() && !camera->Object().IsDestroyPending()) return camera;
  return nullptr;
}

}  // namespace pd
