#pragma once
// Text for the WebGL renderer: each string rasterised once with stb_truetype (DejaVu, as the
// window draws it) into a one-channel texture tinted at draw time; dropped after going unused.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/FrameBuilder.h"

namespace pd::web {

/// A string's image as the renderer places it: a texture and its size in pixels.
struct TextImage {
  unsigned texture = 0;  // 0 when the string draws nothing
  int width = 0;
  int height = 0;
  std::uint64_t lastUsed = 0;
};

class WebText {
 public:
  /// Reads the font files; one that cannot be read is logged and its text is not drawn.
  WebText(const std::string& regularFontPath, const std::string& boldFontPath);
  ~WebText();
  WebText(const WebText&) = delete;
  WebText& operator=(const WebText&) = delete;

  /// The image of a run at the font pixel size it is drawn at; nullptr when it cannot be made.
  const TextImage* Find(const engine::TextRun& run, int pixelSize, float scale);
  /// Forgets strings not drawn for a while; once at the end of every frame.
  void EndFrame();

 private:
  struct Font;
  std::vector<std::uint8_t> Rasterise(const Font& font, const std::string& text, int pixelSize, int wrapWidth,
                                      engine::TextAlign align, int& width, int& height) const;
  std::vector<Font> fonts_;  // regular, bold; empty data when missing
  std::map<std::tuple<std::string, int, bool, int, int>, TextImage> images_;
  std::uint64_t frame_ = 0;
};

}  // namespace pd::web
