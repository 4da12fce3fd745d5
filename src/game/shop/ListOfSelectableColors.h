#pragma once
// The colour choice of a level's pause menu: one choice button per owned colour, in colour
// order, rebuilt on every resume so that a colour bought while paused can be chosen at once.
#include <vector>

#include "common/ColourSymbols.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

namespace pindrelle {

class ListOfSelectableColors : public pd::BehaviourOf<ListOfSelectableColors> {
 public:
  static constexpr const char* kTypeName = "ListOfSelectableColors";

  std::vector<pd::Ref<pd::SceneObject>> selectableImages =
      std::vector<pd::Ref<pd::SceneObject>>(kColourCount);  ///< choice-button templates
  std::vector<pd::Ref<pd::SceneObject>> colorsShown;      ///< the templates whose colours are shown
  std::vector<pd::Ref<pd::SceneObject>> _instantiatedObj;  ///< the buttons made

  static void Describe(pd::Fields<ListOfSelectableColors>& f);

  void OnWake() override;

  /// Destroys the old buttons and makes one for each owned colour.
  void DisplayColorsToChoose();
};

}  // namespace pindrelle
