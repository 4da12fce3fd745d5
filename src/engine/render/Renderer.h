#pragma once
// What draws a frame: a window or an offscreen surface, behind one interface.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace pd::engine {

/// Where a text of the last frame was drawn, in canvas units (1920×1080, origin at the centre,
/// y up): the box it was laid out in and the bounds of its visible glyphs.
struct DrawnText {
  std::string text;
  Vec2 boxMin{}, boxMax{};  ///< a box of no width is a world text's anchor point
  Vec2 inkMin{}, inkMax{};  ///< equal when the text drew no pixel
};

class Renderer {
 public:
  virtual ~Renderer();
  /// Draws one frame into the back buffer; call once per frame, before ReadPixels and Present.
  virtual void Draw(const DrawList& list) = 0;
  /// Copies the frame just drawn as RGBA rows, top row first; false (and a log line) on failure.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  /// Shows the frame just drawn (a window swaps buffers; offscreen does nothing).
  virtual void Present() {}
  /// The texts the last Draw drew, in drawing order; empty for a renderer without text.
  virtual std::vector<DrawnText> DrawnTexts() const { return {}; }
};

}  // namespace pd::engine
