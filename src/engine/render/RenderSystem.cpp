#include "engine/render/RenderSystem.h"

#include "engine/render/Palette.h"
#include "engine/render/components/DrawItems.h"
#include "engine/render/components/LiveObjects.h"
#include "engine/render/components/RenderAccess.h"
#include "engine/render/components/UiHook.h"
#include "platform/Camera.h"
#include "platform/ParticleEffect.h"
#include "platform/SpriteRenderer.h"
#include "platform/TrailRenderer.h"
#include "platform/WorldText.h"

namespace pd::engine {
namespace {

// The colour a trail without materials takes: its object's sprite's.
Color TrailFallbackColor(const SceneObject& object) {
  const auto* sprite = object.GetComponent<SpriteRenderer>();
  return sprite ? sprite->color : palette::kInk;
}

}  // namespace

RenderSystem::~RenderSystem() {
  if (World::Exists()) World::Get().RemoveSystem(this);
}

void RenderSystem::Advance(float gameDelta, float) {
  if (!World::Exists()) return;
  ForEachActiveObject(World::Get(), [&](SceneObject& object) {
    for (const auto& c : object.Components()) {
      if (!IsLiveOnWalkedObject(*c)) continue;
      if (auto* trail = ComponentCast<TrailRenderer>(c.get())) {
        SampleTrail(*trail, object.GetTransform().Position().XY(), gameDelta);
      } else if (auto* effect = ComponentCast<ParticleEffect>(c.get())) {
        RenderAccess::Advance(*effect, gameDelta);
      }
    }
  });
}

const DrawList& RenderSystem::BuildList() {
  list_.Clear();
  const Camera* camera = nullptr;
  if (World::Exists()) {
    ForEachActiveObject(World::Get(), [&](SceneObject& object) {
      for (const auto& c : object.Components()) {
        if (!IsLiveOnWalkedObject(*c)) continue;
        const Component* component = c.get();
        if (const auto* sprite = ComponentCast<SpriteRenderer>(component)) {
          list_.sprites.push_back(SpriteDrawOf(*sprite));
        } else if (const auto* trail = ComponentCast<TrailRenderer>(component)) {
          AddTrail(list_, *trail, object.GetTransform().Position().XY(), TrailFallbackColor(object), trailScratch_);
        } else if (const auto* effect = ComponentCast<ParticleEffect>(component)) {
          AddParticles(list_, *effect);
        } else if (const auto* text = ComponentCast<WorldText>(component)) {
          AddWorldText(list_, *text);
        } else if (const auto* view = ComponentCast<Camera>(component)) {
          if (!camera && !object.IsDestroyPending()) camera = view;
        }
      }
    });
  }
  ApplyCamera(list_, camera);
  CollectUi(list_);
  return list_;
}

void RenderSystem::Draw() {
  BuildList();
  if (renderer_) renderer_->Draw(list_);
}

}  // namespace pd::engine

