/*
 * Draws a modal card over the active scene and turns each answer into one callback. Show removes
 * the earlier card, then Build lays out a canvas, a dim backdrop and the card, and records the
 * root only once everything is in place. A click reaches SheetButton::Choose by operation name,
 * which runs a closure that hides the card and then calls the caller's choice. Those closures hold
 * a pointer to the sheet, so it must outlive its card.
 */
#include "services/sheets/ServiceSheet.h"

#include <stdexcept>

#include "platform/BackKey.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "services/sheets/UiChild.h"

namespace pd::services {
namespace {

constexpr float kButtonWidth = 300.0f;
constexpr float kButtonGap = 40.0f;
constexpr float kLineHeight = 56.0f;

Text& Label(SceneObject& parent, const std::string& name, Vec3 at, Vec2 size, const std::string& text, float fontSize) {
  Text& label = UiChild(parent, name, at, size).AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  return label;
}

}  // namespace

void SheetButton::Choose() {
  const std::function<void()> choice = chosen;  // a copy: the choice may destroy this button's card
  if (choice) choice();
}

void ServiceSheet::Show(const std::string& heading, const std::vector<std::string>& lines,
                        std::vector<SheetChoice> choices) {
  // Build overwrites root_, so an earlier card still up at that point would stay in the scene with
  // nothing left to remove it.
  Hide();
  try {
    Build(heading, lines, std::move(choices));
  } catch (const std::logic_error& e) {
    Log::Info("service sheet \"" + heading + "\" not drawn: " + e.what());
  }
}

void ServiceSheet::Build(const std::string& heading, const std::vector<std::string>& lines,
                         std::vector<SheetChoice> choices) {
  SceneObject& root = CreateObject("ServiceSheet");
  root.AddComponent<Canvas>().sortingOrder = 1000;
  UiChild(root, "Dim", {}, {1920, 1080}).AddComponent<Image>().color = {0.06f, 0.07f, 0.10f, 0.78f};
  // Three lines give a height of 468 and a top of 234: heading at 164, lines at 84, 28 and -28,
  // buttons at -154.
  const float cardHeight = 300.0f + kLineHeight * static_cast<float>(lines.size());
  SceneObject& card = UiChild(root, "Card", {}, {1200, cardHeight});
  Image& face = card.AddComponent<Image>();
  face.shape = ImageShape::RoundedRect;
  face.cornerRadius = 36;
  face.color = {0.98f, 0.96f, 0.92f, 1};
  const float top = cardHeight / 2.0f;
  Text& title = Label(card, "Heading", {0, top - 70, 0}, {1120, 80}, heading, 56);
  title.bold = true;
  for (std::size_t i = 0; i < lines.size(); ++i)
    Label(card, "Line" + std::to_string(i), {0, top - 150 - kLineHeight * static_cast<float>(i), 0}, {1120, 50},
          lines[i], 34)
        .color = {0.32f, 0.33f, 0.42f, 1};
  // Two choices make a row of 640, centred at -170 and 170. The empty check keeps the unsigned 0 -
  // 1 from wrapping.
  const float rowWidth = kButtonWidth * static_cast<float>(choices.size()) +
                         kButtonGap * static_cast<float>(choices.empty() ? 0 : choices.size() - 1);
  std::function<void()> dismiss;  // the last answer (Cancel, Not now, Close): the back key's
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const float x = -rowWidth / 2.0f + kButtonWidth / 2.0f + (kButtonWidth + kButtonGap) * static_cast<float>(i);
    SceneObject& button = UiChild(card, "Choice" + std::to_string(i), {x, -top + 80, 0}, {kButtonWidth, 96});
    Image& look = button.AddComponent<Image>();
    look.shape = ImageShape::RoundedRect;
    look.cornerRadius = 48;
    look.color = i == 0 ? Color{0.18f, 0.77f, 0.66f, 1} : Color{0.55f, 0.57f, 0.66f, 1};
    button.AddComponent<Button>().onClick.push_back(UiBinding{".", "SheetButton", "Choose", nullptr});
    // Hide comes first because the choice may show the next card, which a later Hide would remove.
    // Each pass overwrites dismiss, so the last choice remains for the back key.
    dismiss = [this, chosen = std::move(choices[i].chosen)] {
      Hide();
      if (chosen) chosen();
    };
    button.AddComponent<SheetButton>().chosen = dismiss;
    Text& text = Label(button, "Label", {}, {kButtonWidth, 96}, choices[i].label, 40);
    text.bold = true;
    text.color = {1, 1, 1, 1};
  }
  root_ = root;
  // With no choices dismiss is empty, so the back key just hides the card.
  BackKey::Opened(
      root, dismiss ? dismiss : [this] { Hide(); });
}

void ServiceSheet::Hide() {
  if (root_) {
    // The back key is told while the root can still be dereferenced, before it is destroyed.
    BackKey::Closed(*root_);
    Destroy(*root_);
  }
  root_ = nullptr;
}

}  // namespace pd::services
