#pragma once
// What draws a frame: a window or an offscreen surface, behind one interface.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace pd::engine {

class Renderer {
 public:
  virtual ~Renderer();
  /// Draws one frame into the back buffer; call once per frame, before ReadPixels and Present.
  virtual void Draw(const DrawList& list) = 0;
  /// Copies the frame just drawn as RGBA rows, top row first; false (and a log line) on failure.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  /// Shows the frame just drawn (a window swaps buffers; offscreen does nothing).
  virtual void Present() {}
};

}  // namespace pd::engine
