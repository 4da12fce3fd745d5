// The won panel template of the game's content (content/templates/WonPanel.json), placed where
// the level layout puts it, Panels/GameWon: its references, its hidden gems offer,
// the bindings of its buttons, and its buttons pressed through the UI event system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/VideoAdImplementation.h"
#include "canvas/LevelScore.h"
#include "canvas/ScoreCounter.h"
#include "effects/EnableObjectsOneByOne.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/ControllerLibrary.h"
#include "engine/device/ApplicationControl.h"
#include "engine/events/EventLog.h"
#include "engine/pictures/CanvasCapture.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiClick.h"
#include "engine/ui/UiTypes.h"
#include "level/GOSButtons.h"
#include "level/HighScore.h"
#include "level/LevelWon.h"
#include "level/VictoryTextHandler.h"
#include "platform/Animator.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "platform/WorldText.h"
#include "playerdata/GemsOrLife.h"
#include "support/TestWorld.h"

namespace level_test {
namespace {

using pindrelle::LevelWon;

// Fixture over the shipped WonPanel template in an otherwise empty scene. Since no level runs
// here, each test supplies by hand what a level would: the backdrop, the signature, the objects
// left out of a painting and the score statics.
class WonPanelTemplateTest : public test_support::TestWorld {
 protected:
  WonPanelTemplateTest() : TestWorld({.input = true, .animation = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    // The empty scene is loaded before the content folder changes, so its name is looked up in the
    // content that was set until then, not in the game's.
    LoadScene("Empty");
    // The template and its animations come from the game's own content.
    pd::engine::SetContentFolder(PINDRELLE_CONTENT_DIR);
    // Templates and animation controllers are cached under the old folder's content, so both
    // caches are emptied after the switch; otherwise an entry loaded earlier could stand in for
    // the game's own.
    pd::engine::TemplateStore::Instance().Clear();
    pd::engine::ClearControllerCache();
  }
  void RegisterTypes() override {
    pd::engine::RegisterRenderTypes();
    pd::engine::RegisterUiTypes();
    pd::engine::RegisterAnimationTypes();
    // These are the game behaviours looked up on the instantiated template. The ones PlacePanel
    // adds in code are not registered here.
    test_support::Register<LevelWon, pindrelle::HighScore, pindrelle::VictoryTextHandler,
                           pindrelle::EnableObjectsOneByOne>();
  }

  /// The end panels' canvas "Panels" (with the end-panel buttons' GOSButtons, the reward
  /// videos' VideoAdImplementation and the offer window's GemsOrLife on "Rewards") and the
  /// panel as GameWon in it.
  pd::SceneObject& PlacePanel() {
    pd::SceneObject& panels = pd::CreateObject("Panels");
    panels.AddComponent<pd::Canvas>();
    panels.AddComponent<pindrelle::GOSButtons>();
    panels.AddComponent<pindrelle::VideoAdImplementation>();
    pd::SceneObject& rewards = pd::CreateObject("Rewards");
    rewards.SetParent(&panels);
    rewards.AddComponent<pindrelle::GemsOrLife>();
    pd::SceneObject& panel = pd::Instantiate(pd::engine::TemplateStore::Instance().Get("WonPanel"), panels);
    panel.SetName("GameWon");
    return panel;
  }
  // Resolves a path relative to the panel and throws instead of returning null, so a renamed or
  // missing child fails the test with its path in the message.
  static pd::SceneObject& Below(const pd::SceneObject& panel, const std::string& path) {
    pd::SceneObject* object = panel.FindChild(path);
    if (!object) throw std::runtime_error("no " + path + " in the won panel");
    return *object;
  }
  void Click(const pd::SceneObject& button) {
    const pd::engine::ClickResult result = pd::engine::Click(button, input);
    // A fatal assertion in a helper leaves only the helper: after a failed press the calling test
    // goes on, without the two frames below.
    ASSERT_TRUE(result) << result.error;
    Frames(2);
  }
};

TEST_F(WonPanelTemplateTest, ThePanelIsWiredItsOfferHiddenAndEveryButtonBindingResolves) {
  pd::SceneObject& panel = PlacePanel();
  Frames(1);

  const LevelWon& won = *panel.GetComponent<LevelWon>();
  for (const pd::Ref<pd::Text>* label :
       {&won.textOfScore, &won.basePoints, &won.bonusPoints, &won.totalPoints, &won.bounsCoinAmount})
    EXPECT_TRUE(*label);
  // Fatal, because the next line dereferences the reference.
  ASSERT_TRUE(won.getGemsAdBtnObject);
  EXPECT_FALSE(won.getGemsAdBtnObject->ActiveSelf());
  EXPECT_TRUE(won.buttonColorImage);
  EXPECT_FALSE(won.backgroundImage) << "the backdrop is the level's, set by the layout";
  EXPECT_NE(panel.GetComponent<pindrelle::HighScore>(), nullptr);
  EXPECT_NE(panel.GetComponent<pindrelle::VictoryTextHandler>()->textOptions.size(), 0u);

  // The argument true takes in inactive objects as well, which the hidden gems offer needs to be
  // counted and have its bindings checked.
  const std::vector<pd::Button*> buttons = panel.GetComponentsInChildren<pd::Button>(true);
  EXPECT_GE(buttons.size(), 7u) << "menu, retry, shop, next, gems offer, painting, background";
  // Bindings are resolved without being invoked, so no button has any effect here; a target or
  // method that cannot be found is reported with its description.
  for (const pd::Button* button : buttons)
    for (const pd::UiBinding& binding : button->onClick)
      EXPECT_NO_THROW(pd::engine::ResolveBinding(binding, button->Object())) << pd::DescribeBinding(binding);
}

TEST_F(WonPanelTemplateTest, ItsButtonsSlideThePanelAwayAndBackAndSwitchTheBackground) {
  pd::SceneObject& panel = PlacePanel();
  pd::SceneObject& backdrop = pd::CreateObject("Backdrop");
  LevelWon& won = *panel.GetComponent<LevelWon>();
  // The template leaves this reference empty, so the test must set it before the background switch
  // is pressed.
  won.backgroundImage = &backdrop.AddComponent<pd::SpriteRenderer>();
  Frames(1);

  Click(Below(panel, "Toolbar/PaintingButton"));
  EXPECT_EQ(panel.GetTransform().LocalPosition(), (pd::Vec3{0.0f, 1000.0f, 0.0f}));
  Click(Below(panel, "Toolbar/PaintingButton"));  // still on screen, at the top edge
  EXPECT_EQ(panel.GetTransform().LocalPosition(), pd::Vec3{});

  Click(Below(panel, "Toolbar/BackgroundSwitch"));
  EXPECT_TRUE(won.isBackgroundDark);
  EXPECT_EQ(won.backgroundImage->color, (pd::Color{0.22f, 0.22f, 0.22f, 1.0f}));
  EXPECT_EQ(Below(panel, "Toolbar/BackgroundSwitch/Swatch").GetComponent<pd::Image>()->color,
            (pd::Color{1.0f, 1.0f, 1.0f, 1.0f}));

  // 120 against a best of 100 is an improvement, which gives the headline its "New High Score"
  // form and brings up the gems offer that starts hidden. With an equal or lower score the offer
  // would stay hidden and the press below would have nothing to act on.
  pindrelle::LevelScore::score = 120;
  pindrelle::ScoreCounter::highScoreForThisLevel = 100;
  won.HandleLevelWon();
  EXPECT_EQ(won.textOfScore->text, "New High Score: 120");
  Click(Below(panel, "Card/GemsOffer"));
  EXPECT_FALSE(Below(panel, "Card/GemsOffer").ActiveSelf());
}

// WCAG's contrast ratio of `ink` laid over `background`.
double Contrast(pd::Color ink, pd::Color background) {
  // Turns an sRGB channel in 0..1 into linear light: a straight segment near black, a power curve
  // above it.
  const auto channel = [](float c) {
    return c <= 0.03928f ? c / 12.92 : std::pow((static_cast<double>(c) + 0.055) / 1.055, 2.4);
  };
  const auto luminance = [&](double r, double g, double b) {
    return 0.2126 * channel(static_cast<float>(r)) + 0.7152 * channel(static_cast<float>(g)) +
           0.0722 * channel(static_cast<float>(b));
  };
  // Blends the ink by its alpha over a background taken as opaque: ink 0.23 at alpha 0.55 over
  // white gives 0.55 * 0.23 + 0.45 * 1 = 0.5765.
  const auto over = [&](float i, float b) { return ink.a * i + (1.0f - ink.a) * b; };
  const double a = luminance(over(ink.r, background.r), over(ink.g, background.g), over(ink.b, background.b));
  const double b = luminance(background.r, background.g, background.b);
  // The lighter luminance goes on top, so the result is at least 1 whichever of the two is
  // lighter. Equal colours give 1, black on white gives 1.05 / 0.05 = 21, and the 0.05 keeps a
  // black denominator from being zero.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST_F(WonPanelTemplateTest, InThePaintingViewTheToolbarStaysAtTheFootAndTheSignatureReadsOnEitherBackground) {
  pd::SceneObject& panel = PlacePanel();
  LevelWon& won = *panel.GetComponent<LevelWon>();
  won.backgroundImage = &pd::CreateObject("Backdrop").AddComponent<pd::SpriteRenderer>();
  won.backgroundImage->color = pd::Color{1.0f, 1.0f, 1.0f, 1.0f};
  pd::WorldText& signature = pd::CreateObject("Signature").AddComponent<pd::WorldText>();
  signature.color = pd::Color{0.23f, 0.25f, 0.33f, 0.55f};  // as the layout had it
  won.signature = &signature;
  Frames(1);
  const pd::Vec3 toolbar = Below(panel, "Toolbar").GetTransform().Position();
  EXPECT_LT(toolbar.y, -400.0f) << "at the foot of the screen, clear of the HUD's score at the top";
  Click(Below(panel, "Toolbar/PaintingButton"));
  // Position is in world space. The toolbar is a child of the panel, which moves up by 1000, so it
  // keeps its place only if it is moved back by the same amount.
  EXPECT_EQ(Below(panel, "Toolbar").GetTransform().Position(), toolbar) << "the painting view";
  Click(Below(panel, "Toolbar/PaintingButton"));
  EXPECT_EQ(Below(panel, "Toolbar").GetTransform().Position(), toolbar) << "the panel again";

  // The first press turns the light backdrop dark and the second turns it light again, so both
  // states are measured.
  for (int press = 0; press < 2; ++press) {
    Click(Below(panel, "Toolbar/BackgroundSwitch"));
    SCOPED_TRACE(won.isBackgroundDark ? "dark background" : "light background");
    // The starting ink would fail both times, at about 2.96 on white and 1.07 on the 0.22 grey, so
    // the switch has to recolour the signature as well as the backdrop.
    EXPECT_GE(Contrast(signature.color, won.backgroundImage->color), 3.0);
  }
}

TEST_F(WonPanelTemplateTest, ASavedPaintingLeavesOutTheGamesMarksAndItsNoteIsSeen) {
  pd::SceneObject& panel = PlacePanel();
  LevelWon& won = *panel.GetComponent<LevelWon>();
  pd::SceneObject& tube = pd::CreateObject("Tube");
  pd::SpriteRenderer& tubeLook = tube.AddComponent<pd::SpriteRenderer>();
  pd::SceneObject& goal = pd::CreateObject("Endpoint");
  pd::SceneObject& label = pd::CreateObject("Label");
  // The text sits on a child of the listed object, so leaving out the goal must reach its
  // descendants too.
  label.SetParent(&goal);
  pd::WorldText& goalLabel = label.AddComponent<pd::WorldText>();
  pd::SpriteRenderer& painted = pd::CreateObject("Painted").AddComponent<pd::SpriteRenderer>();
  won.leftOutOfPainting = {pd::Ref<pd::SceneObject>(&tube), pd::Ref<pd::SceneObject>(&goal)};
  // The process id keeps test processes running side by side out of each other's folder.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("pindrelle-won-painting-" + std::to_string(::getpid()));
  pd::engine::SetDataFolder(data);
  std::vector<bool> drawnAtCapture;
  // Stands in for the real capture and notes what is enabled at that very moment; after the save
  // everything is enabled again, so a later look could not tell. It holds references to locals of
  // this test.
  pd::engine::SetCanvasCapture([&](int width, int height) {
    drawnAtCapture = {tubeLook.Enabled(), goalLabel.Enabled(), painted.Enabled()};
    return pd::engine::MakePicture(width, height,
                                   std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 200));
  });
  Frames(1);
  const pd::SceneObject& note = Below(panel, "Toolbar/SaveNote");
  EXPECT_FALSE(note.ActiveSelf()) << "nothing to say before a save";
  Click(Below(panel, "Toolbar/SavePaintingButton"));
  // The capture hook and data folder are global and the hook refers to this test's locals, so both
  // are reset before any fatal assertion below can end the test early.
  pd::engine::SetCanvasCapture(nullptr);
  pd::engine::SetDataFolder({});
  std::filesystem::remove_all(data);
  EXPECT_EQ(drawnAtCapture, (std::vector<bool>{false, false, true}))
      << "the tube and the goal left out, the rest drawn";
  EXPECT_TRUE(tubeLook.Enabled() && goalLabel.Enabled()) << "and drawn again after";
  ASSERT_TRUE(note.ActiveInHierarchy());
  EXPECT_EQ(note.GetComponent<pd::Text>()->text, "Saved in your gallery");
  const pd::Image* pill = note.GetComponent<pd::Image>();
  ASSERT_NE(pill, nullptr) << "the note has its own ground, readable over any painting";
  EXPECT_GE(Contrast(note.GetComponent<pd::Text>()->color, pill->color.WithAlpha(1.0f)), 4.5);
}

}  // namespace
}  // namespace level_test
