#pragma once
// The card a windowed stand-in puts over the game when an outside service would show its own
// screen (a purchase sheet, a sign-in prompt, a share sheet …): a dim backdrop that catches
// every press, a heading, a few lines and the buttons the player answers with. Each button
// runs its choice once and the card goes away first, so a choice may open the next card.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace pd::services {

/// One answer button of a sheet.
struct SheetChoice {
  std::string label;
  std::function<void()> chosen;
};

/// Sits on each answer button; the button's click calls Choose.
class SheetButton : public Registered<SheetButton, Component> {
 public:
  static constexpr const char* kTypeName = "SheetButton";
  std::function<void()> chosen;
  void Choose();
  static void Describe(Fields<SheetButton>& f) { f.Operation("Choose", &SheetButton::Choose); }
};

class ServiceSheet {
 public:
  /// Puts the card on top of the active scene (replacing this sheet's earlier card). Without a
  /// world to draw in (a service test) nothing is shown and the log says so.
  void Show(const std::string& heading, const std::vector<std::string>& lines, std::vector<SheetChoice> choices);
  /// Takes the card away (also fine when the scene already took it).
  void Hide();
  /// True while the card is on screen.
  bool Showing() const { return static_cast<bool>(root_); }

 private:
  void Build(const std::string& heading, const std::vector<std::string>& lines, std::vector<SheetChoice> choices);
  Ref<SceneObject> root_;
};

}  // namespace pd::services
