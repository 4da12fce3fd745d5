#pragma once
// The number of a level scene, read from its name ("Level12" is level 12).
#include <string_view>

namespace pindrelle {

/// The scene name with every "Level" removed and blanks trimmed, read as a decimal integer
/// (an optional sign allowed); 0 when what remains is not a number or does not fit an int.
int LevelNumberOf(std::string_view sceneName);

}  // namespace pindrelle
