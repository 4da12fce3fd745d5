/*
 * Passes the descriptor of each UI component type to the type registry, Picture included; a new UI
 * component needs its own line here.
 */
#include "engine/ui/UiTypes.h"

#include "platform/UI.h"
#include "platform/UiPicture.h"

namespace pd::engine {

void RegisterUiTypes() {
  RegisterType(TypeOf<Canvas>());
  RegisterType(TypeOf<UiRect>());
  RegisterType(TypeOf<CanvasGroup>());
  RegisterType(TypeOf<Image>());
  RegisterType(TypeOf<Text>());
  RegisterType(TypeOf<Button>());
  RegisterType(TypeOf<Scrollbar>());
  RegisterType(TypeOf<GridLayout>());
  RegisterType(TypeOf<pd::Picture>());
}

}  // namespace pd::engine
