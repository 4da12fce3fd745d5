#pragma once
// The scene fields both colour tutorials name: five panels, the painter beside them and the
// pause menu they open, with the one description of those fields.
#include <vector>

#include "level/PauseMenuButton.h"
#include "platform/Fields.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/UiImage.h"

namespace pindrelle {

struct ColorShopPanels {
  pd::Ref<pd::SceneObject> firstTask;        ///< first panel (set in the scene)
  pd::Ref<pd::SceneObject> secondTask;       ///< second panel
  pd::Ref<pd::SceneObject> thirdTask;        ///< third panel
  pd::Ref<pd::SceneObject> forthTask;        ///< fourth panel
  pd::Ref<pd::SceneObject> fifthTask;        ///< fifth panel
  pd::Ref<pd::Image> painter;                ///< the painter beside the panels
  pd::Ref<PauseMenuButton> pauseMenuScript;  ///< the level's pause menu; unset: the level's one

  /// The five panels in step order.
  std::vector<pd::Ref<pd::SceneObject>> Panels() const {
    return {firstTask, secondTask, thirdTask, forthTask, fifthTask};
  }

  /// Describes these fields, in the order above, on the tutorial T that has them.
  template <class T>
  static void DescribePanels(pd::Fields<T>& f) {
    f.Field("firstTask", &T::firstTask)
        .Field("secondTask", &T::secondTask)
        .Field("thirdTask", &T::thirdTask)
        .Field("forthTask", &T::forthTask)
        .Field("fifthTask", &T::fifthTask)
        .Field("painter", &T::painter)
        .Field("pauseMenuScript", &T::pauseMenuScript);
  }
};

}  // namespace pindrelle
