#include "engine/render/RenderSystem.h"

#include "engine/device/PlayerNotice.h"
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

// The engine's notice to the player, over everything: a dark band near the top.
void AddNotice(DrawList& list) {
  const std::string& notice = CurrentPlayerNotice();
  if (notice.empty()) return;
  constexpr Vec2 kCenter{0.0f, 400.0f};  // below the score line
  constexpr Vec2 kSize{1800.0f, 90.0f};
  UiRectDraw band;
  band.center = kCenter;
  band.size = kSize;
  band.color = {0.12f, 0.12f, 0.16f, 0.92f};
  band.cornerRadius = 18.0f;
  list.ui.emplace_back(band);
  UiTextDraw line;
  line.text = notice;
  line.center = kCenter;
  line.size = {kSize.x - 60.0f, kSize.y};
  line.fontSize = 34.0f;
  line.color = palette::kWhite;
  line.wrap = true;
  list.ui.emplace_back(std::move(line));
}

}  // namespace

RenderSystem::~RenderSystem() {
  if (World::Exists()) World::Get().RemoveSystem(this);
}

void RenderSystem::Advance(float gameDelta, float realDelta) {
  AgePlayerNotice(realDelta);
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
  AddNotice(list_);
  return list_;
}

void RenderSystem::Draw() {
  BuildList();
  if (renderer_) renderer_->Draw(list_);
}

}  // namespace pd::engine

