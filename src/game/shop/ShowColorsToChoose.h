#pragma once
// A small display of three colour swatches, made from one image template and a colour list.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/UiImage.h"

namespace pindrelle {

class ShowColorsToChoose : public pd::BehaviourOf<ShowColorsToChoose> {
 public:
  static constexpr const char* kTypeName = "ShowColorsToChoose";

  pd::Ref<pd::Image> colorImage;    ///< the swatch template
  std::vector<pd::Color> colorList;  ///< at least three colours

  static void Describe(pd::Fields<ShowColorsToChoose>& f) {
    f.Field("colorImage", &ShowColorsToChoose::colorImage).Field("colorList", &ShowColorsToChoose::colorList);
  }

  /// Makes the three swatches, each in the next colour of the list.
  void OnStart() override;
};

}  // namespace pindrelle
