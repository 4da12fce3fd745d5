/*
 * Builds the colour choice buttons from the stored ownership flags, replacing those of the
 * previous pass. The index in selectableImages is the colour number, used for both the stored key
 * and the object name. colorsShown and _instantiatedObj grow together, so equal positions in them
 * belong to the same colour.
 */
#include "shop/ListOfSelectableColors.h"

#include <string>

#include "common/StoredKeys.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace pindrelle {

void ListOfSelectableColors::Describe(pd::Fields<ListOfSelectableColors>& f) {
  f.Field("selectableImages", &ListOfSelectableColors::selectableImages)
      .Field("_instantiatedObj", &ListOfSelectableColors::_instantiatedObj);
  f.Property<std::vector<pd::Ref<pd::SceneObject>>>("colorsShown",
                                                    [](const ListOfSelectableColors& l) { return l.colorsShown; });
  f.Operation("DisplayColorsToChoose", &ListOfSelectableColors::DisplayColorsToChoose);
}

void ListOfSelectableColors::OnWake() {
  colorsShown.clear();
  DisplayColorsToChoose();
}

void ListOfSelectableColors::DisplayColorsToChoose() {
  for (const pd::Ref<pd::SceneObject>& made : _instantiatedObj)
    if (made) pd::Destroy(*made);
  _instantiatedObj.clear();
  colorsShown.clear();
  for (std::size_t j = 0; j < selectableImages.size(); ++j) {
    const pd::Ref<pd::SceneObject>& buttonTemplate = selectableImages[j];
    // An empty template slot is skipped without shifting the numbers: with slot 2 empty, slot 3 is
    // still colour 3.
    if (!buttonTemplate || Read(SelectableColorKey(static_cast<int>(j))) != 1) continue;
    buttonTemplate->SetName("Color" + std::to_string(j));
    _instantiatedObj.push_back(&pd::Instantiate(*buttonTemplate, Object()));
    colorsShown.push_back(buttonTemplate);
  }
}

}  // namespace pindrelle
