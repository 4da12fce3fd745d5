#pragma once
// The SDL2 renderer: draws a DrawList into a window (the 16:9 frame and the view around it) or into an offscreen
// surface for screenshots, and maps window pixels back to world and canvas coordinates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Viewport.h"
#include "platform/Math.h"

struct SDL_Window;

namespace pd::sdl {

/// The font file used for regular (false) or bold (true) text.
std::string DefaultFontPath(bool bold);

/// How to make a renderer; every field has its usual value.
struct SdlRendererDef {
  int width = 1280;                                  ///< offscreen only: pixels of the picture read back
  int height = 720;                                  ///< offscreen only: pixels of the picture read back
  int supersample = 2;                               ///< offscreen only: draws this many times finer each way
                                                     ///< and averages down when read (1..4; 1 is 4× cheaper)
  bool vsync = true;                                 ///< window only: wait for the display's refresh
  std::string regularFont = DefaultFontPath(false);  ///< TrueType file for text
  std::string boldFont = DefaultFontPath(true);      ///< TrueType file for bold text
  engine::SafeInset safeInset{};                     ///< window points (offscreen: picture pixels) UI keeps clear of
};

class SdlRenderer final : public engine::Renderer {
  struct Token {
    explicit Token() = default;
  };
  struct Impl;

 public:
  /// A renderer for a window: accelerated with vsync, else software. nullptr and a reason on failure.
  static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, const SdlRendererDef& def,
                                                      std::string& error);
  /// A renderer drawing into memory (def.width × def.height); needs no display, only SDL_Init(0).
  static std::unique_ptr<SdlRenderer> CreateOffscreen(const SdlRendererDef& def, std::string& error);
  /// Use CreateForWindow or CreateOffscreen.
  SdlRenderer(Token, std::unique_ptr<Impl> impl);
  ~SdlRenderer() override;

  /// Draws the frame into the viewport (FitViewport of the output), the letterbox colour
  /// around it on a portrait screen; once per frame.
  void Draw(const engine::DrawList& list) override;
  /// The frame as RGBA rows: the window's back buffer (call before Present) or the offscreen
  /// picture at def.width × def.height, averaged down from its supersampled surface.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  /// Window: shows the frame (waiting for the display's refresh with vsync). Offscreen: nothing.
  void Present() override;
  /// Where the last Draw put each text, in canvas units.
  std::vector<engine::DrawnText> DrawnTexts() const override;

  /// Where the 16:9 frame sits in the output now (output pixels, which may be finer than window points).
  engine::Viewport GetViewport() const;
  /// Where the 16:9 frame sits in window points, as mouse events report them (offscreen: picture pixels).
  engine::Viewport GetWindowViewport() const;
  /// The world point under a window point (as mouse events report it; offscreen: a picture
  /// pixel), through the last frame's camera.
  Vec2 ScreenToWorld(Vec2 windowPoint) const;
  /// The canvas point (1920×1080, origin at the centre, y up) under a window point.
  Vec2 ScreenToCanvas(Vec2 windowPoint) const;
  /// True when drawing falls back on (or offscreen uses) SDL's software renderer.
  bool IsSoftware() const;
  /// The draw calls the last Draw sent to SDL (the clear, the backdrop, each geometry range,
  /// each text copy and each picture).
  int DrawCallsLastFrame() const;
  /// Rendered strings held by the text cache now.
  std::size_t CachedTextCount() const;

 private:
  Vec2 ToOutputPixels(Vec2 windowPoint) const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace pd::sdl
