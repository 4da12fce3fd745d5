// The won panel template of the game's content (content/templates/WonPanel.json), placed where
// the level layout puts it, Panels/GameWon: its references, its hidden gems offer,
// the bindings of its buttons, and its buttons pressed through the UI event system.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/LevelScore.h"
#include "canvas/ScoreCounter.h"
#include "effects/EnableObjectsOneByOne.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/ControllerLibrary.h"
#include "engine/events/EventLog.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/TemplateStore.h"
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiClick.h"
#include "engine/ui/UiTypes.h"
#include "ads/VideoAdImplementation.h"
#include "level/GOSButtons.h"
#include "level/HighScore.h"
#include "level/LevelWon.h"
#include "level/VictoryTextHandler.h"
#include "platform/Animator.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "playerdata/GemsOrLife.h"
#include "support/TestWorld.h"

namespace level_test {
namespace {

using pindrelle::LevelWon;

// Places the game's own won panel template under a hand-built canvas and checks it in two ways: as
// loaded, through its references and button bindings, and in use, by pressing its buttons. SetUp
// points the engine at the real content, PlacePanel builds the surroundings and instantiates the
// template, and Click drives a button through the UI event system. The score fields the second
// test sets are static, so they belong to the classes and not to the panel.
class WonPanelTemplateTest : public test_support::TestWorld {
 protected:
  WonPanelTemplateTest() : TestWorld({.input = true, .animation = true}) {}

  void SetUp() override {
    TestWorld::SetUp();
    // The scene is loaded before the content folder changes, so it is looked up in the content
    // that the base set-up installed.
    LoadScene("Empty");
    // The template and its animations come from the game's own content.
    pd::engine::SetContentFolder(PINDRELLE_CONTENT_DIR);
    // Templates and controllers already held in memory would otherwise be served in place of the
    // ones in the folder just set.
    pd::engine::TemplateStore::Instance().Clear();
    pd::engine::ClearControllerCache();
  }
  void RegisterTypes() override {
    pd::engine::RegisterRenderTypes();
    pd::engine::RegisterUiTypes();
    pd::engine::RegisterAnimationTypes();
    // These are the game behaviours the tests look for on the panel itself. The ones PlacePanel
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
  // Throws on a wrong path, so a renamed or moved object fails the test with its path instead of a
  // null dereference.
  static pd::SceneObject& Below(const pd::SceneObject& panel, const std::string& path) {
    pd::SceneObject* object = panel.FindChild(path);
    if (!object) throw std::runtime_error("no " + path + " in the won panel");
    return *object;
  }
  // A failed press ends only this helper, not the calling test, whose later checks still run.
  void Click(const pd::SceneObject& button) {
    const pd::engine::ClickResult result = pd::engine::Click(button, input);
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
  // Fatal, because the next check dereferences this reference.
  ASSERT_TRUE(won.getGemsAdBtnObject);
  EXPECT_FALSE(won.getGemsAdBtnObject->ActiveSelf());
  EXPECT_TRUE(won.buttonColorImage);
  EXPECT_FALSE(won.backgroundImage) << "the backdrop is the level's, set by the layout";
  EXPECT_NE(panel.GetComponent<pindrelle::HighScore>(), nullptr);
  EXPECT_NE(panel.GetComponent<pindrelle::VictoryTextHandler>()->textOptions.size(), 0u);

  // Passing true takes in inactive objects too; the gems offer is hidden at this point and its
  // button must be counted.
  const std::vector<pd::Button*> buttons = panel.GetComponentsInChildren<pd::Button>(true);
  EXPECT_GE(buttons.size(), 7u) << "menu, retry, shop, next, gems offer, painting, background";
  // Each binding is checked on its own, so one run lists every binding that fails to resolve.
  for (const pd::Button* button : buttons)
    for (const pd::UiBinding& binding : button->onClick)
      EXPECT_NO_THROW(pd::engine::ResolveBinding(binding, button->Object())) << pd::DescribeBinding(binding);
}

TEST_F(WonPanelTemplateTest, ItsButtonsSlideThePanelAwayAndBackAndSwitchTheBackground) {
  pd::SceneObject& panel = PlacePanel();
  // Stands in for the level's backdrop, which the template leaves unset and the background switch
  // recolours.
  pd::SceneObject& backdrop = pd::CreateObject("Backdrop");
  LevelWon& won = *panel.GetComponent<LevelWon>();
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

  // 120 against a best of 100 is an improvement of 20, which gives the new high score headline and
  // brings up the gems offer pressed below.
  pindrelle::LevelScore::score = 120;
  pindrelle::ScoreCounter::highScoreForThisLevel = 100;
  won.HandleLevelWon();
  EXPECT_EQ(won.textOfScore->text, "New High Score: 120");
  Click(Below(panel, "Card/GemsOffer"));
  EXPECT_FALSE(Below(panel, "Card/GemsOffer").ActiveSelf());
}

}  // namespace
}  // namespace level_test
