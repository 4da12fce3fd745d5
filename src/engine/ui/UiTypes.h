#pragma once
// The UI component types, registered by name for scene files and the protocol.
namespace pd::engine {

/// Registers Canvas, UiRect, CanvasGroup, Image, Text, Button, Scrollbar and GridLayout.
void RegisterUiTypes();

}  // namespace pd::engine
