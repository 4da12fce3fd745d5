#pragma once
// The gem display: the run-wide working gem count, mirrored to the store and shown on the
// scene's gem labels. Whoever changes gems changes gemAmount, then calls UpdateGemAmountText.
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/UiText.h"

namespace pindrelle {

class GemManager : public pd::BehaviourOf<GemManager> {
 public:
  static constexpr const char* kTypeName = "GemManager";

  static inline std::int32_t gemAmount = 0;  ///< the working gem count, shared by every scene
  std::vector<pd::Ref<pd::Text>> gemAmountTexts;  ///< the labels showing it; empty entries skipped

  static void Describe(pd::Fields<GemManager>& f);

  /// Takes the stored count, then shows it.
  void OnStart() override;

  /// Stores gemAmount and shows it on every label.
  void UpdateGemAmountText();
  /// Shows gemAmount on every label without storing it.
  void RefreshLabels();
};

/// After a change of GemManager::gemAmount: stores and shows it through the scene's gem
/// display (found into `display` when not yet known), or stores it directly when the scene
/// has none, so a payment is never lost.
void CommitGemAmount(pd::Ref<GemManager>& display);

}  // namespace pindrelle
