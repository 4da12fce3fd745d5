#pragma once
// The browser's renderer: draws a DrawList with WebGL 2 into the page's canvas (the whole
// canvas, its 16:9 frame fitted inside the safe area, at the canvas's device pixels) or into a
// hidden canvas for screenshots and paintings.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Viewport.h"

namespace pd::web {

class WebGlRenderer final : public engine::Renderer {
  struct Token {
    explicit Token() = default;
  };
  struct Impl;

 public:
  /// Draws into the canvas the CSS selector names; nullptr and a reason when WebGL 2 is missing.
  static std::unique_ptr<WebGlRenderer> CreateForCanvas(const std::string& selector, std::string& error);
  /// Draws into a hidden canvas of width × height pixels drawn `supersample` (1..4) times
  /// finer each way and averaged down when read; nullptr and a reason on failure.
  static std::unique_ptr<WebGlRenderer> CreateOffscreen(int width, int height, int supersample, std::string& error);
  WebGlRenderer(Token, std::unique_ptr<Impl> impl);
  ~WebGlRenderer() override;

  void Draw(const engine::DrawList& list) override;
  /// The frame just drawn, as RGBA rows top first (offscreen: averaged down to its size).
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

  /// The page's canvas: its drawing size follows its size on the page at the device's pixel ratio.
  void FitToCanvas();
  /// The drawing size in pixels.
  int Width() const;
  int Height() const;
  /// Pixels along each edge (not supersampled) the frame and the anchored UI keep clear of.
  void SetSafeInset(const engine::SafeInset& inset);
  /// Where the frame, the drawn view and the safe area lie, in pixels (not supersampled).
  engine::Viewport GetViewport() const;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pd::web
