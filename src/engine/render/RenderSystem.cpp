/*
 * Gathers the world's live render components into a cached list and turns that list into draw
 * items. Advance and BuildList both go through Entries, so a component's kind is settled once,
 * when gathered, and the casts elsewhere rely on it. BuildList adds the world's items first, then
 * applies the camera, then adds the UI and lastly the player notice. Draw hands the finished list
 * to the renderer.
 */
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
  // An object without a sprite gives its trail the ink colour.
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
  // The band goes in ahead of its text so that the text lies on top of it.
  list.ui.emplace_back(band);
  UiTextDraw line;
  line.text = notice;
  line.center = kCenter;
  // 60 narrower than the band, so centred text keeps 30 clear on each side: 1740 within 1800.
  line.size = {kSize.x - 60.0f, kSize.y};
  line.fontSize = 34.0f;
  line.color = palette::kWhite;
  line.wrap = true;
  list.ui.emplace_back(std::move(line));
}

}  // namespace

RenderSystem::~RenderSystem() {
  // The world may be gone before this system, so it is asked for only if it still exists.
  if (World::Exists()) World::Get().RemoveSystem(this);
}

void RenderSystem::Advance(float gameDelta, float realDelta) {
  // Ageing by real time, ahead of the world check, lets a notice run out while game time stands
  // still or no world exists.
  AgePlayerNotice(realDelta);
  if (!World::Exists()) return;
  for (const RenderEntry& entry : Entries()) {
    if (entry.kind == RenderEntry::Kind::Trail) {
      auto& trail = static_cast<TrailRenderer&>(*entry.component);
      SampleTrail(trail, trail.GetTransform().Position().XY(), gameDelta);
    } else if (entry.kind == RenderEntry::Kind::Particles) {
      RenderAccess::Advance(static_cast<ParticleEffect&>(*entry.component), gameDelta);
    }
  }
}

const DrawList& RenderSystem::BuildList() {
  list_.Clear();
  const Camera* camera = nullptr;
  for (const RenderEntry& entry : Entries()) {
    const Component& component = *entry.component;
    switch (entry.kind) {
      case RenderEntry::Kind::Sprite:
        list_.sprites.push_back(SpriteDrawOf(static_cast<const SpriteRenderer&>(component)));
        break;
      case RenderEntry::Kind::Trail: {
        const auto& trail = static_cast<const TrailRenderer&>(component);
        // Only a trail without materials takes its colour from its object's sprite.
        const Color fallback = trail.materials.empty() ? TrailFallbackColor(trail.Object()) : Color{};
        AddTrail(list_, trail, trail.GetTransform().Position().XY(), fallback, trailScratch_);
        break;
      }
      case RenderEntry::Kind::Particles:
        AddParticles(list_, static_cast<const ParticleEffect&>(component));
        break;
      case RenderEntry::Kind::Text:
        AddWorldText(list_, static_cast<const WorldText&>(component));
        break;
      case RenderEntry::Kind::Camera:
        // The first camera in tree order wins; one already waiting to be destroyed is passed over
        // for the next.
        if (!camera && !component.Object().IsDestroyPending()) camera = &static_cast<const Camera&>(component);
        break;
    }
  }
  // Stays null when no usable camera was found, and ApplyCamera is still called.
  ApplyCamera(list_, camera);
  CollectUi(list_);
  AddNotice(list_);
  return list_;
}

const std::vector<RenderSystem::RenderEntry>& RenderSystem::Entries() {
  // The callback gathers from one root, appending to out. The entries hold plain pointers and own
  // nothing.
  return entries_.Refresh([](SceneObject& root, std::vector<RenderEntry>& out) {
    ForEachActiveObject(root, [&out](SceneObject& object) {
      for (const auto& c : object.Components()) {
        if (!IsLiveOnWalkedObject(*c)) continue;
        Component* component = c.get();
        // The first matching cast decides, so a component yields at most one entry; other kinds of
        // component are left out.
        if (ComponentCast<SpriteRenderer>(component)) {
          out.push_back({RenderEntry::Kind::Sprite, component});
        } else if (ComponentCast<TrailRenderer>(component)) {
          out.push_back({RenderEntry::Kind::Trail, component});
        } else if (ComponentCast<ParticleEffect>(component)) {
          out.push_back({RenderEntry::Kind::Particles, component});
        } else if (ComponentCast<WorldText>(component)) {
          out.push_back({RenderEntry::Kind::Text, component});
        } else if (ComponentCast<Camera>(component)) {
          out.push_back({RenderEntry::Kind::Camera, component});
        }
      }
    });
  });
}

void RenderSystem::Draw() {
  BuildList();
  if (renderer_) renderer_->Draw(list_);
}

}  // namespace pd::engine

