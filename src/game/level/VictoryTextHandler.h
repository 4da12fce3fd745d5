#pragma once
// The won panel's congratulation line, picked at random from the scene's texts.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/UiText.h"

namespace pindrelle {

class VictoryTextHandler : public pd::BehaviourOf<VictoryTextHandler> {
 public:
  static constexpr const char* kTypeName = "VictoryTextHandler";

  pd::Ref<pd::Text> victoryText;         ///< the label that shows the line (set in the scene)
  std::vector<std::string> textOptions;  ///< the lines to choose from (set in the scene)

  /// Both fields.
  static void Describe(pd::Fields<VictoryTextHandler>& f);

  /// Sets victoryText to one of textOptions, each with equal chance.
  void OnStart() override;
};

}  // namespace pindrelle
