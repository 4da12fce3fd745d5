// The lists the render system, the animation system and the UI keep between frames: every
// change of the tree shows in (or vanishes from) the next frame's list, in tree order, and a
// frame in which nothing changed does not gather them again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationTypes.h"
#include "engine/core/TreeList.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/ui/GridLayouts.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/UiTypes.h"
#include "platform/Animator.h"
#include "platform/FieldCodecs.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"
#include "platform/UiGridLayout.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

using pd::SceneObject;

// Tests change the tree with the platform calls, run a frame and compare what the fixture's own
// render system lists. The object ids travel in the sprite widths, since the drawn list is read by
// size and not by object.
class KeptListsTest : public test_support::TestWorld {
 protected:
  KeptListsTest() : TestWorld({.animation = true}) {}
  void SetUp() override {
    TestWorld::SetUp();
    world.AddSystem(&render);
    LoadScene("Empty");
  }
  void RegisterTypes() override {
    pd::engine::RegisterRenderTypes();
    pd::engine::RegisterAnimationTypes();
    pd::engine::RegisterUiTypes();
  }

  /// A root (or a child of `parent`) carrying a sprite whose width names it in the list.
  static SceneObject& Sprite(int id, SceneObject* parent = nullptr) {
    SceneObject& o = pd::CreateObject("S" + std::to_string(id));
    if (parent) o.SetParent(parent);
    AddSprite(o, id);
    return o;
  }
  static pd::SpriteRenderer& AddSprite(SceneObject& o, int id) {
    auto& sprite = o.AddComponent<pd::SpriteRenderer>();
    // Small whole numbers are exact in a float, so Drawn can cast the width back to the id without
    // loss.
    sprite.size = {static_cast<float>(id), 1.0f};
    return sprite;
  }
  /// The next frame's sprites by name, in list order.
  std::vector<int> Drawn() {
    // Reading the list costs a frame, so each call to Drawn also moves the world on. A destroyed
    // object is therefore still in the first result after Destroy and missing from the second.
    Frames(1);
    std::vector<int> ids;
    for (const auto& s : render.List().sprites) ids.push_back(static_cast<int>(s.size.x));
    return ids;
  }
  // The tally is asked for without naming a list, so a single value says little. Tests compare it
  // before and after a stretch of frames.
  static std::uint64_t Refreshes() { return pd::engine::TreeListTally().refreshes; }

  pd::engine::RenderSystem render;
};

using Ids = std::vector<int>;

TEST_F(KeptListsTest, EveryChangeOfTheTreeShowsInTheNextFramesRenderListInTreeOrder) {
  SceneObject& a = Sprite(1);
  SceneObject& b = Sprite(2);
  SceneObject& c = Sprite(3, &b);
  SceneObject& d = Sprite(4);
  EXPECT_EQ(Drawn(), (Ids{1, 2, 3, 4}));

  b.GetComponent<pd::SpriteRenderer>()->SetEnabled(false);
  EXPECT_EQ(Drawn(), (Ids{1, 3, 4})) << "a disabled component";
  b.GetComponent<pd::SpriteRenderer>()->SetEnabled(true);
  EXPECT_EQ(Drawn(), (Ids{1, 2, 3, 4})) << "enabled again";

  b.SetActive(false);
  EXPECT_EQ(Drawn(), (Ids{1, 4})) << "a deactivated object and its child";
  b.SetActive(true);
  EXPECT_EQ(Drawn(), (Ids{1, 2, 3, 4})) << "reactivated";

  c.SetParent(&a);
  EXPECT_EQ(Drawn(), (Ids{1, 3, 2, 4})) << "a child moved to another root";
  d.SetParent(&a);
  EXPECT_EQ(Drawn(), (Ids{1, 3, 4, 2})) << "a root moved under another, after its children";
  c.SetParent(nullptr);
  EXPECT_EQ(Drawn(), (Ids{1, 4, 2, 3})) << "a child made a root goes last";

  // The tree is now object 1 with child 4, then object 2, then object 3. The second sprite on
  // object 2 comes right after its first, and the new child 6 follows its parent 4, which gives 1,
  // 4, 6, 2, 5, 3.
  AddSprite(b, 5);
  Sprite(6, &d);
  EXPECT_EQ(Drawn(), (Ids{1, 4, 6, 2, 5, 3})) << "a component and an object added at run time";

  pd::Destroy(a);
  EXPECT_EQ(Drawn(), (Ids{1, 4, 6, 2, 5, 3})) << "drawn until its removal at the end of the frame";
  EXPECT_EQ(Drawn(), (Ids{2, 5, 3})) << "gone with its subtree";
  Sprite(7);  // made where the removed ones were freed: it takes nothing of theirs
  EXPECT_EQ(Drawn(), (Ids{2, 5, 3, 7}));

  // Only object 3 is kept. Objects 2 (with sprites 2 and 5) and 7 go with the old scene.
  pd::KeepAcrossScenes(c);
  LoadScene("Empty");
  EXPECT_EQ(Drawn(), (Ids{3})) << "a scene swap keeps only the survivor";
  Sprite(8);
  EXPECT_EQ(Drawn(), (Ids{8, 3})) << "the active scene draws before the survivors";
}

TEST_F(KeptListsTest, AFrameWithoutChangesGathersNothingAndReadsTheComponentsAnew) {
  SceneObject& a = Sprite(1);
  Sprite(2, &a);
  // This first read builds the list, so that the count taken next leaves out the initial
  // gathering.
  Drawn();
  const std::uint64_t before = Refreshes();
  a.GetComponent<pd::SpriteRenderer>()->size.x = 9;  // a field, not the tree
  a.GetTransform().SetLocalPosition({3, 0, 0});
  EXPECT_EQ(Drawn(), (Ids{9, 2}));
  // Entry 1 is the child, which was not touched itself: its x of 3 comes from the parent's move.
  EXPECT_EQ(render.List().sprites[1].position.x, 3.0f) << "positions are read each frame";
  Frames(3);
  EXPECT_EQ(Refreshes(), before) << "no list looked at the tree again";
  a.SetActive(false);
  EXPECT_EQ(Drawn(), Ids{});
  EXPECT_GT(Refreshes(), before);
}

TEST_F(KeptListsTest, AnimatorsRunWhileLiveAndStopWhenSwitchedOffOrRemoved) {
  const auto spinner = [](const std::string& name) -> SceneObject& {
    SceneObject& o = pd::CreateObject(name);
    // The object stays inactive while the animator gets its document, so the animator first goes
    // live with its controller complete. The curve climbs steadily from 0 to 6000, so a running
    // animator shows a different angle in each frame.
    o.SetActive(false);
    o.AddComponent<pd::Animator>().controller.document = pd::JsonText(
        R"({"states": [{"name": "Spin", "clip": {"curves": [{"property": "localRotation", "keys": [[0, 0], [100, 6000]]}]}}]})");
    o.SetActive(true);
    return o;
  };
  // Whether the object turns over the next two frames.
  const auto turns = [this](SceneObject& o) {
    // The angles are compared exactly, so the smallest turn counts. The call runs two frames,
    // which also moves all other objects on.
    const float before = o.GetTransform().LocalRotation();
    Frames(2);
    return o.GetTransform().LocalRotation() != before;
  };
  // One frame runs without an animator, so that the first one really joins a system already at
  // work.
  Frames(1);
  SceneObject& first = spinner("First");
  EXPECT_TRUE(turns(first)) << "added at run time";

  first.GetComponent<pd::Animator>()->SetEnabled(false);
  EXPECT_FALSE(turns(first)) << "a disabled animator";

  first.GetComponent<pd::Animator>()->SetEnabled(true);
  SceneObject& holder = pd::CreateObject("Holder");
  first.SetParent(&holder);
  holder.SetActive(false);
  EXPECT_FALSE(turns(first)) << "under a deactivated parent";
  holder.SetActive(true);
  Frames(1);
  EXPECT_TRUE(turns(first)) << "reactivated, in its new place";

  SceneObject& second = spinner("Second");
  // Destroying the holder takes "First", its child, with it. After the next frame neither
  // reference may be used.
  pd::Destroy(holder);
  Frames(1);
  EXPECT_TRUE(turns(second)) << "the other animator runs on after the removal";
}

// ---- patching from the tree-change log ------------------------------------------------------

// A kept list of every object's number (its name) in tree order, checked against the same list
// gathered whole by a list that has never seen the tree.
class PatchedListTest : public KeptListsTest {
 protected:
  // The walk takes a parent before its children, which defines the tree order tested below. It
  // does not look at the active state, so switched-off objects stay listed. Names must be numbers,
  // because stoi throws on others.
  static void GatherNumbers(SceneObject& object, std::vector<int>& out) {
    out.push_back(std::stoi(object.Name()));
    for (SceneObject* child : object.Children()) GatherNumbers(*child, out);
  }
  // The result is copied out, so a later Refresh cannot change a list that a test still holds.
  static std::vector<int> Gathered(pd::engine::TreeList<int>& list) { return list.Refresh(GatherNumbers); }
  /// The kept list matches a whole gathering; returns it.
  std::vector<int> Checked() {
    // A new list has no earlier state to patch and must gather the whole tree, which makes it the
    // yardstick for the kept one. Calling Checked also brings the kept list up to date, so the
    // changes made between two calls are what gets patched.
    pd::engine::TreeList<int> fresh;
    const std::vector<int> whole = Gathered(fresh);
    EXPECT_EQ(Gathered(kept), whole);
    return whole;
  }
  // The names count up from 1 in order of creation and do not repeat within a test. A child is
  // first made as a root and then moved, so it brings two changes to the tree.
  SceneObject& Make(SceneObject* parent = nullptr) {
    SceneObject& o = pd::CreateObject(std::to_string(++made));
    if (parent) o.SetParent(parent);
    return o;
  }

  pd::engine::TreeList<int> kept;
  int made = 0;
};

TEST_F(PatchedListTest, ManyChangesBetweenTwoReadsArePatchedInTreeOrder) {
  SceneObject& a = Make();
  SceneObject& b = Make();
  SceneObject& c = Make(&b);
  EXPECT_EQ(Checked(), (Ids{1, 2, 3}));

  SceneObject& d = Make();  // a root added while another root's subtree changes
  Make(&a);
  c.SetParent(nullptr);  // a child made a root: after d
  b.SetParent(&d);       // a root made a child
  // The new root is 4 and the new child of object 1 is 5. Object 3 becomes a root behind 4, and 2
  // goes under 4. Switching object 1 off removes nothing, so the list reads 1, 5, 4, 2, 3.
  a.SetActive(false);
  SceneObject& template_ = world.NewObject("99", pd::engine::World::kTemplateScene);  // never listed
  EXPECT_EQ(Checked(), (Ids{1, 5, 4, 2, 3}));

  pd::Destroy(a);
  Frames(1);
  // Object 1 is gone with its child 5. This makes root 6, and the next line makes 7 under object
  // 3, so 7 comes before 6 in the list.
  Make();  // freed memory is reused at once: a new root may take a's address
  Make(&c);
  EXPECT_EQ(Checked(), (Ids{4, 2, 3, 7, 6}));
  pd::Destroy(template_);
  Frames(1);
  EXPECT_EQ(Checked(), (Ids{4, 2, 3, 7, 6}));
}

TEST_F(PatchedListTest, AScenesRootsStayBeforeTheSurvivorsAcrossSwaps) {
  SceneObject& survivor = Make();
  Make();
  // The kept list has to see the tree before the swap, or there would be nothing old to patch.
  Checked();
  pd::KeepAcrossScenes(survivor);
  LoadScene("Empty");
  EXPECT_EQ(Checked(), (Ids{1}));
  Make();
  Make(&survivor);
  Make();
  EXPECT_EQ(Checked(), (Ids{3, 5, 1, 4})) << "new roots of the scene go before the survivors";
  // The second swap removes 3 and 5. Object 1 and its child 4 stay without being marked again.
  LoadScene("Empty");
  Make();
  EXPECT_EQ(Checked(), (Ids{6, 1, 4}));
}

TEST_F(PatchedListTest, ARandomRunOfChangesKeepsMatchingAWholeGathering) {
  // The seed is fixed, so a failing round fails again in the same way.
  unsigned seed = 12345;
  const auto next = [&seed](std::size_t n) {
    // The sum wraps around, which is well defined for unsigned numbers. The lowest 8 bits are
    // dropped because they repeat after few steps in such a generator. n must not be 0; the picker
    // below calls this only when there are objects.
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::size_t>((seed >> 8) % n);
  };
  std::vector<pd::Ref<SceneObject>> objects;
  const auto any = [&]() -> SceneObject* {
    // Destroying an object also takes its children, whose entries were never removed one by one.
    // The entries are Refs, so those whose object is gone or on its way out can be found and
    // dropped before each pick.
    std::erase_if(objects, [](const pd::Ref<SceneObject>& r) { return !r || r->IsDestroyPending(); });
    return objects.empty() ? nullptr : objects[next(objects.size())].Get();
  };
  for (int round = 0; round < 300; ++round) {
    const int changes = 1 + static_cast<int>(next(6));  // several changes between two reads
    for (int i = 0; i < changes; ++i) {
      SceneObject* o = any();
      switch (next(6)) {
        case 0:
          objects.emplace_back(&Make());
          break;
        case 1:
          // With no object left to pick, o is null and this makes a root.
          objects.emplace_back(&Make(o));
          break;
        case 2:
          // The second pick cannot be null, since o itself is still in the list. It may be o, or
          // an object below it.
          if (o) o->SetParent(any());
          break;
        case 3:
          if (o) o->SetActive(!o->ActiveSelf());
          break;
        case 4:
          if (o) pd::Destroy(*o);
          break;
        default:
          // Frames fall at random points between changes, so removals are completed sometimes
          // before a read and sometimes after it.
          Frames(1);
          break;
      }
    }
    ASSERT_NO_FATAL_FAILURE(Checked()) << "round " << round;
    // Checked reports a mismatch without stopping the test, which the line above does not catch.
    // This ends the run at the first bad round.
    if (HasFailure()) FAIL() << "round " << round;
  }
}

// ---- the UI --------------------------------------------------------------------------------

class KeptUiTest : public KeptListsTest {
 protected:
  static SceneObject& Canvas(const std::string& name, int sortingOrder) {
    SceneObject& o = pd::CreateObject(name);
    o.AddComponent<pd::Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  static SceneObject& Element(const std::string& name, SceneObject& parent) {
    SceneObject& o = pd::CreateObject(name);
    o.SetParent(&parent);
    o.AddComponent<pd::Image>();
    return o;
  }
  /// The objects of the UI in draw order, by name.
  static std::vector<std::string> Nodes() {
    std::vector<std::string> names;
    // The nodes are collected directly, without running a frame, so a change has to show at once
    // and not only after the next frame.
    for (const pd::engine::UiNode& node : pd::engine::CollectUiNodes()) names.push_back(node.object->Name());
    return names;
  }
  using Names = std::vector<std::string>;
};

TEST_F(KeptUiTest, EveryChangeOfTheTreeShowsInTheNextUiListInDrawOrder) {
  SceneObject& back = Canvas("Back", 0);
  SceneObject& panel = Element("Panel", back);
  SceneObject& label = Element("Label", panel);
  SceneObject& front = Canvas("Front", 5);
  SceneObject& tip = Element("Tip", front);
  EXPECT_EQ(Nodes(), (Names{"Back", "Panel", "Label", "Front", "Tip"}));

  front.GetComponent<pd::Canvas>()->sortingOrder = -1;
  EXPECT_EQ(Nodes(), (Names{"Front", "Tip", "Back", "Panel", "Label"})) << "canvas order is read each time";
  front.GetComponent<pd::Canvas>()->sortingOrder = 5;

  panel.SetActive(false);
  EXPECT_EQ(Nodes(), (Names{"Back", "Front", "Tip"})) << "a deactivated object and its child";
  panel.SetActive(true);
  label.SetParent(&front);
  EXPECT_EQ(Nodes(), (Names{"Back", "Panel", "Front", "Tip", "Label"})) << "moved to another canvas";

  front.GetComponent<pd::Canvas>()->SetEnabled(false);
  EXPECT_EQ(Nodes(), (Names{"Back", "Panel"})) << "a disabled canvas";
  front.GetComponent<pd::Canvas>()->SetEnabled(true);

  // Unlike the render list, which draws a destroyed object until the frame ends, the UI list drops
  // it at once. The check after the next frame shows that the actual removal changes nothing more.
  pd::Destroy(tip);
  EXPECT_EQ(Nodes(), (Names{"Back", "Panel", "Front", "Label"})) << "left out as soon as it is on its way out";
  Element("Badge", panel);
  EXPECT_EQ(Nodes(), (Names{"Back", "Panel", "Badge", "Front", "Label"})) << "added at run time";
  Frames(1);
  EXPECT_EQ(Nodes(), (Names{"Back", "Panel", "Badge", "Front", "Label"}));

  LoadScene("Empty");
  EXPECT_TRUE(Nodes().empty()) << "a scene swap";
}

TEST_F(KeptUiTest, NodesCarryTheirOwnPartsAndGroupsAddUp) {
  SceneObject& canvas = Canvas("Canvas", 0);
  SceneObject& panel = Element("Panel", canvas);
  auto& group = panel.AddComponent<pd::CanvasGroup>();
  group.alpha = 0.5f;
  SceneObject& button = Element("Button", panel);
  button.AddComponent<pd::Text>();
  button.AddComponent<pd::Button>();
  const auto nodes = pd::engine::CollectUiNodes();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_TRUE(nodes[0].parts.empty()) << "the canvas object has no image";
  ASSERT_EQ(nodes[2].parts.size(), 3u);
  EXPECT_EQ(nodes[2].parts[0].kind, pd::engine::UiPart::Kind::Image);
  EXPECT_EQ(nodes[2].parts[1].kind, pd::engine::UiPart::Kind::Text);
  EXPECT_EQ(nodes[2].parts[2].kind, pd::engine::UiPart::Kind::Button);
  // The button has no group of its own: the 0.5 comes from its parent's. With that group disabled
  // the value goes back to 1.
  EXPECT_FLOAT_EQ(nodes[2].alpha, 0.5f);

  group.alpha = 0.25f;  // a field: read anew
  EXPECT_FLOAT_EQ(pd::engine::CollectUiNodes()[2].alpha, 0.25f);
  group.SetEnabled(false);
  EXPECT_FLOAT_EQ(pd::engine::CollectUiNodes()[2].alpha, 1.0f);
  auto& rect = button.AddComponent<pd::UiRect>();
  rect.size = {300, 80};
  EXPECT_EQ(pd::engine::CollectUiNodes()[2].rect.size, (pd::Vec2{300, 80}));
  rect.size = {320, 90};  // a field too: the kept list is made again
  EXPECT_EQ(pd::engine::CollectUiNodes()[2].rect.size, (pd::Vec2{320, 90}));
}

TEST_F(KeptUiTest, PosesFollowEveryMoveBetweenTwoReadsOfTheSameTree) {
  SceneObject& canvas = Canvas("Canvas", 0);
  SceneObject& panel = Element("Panel", canvas);
  SceneObject& label = Element("Label", panel);
  label.GetTransform().SetLocalPosition({1, 0, 0});
  const auto labelPose = [] { return pd::engine::CollectUiNodes()[2].rect.pose; };
  EXPECT_FLOAT_EQ(labelPose().position.x, 1.0f);

  panel.GetTransform().SetLocalPosition({10, 0, 0});  // as a behaviour would, between input and drawing
  EXPECT_FLOAT_EQ(labelPose().position.x, 11.0f) << "a parent moved carries its child";
  // The label's own offset of 1 is stretched by the parent's scale of 2, so x is 10 + 2 * 1 = 12.
  panel.GetTransform().SetLocalScale({2, 3, 1});
  EXPECT_FLOAT_EQ(labelPose().position.x, 12.0f);
  EXPECT_FLOAT_EQ(labelPose().scale.y, 3.0f) << "read again with nothing moved";
  label.GetTransform().SetLocalRotation(30);
  EXPECT_FLOAT_EQ(labelPose().rotation, 30.0f) << "the object itself turned";
  // The stretched offset (2, 0) turned by 90 degrees is (0, 2), which puts the label at (10, 2),
  // and the angles add up to 90 + 30 = 120. The positions get a tolerance because the cosine of 90
  // degrees is not exactly 0 in floats.
  panel.GetTransform().SetLocalRotation(90);
  const pd::engine::CanvasPose turned = labelPose();
  EXPECT_FLOAT_EQ(turned.rotation, 120.0f);
  EXPECT_NEAR(turned.position.x, 10.0f, 1e-4f);
  EXPECT_NEAR(turned.position.y, 2.0f, 1e-4f);
}

TEST_F(KeptUiTest, AGridPlacesTheChildrenItHasNow) {
  SceneObject& canvas = Canvas("Canvas", 0);
  SceneObject& grid = Element("Grid", canvas);
  auto& layout = grid.AddComponent<pd::GridLayout>();
  layout.cellSize = {10, 10};
  layout.spacing = {0, 0};
  // Ten cells are more than the test ever fills, so the children stand in one row and child number
  // k, counted from 0, sits at x = 10 * k.
  layout.constraintCount = 10;
  SceneObject& first = Element("First", grid);
  SceneObject& second = Element("Second", grid);
  const auto x = [](const SceneObject& o) { return o.GetTransform().LocalPosition().x; };
  pd::engine::ApplyGridLayouts();
  EXPECT_EQ(x(second), 10.0f);

  first.SetActive(false);
  pd::engine::ApplyGridLayouts();
  EXPECT_EQ(x(second), 0.0f) << "a deactivated child leaves its cell";
  first.SetActive(true);
  SceneObject& third = Element("Third", grid);
  pd::engine::ApplyGridLayouts();
  EXPECT_EQ(x(third), 20.0f) << "a child added at run time";
  third.SetParent(&canvas);
  // Its x is set to 0 by hand; a grid that still counted it as a child would put it back at 20.
  third.GetTransform().SetLocalPosition({0, 0, 0});
  second.SetParent(&grid);  // no change: already its child
  pd::engine::ApplyGridLayouts();
  EXPECT_EQ(x(third), 0.0f) << "moved away: no longer placed";
  layout.SetEnabled(false);
  // 99 is no cell's place, so a grid still at work would be seen to move it.
  second.GetTransform().SetLocalPosition({99, 0, 0});
  pd::engine::ApplyGridLayouts();
  EXPECT_EQ(x(second), 99.0f) << "a disabled grid places nothing";
}

}  // namespace
