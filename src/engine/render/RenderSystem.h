#pragma once
// Draws the world each frame: in the advance step trails sample their objects and particles
// move (game time); in the draw step one DrawList is rebuilt from every active, enabled
// sprite, trail, particle effect and world text in tree order, then the UI's items, and handed
// to the renderer. The list is reused, so a steady frame allocates next to nothing; the
// components are kept in a TreeList, so a steady frame does not walk the tree to find them.
#include <vector>

#include "engine/core/TreeList.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/components/TrailDrawing.h"

namespace pd::engine {

class RenderSystem final : public EngineSystem {
 public:
  RenderSystem() = default;
  /// Leaves the world's systems, if it is still among them.
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// The renderer each frame's list goes to (nullptr: the list is built, nothing is drawn).
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* GetRenderer() const { return renderer_; }

  /// Rebuilds the list from the world as it is now (a screenshot between frames).
  const DrawList& BuildList();
  /// The list of the last frame drawn or built.
  const DrawList& List() const { return list_; }

  /// Trails sample their objects and particles move, by the game delta (seconds).
  void Advance(float gameDelta, float realDelta) override;
  /// Builds the list and hands it to the renderer.
  void Draw() override;

 private:
  // A live render component, in tree order, with what it is (found once, when gathered).
  struct RenderEntry {
    enum class Kind : unsigned char { Sprite, Trail, Particles, Text, Camera };
    Kind kind = Kind::Sprite;
    Component* component = nullptr;
  };
  const std::vector<RenderEntry>& Entries();

  TreeList<RenderEntry> entries_;
  DrawList list_;
  TrailScratch trailScratch_;
  Renderer* renderer_ = nullptr;
};

}  // namespace pd::engine
