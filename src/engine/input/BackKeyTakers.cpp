#include "engine/input/BackKeyTakers.h"

#include <utility>
#include <vector>

#include "platform/BackKey.h"
#include "platform/Ref.h"

namespace pd {
namespace {

struct Taker {
  Ref<SceneObject> panel;
  std::function<void()> close;
};

// Oldest first: the last one is the topmost.
std::vector<Taker> g_takers;

bool StillOpen(const Taker& taker) { return taker.panel && taker.panel->ActiveInHierarchy(); }

}  // namespace

void BackKey::Opened(SceneObject& panel, std::function<void()> close) {
  Closed(panel);
  g_takers.push_back({Ref<SceneObject>(panel), std::move(close)});
}

void BackKey::Closed(const SceneObject& panel) {
  std::erase_if(g_takers, [&](const Taker& taker) { return !taker.panel || taker.panel.Get() == &panel; });
}

bool BackKey::AnyOpen() {
  for (const Taker& taker : g_takers)
    if (StillOpen(taker)) return true;
  return false;
}

namespace engine {

// The entry goes before its close runs: a close may open the next panel, which then sits on top.
bool BackKeyTakers::CloseTopmost() {
  while (!g_takers.empty()) {
    Taker top = std::move(g_takers.back());
    g_takers.pop_back();
    if (!StillOpen(top)) continue;
    if (top.close) top.close();
    return true;
  }
  return false;
}

void BackKeyTakers::Reset() { g_takers.clear(); }

}  // namespace engine
}  // namespace pd
