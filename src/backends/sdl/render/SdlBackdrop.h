#pragma once
// The backdrop drawn once into a texture and copied each frame: the soft gradient costs a
// software renderer more than everything else on screen, and it rarely changes.
#include <SDL.h>

#include <span>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Viewport.h"

namespace pd::sdl {

class SdlBackdrop {
 public:
  /// Draws with that renderer, which must outlive the cache.
  explicit SdlBackdrop(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlBackdrop();
  SdlBackdrop(const SdlBackdrop&) = delete;
  SdlBackdrop& operator=(const SdlBackdrop&) = delete;

  /// Redraws the cached picture when the list's backdrop or the viewport's size changed;
  /// call before the frame's clip rect is set. vertices are in output pixels.
  void Prepare(const engine::DrawList& list, const engine::Viewport& viewport, std::span<const SDL_Vertex> vertices,
               std::span<const int> indices);
  /// Draws the backdrop into the viewport: the cached picture, or the geometry itself when the
  /// renderer cannot draw into textures.
  void Draw(const engine::Viewport& viewport, std::span<const SDL_Vertex> vertices, std::span<const int> indices);
  /// True when Draw copies the cached picture, which is opaque: what is under it is hidden.
  bool CopiesCache() const { return cached_ && !unsupported_; }

 private:
  struct Key {
    int width = 0;
    int height = 0;
    Color color{};
    engine::BackgroundStyle style = engine::BackgroundStyle::Flat;
    float shade = 0.0f;
    bool operator==(const Key&) const = default;
  };

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // owned
  Key key_{};
  bool cached_ = false;
  bool unsupported_ = false;         // no render targets: draw the geometry every frame
  std::vector<SDL_Vertex> shifted_;  // vertices moved to the texture's origin
};

}  // namespace pd::sdl
