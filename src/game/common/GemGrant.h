#pragma once
// Gems granted by outside services (a share, a video, a purchase): added to the stored gem
// count at once and shown by the scene's gem labels.
// NOTE: until the gem manager lands, the stored "GemAmount" is raised here directly and a
// scene GemManager, when one exists, is only asked to refresh its labels; with the gem
// manager, this becomes its working count plus n and its UpdateGemAmountText().
namespace pindrelle {

/// Adds n gems to the player's count, stores it and refreshes the gem labels of the scene.
void GrantGems(int n);

}  // namespace pindrelle
