/*
 * Holds the out-of-line destructor of the Renderer interface.
 */
#include "engine/render/Renderer.h"

namespace pd::engine {

Renderer::~Renderer() = default;

}  // namespace pd::engine
