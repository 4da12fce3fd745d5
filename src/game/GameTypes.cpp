/*
 * Runs the roster functions one after another; a behaviour folder gets its types registered only
 * through its call here.
 */
#include "GameTypes.h"

namespace pindrelle {

void RegisterGameTypes() {
  RegisterAudioTypes();
  RegisterShotTypes();
  RegisterCanvasTypes();
  RegisterEffectsTypes();
  RegisterPlayerDataTypes();
  RegisterShopTypes();
  RegisterLevelTypes();
  RegisterGalleryTypes();
  RegisterNavigationTypes();
  RegisterTutorialsTypes();
  RegisterAdsTypes();
  RegisterSocialTypes();
}

}  // namespace pindrelle
