/*
 * Keeps the backdrop as a texture the size of the viewport, so that most of its cost is paid only
 * when its key changes. Prepare compares sizes and background settings with the last key and
 * redraws on a difference; Draw then copies the texture to the viewport's place. The first failure
 * to get a render target sets a lasting flag, after which Draw renders the geometry itself.
 */
#include "backends/sdl/render/SdlBackdrop.h"

#include <cstdio>

namespace pd::sdl {

SdlBackdrop::~SdlBackdrop() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void SdlBackdrop::Prepare(const engine::DrawList& list, const engine::Viewport& viewport,
                          std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  if (unsupported_ || indices.empty()) return;
  const Key key{viewport.width, viewport.height, list.background, list.backgroundStyle, list.backgroundShade};
  if (cached_ && key == key_) return;
  if (texture_ != nullptr && (key.width != key_.width || key.height != key_.height)) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  if (texture_ == nullptr && SDL_RenderTargetSupported(renderer_)) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
  }
  if (texture_ == nullptr || SDL_SetRenderTarget(renderer_, texture_) != 0) {
    std::fprintf(stderr, "renderer: cannot cache the backdrop (%s); drawing it every frame\n", SDL_GetError());
    unsupported_ = true;
    return;
  }
  shifted_.assign(vertices.begin(), vertices.end());
  // The texture begins at the viewport's corner: with viewport.y = 60, a vertex at y = 60 must
  // land on row 0.
  for (SDL_Vertex& v : shifted_) {
    v.position.x -= static_cast<float>(viewport.x);
    v.position.y -= static_cast<float>(viewport.y);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, nullptr, shifted_.data(), static_cast<int>(shifted_.size()), indices.data(),
                     static_cast<int>(indices.size()));
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  key_ = key;
  cached_ = true;
}

void SdlBackdrop::Draw(const engine::Viewport& viewport, std::span<const SDL_Vertex> vertices,
                       std::span<const int> indices) {
  // Both flags count: when a resize drops the texture and no new one can be made, cached_ is still
  // true from before.
  if (cached_ && !unsupported_) {
    const SDL_Rect place{viewport.x, viewport.y, viewport.width, viewport.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &place);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

}  // namespace pd::sdl
