/*
 * Makes three swatches under its own object by recolouring one template before each copy.
 */
#include "shop/ShowColorsToChoose.h"

#include <string>

#include "platform/SceneObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace pindrelle {

namespace {
constexpr std::size_t kSwatches = 3;
}

void ShowColorsToChoose::OnStart() {
  // The size test keeps the loop's indexes 0 to 2 inside the list; colours after the third are
  // ignored.
  if (!colorImage || colorList.size() < kSwatches) {
    pd::Log::Warning("ShowColorsToChoose on " + Object().Name() + ": needs colorImage and " +
                     std::to_string(kSwatches) + " colours in colorList (has " + std::to_string(colorList.size()) +
                     "); no swatches shown");
    return;
  }
  for (std::size_t i = 0; i < kSwatches; ++i) {
    colorImage->color = colorList[i];
    pd::Instantiate(colorImage->Object(), Object());
  }
}

}  // namespace pindrelle
