#include "engine/render/components/OutputViewport.h"

namespace pd::engine {
namespace {
Viewport g_viewport{};  // the headless frame until a window says otherwise
}  // namespace

void SetOutputViewport(const Viewport& viewport) { g_viewport = viewport; }

const Viewport& OutputViewport() { return g_viewport; }

}  // namespace pd::engine
