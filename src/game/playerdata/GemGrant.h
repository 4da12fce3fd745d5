#pragma once
// Gems granted by outside services (a share, a video, a purchase), which may answer in a
// scene without a gem display: the working count is taken from the store first there, so a
// count never loaded in this run cannot overwrite the stored gems.
#include "platform/Ref.h"

namespace pindrelle {

class GemManager;

/// Adds n gems to GemManager::gemAmount, then stores and shows it through the scene's gem
/// display (found into `display` when not yet known), or stores it when the scene has none.
void GrantGems(int n, pd::Ref<GemManager>& display);

}  // namespace pindrelle
