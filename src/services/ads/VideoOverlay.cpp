/*
 * Draws the card that stands for a playing video and passes the player's answer back through one
 * callback. Show clears any earlier card and builds a new tree of scene objects under one root;
 * SetProgress then moves the bar, and Hide removes the whole tree. The buttons and the back key
 * only call that callback, so taking the card away is left to the owner.
 */
#include "services/ads/VideoOverlay.h"

#include <stdexcept>

#include "platform/BackKey.h"
#include "platform/Log.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"
#include "platform/World.h"
#include "services/sheets/ServiceSheet.h"
#include "services/sheets/UiChild.h"

namespace pd::services {

void VideoOverlay::Show(const std::string& placement, std::function<void(ShowResult)> ended) {
  // Build overwrites root_, so an earlier card has to go first or nothing here could remove it any
  // more.
  Hide();
  try {
    Build(placement, ended);
  } catch (const std::logic_error& e) {
    // No world to draw in (a service test): the video still plays and ends on its timer.
    Log::Info(std::string("video ads: no overlay drawn: ") + e.what());
  }
}

void VideoOverlay::Build(const std::string& placement, const std::function<void(ShowResult)>& ended) {
  SceneObject& root = CreateObject("VideoOverlay");
  root.AddComponent<Canvas>().sortingOrder = 1000;
  Image& dim = UiChild(root, "Dim", {}, {1920, 1080}).AddComponent<Image>();
  dim.color = {0.06f, 0.07f, 0.10f, 0.92f};  // catches every press while the video plays
  Text& title = UiChild(root, "Title", {0, 90, 0}, {1400, 120}).AddComponent<Text>();
  title.text = "VIDEO";
  title.bold = true;
  title.fontSize = 96;
  title.color = {1, 1, 1, 1};
  Text& name = UiChild(root, "Placement", {0, -10, 0}, {1400, 60}).AddComponent<Text>();
  name.text = placement + "  (stand-in video)";
  name.fontSize = 40;
  name.color = {0.78f, 0.8f, 0.88f, 1};
  Image& track = UiChild(root, "Track", {0, -110, 0}, {800, 28}).AddComponent<Image>();
  track.shape = ImageShape::RoundedRect;
  track.cornerRadius = 14;
  track.color = {1, 1, 1, 0.18f};
  // Lies exactly over the track and shows the part of its width given by fillAmount: at 0.25, 200
  // of the 800 units are filled.
  SceneObject& bar = UiChild(root, "Bar", {0, -110, 0}, {800, 28});
  Image& fill = bar.AddComponent<Image>();
  fill.shape = ImageShape::RoundedRect;
  fill.cornerRadius = 14;
  fill.color = {0.18f, 0.77f, 0.66f, 1};
  fill.fillMethod = FillMethod::Horizontal;
  fill.fillAmount = 0;
  struct Answer {
    const char* label;
    ShowResult result;
    Color color;
  };
  const Answer answers[] = {{"Finish", ShowResult::Finished, {0.18f, 0.77f, 0.66f, 1}},
                            {"Skip", ShowResult::Skipped, {0.55f, 0.57f, 0.66f, 1}},
                            {"Fail", ShowResult::Failed, {1.0f, 0.42f, 0.42f, 1}}};
  for (int i = 0; i < 3; ++i) {
    // The centres fall at x = -340, 0 and 340; with buttons 280 wide that leaves gaps of 60.
    SceneObject& button =
        UiChild(root, answers[i].label, {-340.0f + 340.0f * static_cast<float>(i), -260, 0}, {280, 90});
    Image& look = button.AddComponent<Image>();
    look.shape = ImageShape::RoundedRect;
    look.cornerRadius = 45;
    look.color = answers[i].color;
    button.AddComponent<Button>().onClick.push_back(UiBinding{".", "SheetButton", "Choose", nullptr});
    // Holds its own copies of ended and the result, because the answers array is gone once Build
    // returns.
    button.AddComponent<SheetButton>().chosen = [ended, result = answers[i].result] {
      if (ended) ended(result);
    };
    Text& label = UiChild(button, "Label", {}, {280, 90}).AddComponent<Text>();
    label.text = answers[i].label;
    label.bold = true;
    label.fontSize = 40;
    label.color = {1, 1, 1, 1};
  }
  root_ = root;
  bar_ = bar;
  // The back key skips the video, as the Skip button does: nothing is paid.
  BackKey::Opened(root, [ended] {
    if (ended) ended(ShowResult::Skipped);
  });
}

void VideoOverlay::SetProgress(float progress) {
  // Without a drawn card there is no bar, and progress is ignored while the video runs on.
  if (!bar_) return;
  if (auto* fill = bar_->GetComponent<Image>()) fill->fillAmount = progress;
}

void VideoOverlay::Hide() {
  if (root_) {
    BackKey::Closed(*root_);
    Destroy(*root_);
  }
  root_ = nullptr;
  bar_ = nullptr;
}

}  // namespace pd::services
