#pragma once
// Text for the SDL renderer: SDL_ttf fonts opened per pixel size, each rendered string kept as
// a white texture tinted at draw time, and dropped once it has gone unused for a while.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/FrameBuilder.h"

namespace pd::sdl {

class SdlText {
 public:
  /// Draws with that renderer and those font files; a file that will not open is logged once
  /// and its text is not drawn. TTF_Init must have succeeded.
  SdlText(SDL_Renderer* renderer, std::string regularFontPath, std::string boldFontPath);
  /// Frees every texture and font it holds; the renderer must still be alive.
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  /// Draws one run (pixels), with its shadow when it asks for one; the copies it made (0..2).
  int Draw(const engine::TextRun& run);

  /// A rendered string's coverage (one byte a pixel, row after row) placed in output pixels
  /// at `scale` from its top-left corner `x`, `y`, in one colour.
  struct Stamp {
    const std::uint8_t* coverage = nullptr;
    int width = 0, height = 0;
    float x = 0.0f, y = 0.0f, scale = 1.0f;
    SDL_Color color{};
  };
  /// For a backend that fills the window's pixels itself: instead of drawing the run, appends
  /// what Draw would copy (its shadow first) to `stamps` and records it as drawn. Needs
  /// KeepCoverage(true) before the string was first rendered; false (nothing appended) when
  /// its coverage is not at hand, so the caller draws it with Draw.
  bool Stamps(const engine::TextRun& run, std::vector<Stamp>& stamps);
  /// With true, strings rendered from now on keep their coverage for Stamps (the software
  /// window); off at first.
  void KeepCoverage(bool keep) { keepCoverage_ = keep; }
  /// Forgets strings not drawn for a while; call once at the end of every frame.
  void EndFrame();
  /// Rendered strings held now.
  std::size_t CachedCount() const { return images_.size(); }

  /// A text drawn since the last EndFrame, in output pixels: its layout box and the bounds of
  /// the pixels its glyphs cover (equal corners when it drew none).
  struct Placed {
    std::string_view text;
    Vec2 boxMin{}, boxMax{};
    Vec2 inkMin{}, inkMax{};
  };
  /// The texts drawn in this frame so far, in drawing order.
  const std::vector<Placed>& PlacedThisFrame() const { return placed_; }

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;  // font pixels; 0 breaks only at "\n"
    int align = 0;
  };
  struct KeyView {
    std::string_view text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;
    int align = 0;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& key) const;
    std::size_t operator()(const Key& key) const;
  };
  struct KeyEqual {
    using is_transparent = void;
    static KeyView View(const Key& key) { return {key.text, key.pixelSize, key.bold, key.wrapWidth, key.align}; }
    static const KeyView& View(const KeyView& key) { return key; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyView& x = View(a);
      const KeyView& y = View(b);
      return x.text == y.text && x.pixelSize == y.pixelSize && x.bold == y.bold && x.wrapWidth == y.wrapWidth &&
             x.align == y.align;
    }
  };
  struct Image {
    SDL_Texture* texture = nullptr;  // owned; nullptr when the string rendered to nothing
    int width = 0;                   // texture pixels
    int height = 0;
    // The bounds of the pixels with any coverage, in texture pixels (empty when none).
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    std::uint64_t lastUsed = 0;                                 // frame number
    std::shared_ptr<const std::vector<std::uint8_t>> coverage;  // width × height, when kept
  };
  // Where Draw puts a run's image: its box in output pixels and the scale it is drawn at.
  struct Placement {
    SDL_FRect place{};
    SDL_FRect shadow{};
    float scale = 1.0f;
  };
  struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
  };

  const Image* Find(const engine::TextRun& run, int pixelSize, float scale);
  // The run's image and where it goes, recorded as drawn; nullptr (recorded with no ink) when
  // it draws nothing.
  const Image* Place(const engine::TextRun& run, Placement& placement);
  TTF_Font* Font(int pixelSize, bool bold);
  void Forget(const Image& image);

  SDL_Renderer* renderer_ = nullptr;
  std::string fontPaths_[2];  // regular, bold
  bool fontMissing_[2] = {false, false};
  std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
  std::unordered_map<Key, Image, KeyHash, KeyEqual> images_;
  std::uint64_t frame_ = 0;
  std::vector<Placed> placed_;
  bool keepCoverage_ = false;
};

}  // namespace pd::sdl
