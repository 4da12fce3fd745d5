/*
 * Turns text runs into cached white textures and either copies them to the renderer (Draw) or
 * hands out their alpha bytes to blend elsewhere (Stamps). Both paths go through Find, which looks
 * a string up or renders it at a quantized size, and Place, which aligns it in its box and records
 * where its ink lands. Colour and shadow are applied afterwards, so runs differing only in those
 * share one texture. EndFrame closes a frame: it advances the counter that marks entries as used,
 * clears the recorded placements and evicts old entries, so image pointers and stamp bytes must
 * not be kept past it.
 */
#include "backends/sdl/render/SdlText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "backends/sdl/render/SdlColor.h"
#include "engine/render/TextCache.h"

namespace pd::sdl {
namespace {

constexpr Color kShadowTint{0.05f, 0.05f, 0.12f, 0.35f};

int WrappedAlign(engine::TextAlign align) {
  switch (align) {
    case engine::TextAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case engine::TextAlign::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case engine::TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

// The bounds of the pixels with any alpha in a rendered string's surface.
void MeasureInk(SDL_Surface* surface, int& left, int& top, int& right, int& bottom) {
  // Starts inside out so the first inked pixel sets all four edges. Right and bottom are
  // exclusive: a lone pixel at x = 3 gives left 3 and right 4.
  left = surface->w, top = surface->h, right = 0, bottom = 0;
  if (SDL_LockSurface(surface) != 0) {
    left = 0, top = 0, right = surface->w, bottom = surface->h;  // unreadable: the whole box
    return;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    // The pitch counts bytes and may include padding, so rows are stepped in bytes. Reading whole
    // Uint32 pixels needs a 4-byte format, which Find checks before calling.
    const auto* row = reinterpret_cast<const Uint32*>(bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & surface->format->Amask) == 0) continue;
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  }
  SDL_UnlockSurface(surface);
  if (right <= left) left = top = right = bottom = 0;
}

// The alpha of a rendered string's surface (32 bits a pixel, with alpha), one byte a pixel;
// nullptr when it cannot be read.
std::shared_ptr<const std::vector<std::uint8_t>> Coverage(SDL_Surface* surface) {
  if (SDL_LockSurface(surface) != 0) return nullptr;
  // Packed without row padding, so pixel (x, y) is at y * w + x whatever the surface's pitch.
  auto coverage = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(surface->w) *
                                                              static_cast<std::size_t>(surface->h));
  const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
  const SDL_PixelFormat& format = *surface->format;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      (*coverage)[static_cast<std::size_t>(y * surface->w + x)] =
          static_cast<std::uint8_t>((row[x] & format.Amask) >> format.Ashift);
    }
  }
  SDL_UnlockSurface(surface);
  return coverage;
}

}  // namespace

std::size_t SdlText::KeyHash::operator()(const KeyView& key) const {
  std::size_t h = std::hash<std::string_view>{}(key.text);
  for (const std::size_t part : {static_cast<std::size_t>(key.pixelSize), static_cast<std::size_t>(key.bold),
                                 static_cast<std::size_t>(key.wrapWidth), static_cast<std::size_t>(key.align)}) {
    h ^= part + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  }
  return h;
}

// Hashes through the view, so that a lookup by KeyView reaches the bucket of an entry stored under
// an owned Key.
std::size_t SdlText::KeyHash::operator()(const Key& key) const { return (*this)(KeyEqual::View(key)); }

SdlText::SdlText(SDL_Renderer* renderer, std::string regularFontPath, std::string boldFontPath)
    : renderer_(renderer), fontPaths_{std::move(regularFontPath), std::move(boldFontPath)} {}

// Must run while the renderer still exists, because SDL_DestroyRenderer frees the renderer's
// textures itself.
SdlText::~SdlText() {
  for (const auto& [key, image] : images_) Forget(image);
}

const SdlText::Image* SdlText::Place(const engine::TextRun& run, Placement& placement) {
  const int pixelSize = engine::QuantizedTextSize(run.pixelSize);
  // Makes up for the quantized size: a 30 pixel run rendered at 32 would be drawn at 0.9375.
  const float scale = run.pixelSize / static_cast<float>(pixelSize);
  const Image* image = Find(run, pixelSize, scale);
  if (image == nullptr || image->texture == nullptr) {
    // Text that cannot be drawn still gets a record, with an empty ink box at the corner of its
    // box.
    placed_.push_back({run.text, run.boxMin, run.boxMax, run.boxMin, run.boxMin});
    return nullptr;
  }

  const float width = static_cast<float>(image->width) * scale;
  const float height = static_cast<float>(image->height) * scale;
  // Centred unless the alignment says otherwise. For a box from 100 to 300 and text 120 wide, x is
  // 140; left gives 100 and right 180. Text wider than a centred box overhangs both sides equally.
  float x = (run.boxMin.x + run.boxMax.x - width) * 0.5f;
  if (run.align == engine::TextAlign::Left) x = run.boxMin.x;
  if (run.align == engine::TextAlign::Right) x = run.boxMax.x - width;
  const float y = (run.boxMin.y + run.boxMax.y - height) * 0.5f;
  // Whole pixels keep unscaled glyphs crisp.
  placement.place = SDL_FRect{std::round(x), std::round(y), width, height};
  placement.scale = scale;
  const SDL_FRect& place = placement.place;
  placed_.push_back(
      {run.text,
       run.boxMin,
       run.boxMax,
       {place.x + static_cast<float>(image->inkLeft) * scale, place.y + static_cast<float>(image->inkTop) * scale},
       {place.x + static_cast<float>(image->inkRight) * scale,
        place.y + static_cast<float>(image->inkBottom) * scale}});
  // The shadow offset is 6% of the text size in whole pixels, but at least one: size 48 gives 3,
  // size 8 rounds to 0 and is raised to 1.
  const float offset = std::max(1.0f, std::round(run.pixelSize * 0.06f));
  placement.shadow = SDL_FRect{place.x + offset, place.y + offset, width, height};
  return image;
}

// Returns the number of texture copies issued: 0 when there is no image, 2 with a shadow,
// otherwise 1.
int SdlText::Draw(const engine::TextRun& run) {
  Placement placement;
  const Image* image = Place(run, placement);
  if (image == nullptr) return 0;
  if (run.dropShadow) {
    // Colour and alpha modulation stay on the shared texture, so both are set before each copy.
    // The shadow goes first to lie beneath the text, and its alpha follows the run's, so the two
    // fade together.
    SDL_SetTextureColorMod(image->texture, ToByte(kShadowTint.r), ToByte(kShadowTint.g), ToByte(kShadowTint.b));
    SDL_SetTextureAlphaMod(image->texture, ToByte(kShadowTint.a * run.color.a));
    SDL_RenderCopyF(renderer_, image->texture, nullptr, &placement.shadow);
  }
  SDL_SetTextureColorMod(image->texture, ToByte(run.color.r), ToByte(run.color.g), ToByte(run.color.b));
  SDL_SetTextureAlphaMod(image->texture, ToByte(run.color.a));
  SDL_RenderCopyF(renderer_, image->texture, nullptr, &placement.place);
  return run.dropShadow ? 2 : 1;
}

// True means the run is dealt with, even if it added no stamps; false means the caller has to use
// Draw.
bool SdlText::Stamps(const engine::TextRun& run, std::vector<Stamp>& stamps) {
  // Looked up first without recording, so that a string without its coverage is left to Draw.
  const int pixelSize = engine::QuantizedTextSize(run.pixelSize);
  const float scale = run.pixelSize / static_cast<float>(pixelSize);
  const Image* found = Find(run, pixelSize, scale);
  // Returning before Place matters: Draw will call Place itself, and the run would otherwise be
  // recorded twice.
  if (found != nullptr && found->texture != nullptr && !found->coverage) return false;
  Placement placement;
  const Image* image = Place(run, placement);
  if (image == nullptr) return true;  // nothing to draw, and recorded so
  const auto stamp = [&](const SDL_FRect& at, SDL_Color color) {
    // The stamp borrows the cached bytes rather than copying them.
    stamps.push_back({image->coverage->data(), image->width, image->height, at.x, at.y, placement.scale, color});
  };
  if (run.dropShadow) {
    stamp(placement.shadow,
          {ToByte(kShadowTint.r), ToByte(kShadowTint.g), ToByte(kShadowTint.b), ToByte(kShadowTint.a * run.color.a)});
  }
  stamp(placement.place, {ToByte(run.color.r), ToByte(run.color.g), ToByte(run.color.b), ToByte(run.color.a)});
  return true;
}

const SdlText::Image* SdlText::Find(const engine::TextRun& run, int pixelSize, float scale) {
  // The box is converted to rendered pixels: 300 wide at scale 0.75 wraps at 400. SDL_ttf takes 0
  // as wrapping only at newlines, so a very narrow box is held at 1 to keep wrapping on.
  const int wrapWidth = run.wrap ? std::max(1, static_cast<int>((run.boxMax.x - run.boxMin.x) / scale)) : 0;
  const KeyView view{run.text, pixelSize, run.bold, wrapWidth, WrappedAlign(run.align)};
  if (const auto found = images_.find(view); found != images_.end()) {
    found->second.lastUsed = frame_;
    return &found->second;
  }
  TTF_Font* font = Font(pixelSize, run.bold);
  if (font == nullptr) return nullptr;

  Key key{std::string(run.text), pixelSize, run.bold, wrapWidth, view.align};
  Image image;
  image.lastUsed = frame_;
  // Alignment is state on the font, which other strings share, so it is set before every render.
  // It is also in the key, since it is baked into multi-line images.
  TTF_SetFontWrappedAlign(font, view.align);
  // Rendered white so that colour modulation yields exactly the run's colour.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrapWidth));
  if (surface != nullptr) {
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    image.width = surface->w;
    image.height = surface->h;
    // Other formats cannot be scanned as 32-bit alpha pixels. Their whole image counts as ink and
    // they get no coverage, so Stamps declines them.
    if (surface->format->BytesPerPixel == 4 && surface->format->Amask != 0) {
      MeasureInk(surface, image.inkLeft, image.inkTop, image.inkRight, image.inkBottom);
      if (keepCoverage_) image.coverage = Coverage(surface);
    } else {
      image.inkRight = surface->w, image.inkBottom = surface->h;
    }
    SDL_FreeSurface(surface);
  }
  if (image.texture != nullptr) {
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
  }
  // A string that renders to nothing (only blanks, say) is remembered too, so it is not retried.
  return &images_.emplace(std::move(key), image).first->second;
}

TTF_Font* SdlText::Font(int pixelSize, bool bold) {
  const int style = bold ? 1 : 0;
  // A failed style is not tried again at any size, so its message prints once. Bold retries as
  // regular, and regular returns nullptr, which ends the recursion.
  if (fontMissing_[style]) return bold ? Font(pixelSize, false) : nullptr;
  auto& slot = fonts_[{pixelSize, bold}];
  if (!slot) {
    slot.reset(TTF_OpenFont(fontPaths_[style].c_str(), pixelSize));
    if (!slot) {
      std::fprintf(stderr, "renderer: cannot open font %s: %s; %s\n", fontPaths_[style].c_str(), TTF_GetError(),
                   bold ? "bold text falls back on the regular font" : "text will not be drawn");
      fontMissing_[style] = true;
      // Removes the empty entry that the lookup inserted; slot dangles from here on.
      fonts_.erase({pixelSize, bold});
      return bold ? Font(pixelSize, false) : nullptr;
    }
  }
  return slot.get();
}

// Images hold a plain texture handle that copies share, so this is called once per cache entry, as
// the entry is dropped.
void SdlText::Forget(const Image& image) {
  if (image.texture != nullptr) SDL_DestroyTexture(image.texture);
}

void SdlText::EndFrame() {
  ++frame_;
  placed_.clear();
  if (!engine::TextSweepDue(frame_, images_.size())) return;
  const std::uint64_t keepFrom = engine::TextKeptFrom(frame_, images_.size());
  std::erase_if(images_, [&](const auto& entry) {
    // An entry last used exactly at the limit stays: with a limit of 40, 40 is kept and 39 goes.
    if (entry.second.lastUsed >= keepFrom) return false;
    Forget(entry.second);
    return true;
  });
}

}  // namespace pd::sdl
