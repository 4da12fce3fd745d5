/*
 * Turns the number in an object's name into the colour of the balls still to be spawned. OnStart
 * parses the name into nameNumber and numberOfThisObject; UseThisColor later writes the number to
 * the static shared by the choice buttons and calls the spawner. The static has to be written
 * first, because SpawnBall reads it back to pick its template.
 */
#include "shot/ChooseThisColor.h"

#include <charconv>

#include "audio/SoundManager.h"
#include "common/ColourSymbols.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/UiButton.h"
#include "platform/World.h"
#include "shot/SpawnBall.h"

namespace pindrelle {

namespace {
void Erase(std::string& text, std::string_view part) {
  if (const auto at = text.find(part); at != std::string::npos) text.erase(at, part.size());
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Both removals come before the trim, since they can leave blanks at the ends: "Color 3 (Clone)"
// becomes " 3 (Clone)", then " 3 ", then "3".
std::string NumberPartOf(std::string name) {
  Erase(name, "Color");
  Erase(name, "(Clone)");
  return Trimmed(name);
}

std::int32_t ParsedOrZero(const std::string& text) {
  std::int32_t value = 0;
  // from_chars stops at the first character that doesn't fit and still reports success, so the end
  // check is what turns "3b" into 0 instead of 3. Empty and overflowing text fail through the
  // error code.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}
}  // namespace

std::int32_t ColorNumberOfName(const std::string& name) { return ParsedOrZero(NumberPartOf(name)); }

void ChooseThisColor::Describe(pd::Fields<ChooseThisColor>& f) {
  f.Static("chosenColorNumber", &chosenColorNumber);
  f.Field("numberOfThisObject", &ChooseThisColor::numberOfThisObject)
      .Field("nameNumber", &ChooseThisColor::nameNumber)
      .Field("_spawnBall", &ChooseThisColor::_spawnBall);
  f.Operation("UseThisColor", &ChooseThisColor::UseThisColor);
}

void ChooseThisColor::OnStart() {
  _spawnBall = pd::FindOfType<SpawnBall>();
  nameNumber = NumberPartOf(Object().Name());
  numberOfThisObject = ParsedOrZero(nameNumber);
  if (numberOfThisObject == chosenColorNumber) SetFirstButtonInteractable(false);
  MarkColourSwatches(Object());
}

void ChooseThisColor::OnFrame() {
  if (pd::Input::PointerReleased() && numberOfThisObject != chosenColorNumber) SetFirstButtonInteractable(true);
}

void ChooseThisColor::UseThisColor() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayColorPick();
  chosenColorNumber = ParsedOrZero(nameNumber);
  if (auto* button = Object().GetComponent<pd::Button>()) button->interactable = false;
  if (_spawnBall) _spawnBall->ChangeChosenColor();
}

void ChooseThisColor::SetFirstButtonInteractable(bool interactable) {
  if (auto* button = Object().GetComponentInChildren<pd::Button>(true)) button->interactable = interactable;
}

}  // namespace pindrelle
