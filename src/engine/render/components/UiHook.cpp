/*
 * Holds one process-wide collector in a function-local static that starts as the UI's own and runs
 * on every list passed in, so the slot is never empty.
 */
#include "engine/render/components/UiHook.h"

#include "engine/ui/UiDrawing.h"

namespace pd::engine {
namespace {
std::function<void(DrawList&)>& Collector() {
  static std::function<void(DrawList&)> collector = &CollectUiDrawing;
  return collector;
}
}  // namespace

void SetUiCollector(std::function<void(DrawList&)> collector) {
  Collector() = collector ? std::move(collector) : std::function<void(DrawList&)>(&CollectUiDrawing);
}

void CollectUi(DrawList& list) { Collector()(list); }

}  // namespace pd::engine
