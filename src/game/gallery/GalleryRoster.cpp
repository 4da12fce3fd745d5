// The gallery/ behaviours the scene files may name, one line each.
#include "GameTypes.h"
#include "gallery/PaintingGallery.h"
#include "platform/Fields.h"

namespace pindrelle {

void RegisterGalleryTypes() {
  pd::RegisterType(pd::TypeOf<PaintingGallery>());
  pd::RegisterType(pd::TypeOf<GalleryThumbnail>());
}

}  // namespace pindrelle
