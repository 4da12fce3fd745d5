// The object-path grammar on one small tree: repeated names, literal brackets, and every
// object's own path leading back to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectPaths.h"
#include "engine/core/World.h"
#include "platform/SceneObject.h"

namespace {

class ObjectPathsTest : public ::testing::Test {
 protected:
  // Objects go into the survivor scene, so no scene has to be loaded. Repeated names are allowed,
  // and the order of the calls decides which index each one gets.
  pd::SceneObject& Make(std::string name, pd::SceneObject* parent = nullptr) {
    return world.NewObject(std::move(name), pd::engine::World::kSurvivorScene, parent);
  }
  pd::engine::World world;
};

// An index counts only as digits in brackets at the very end with a name before them. Otherwise
// the whole text is the name and the index is 0, which is why "[3]" stays a name while "A[3]" is
// split.
TEST(ObjectPathStep, ReadsAnIndexOnlyWhenItIsWellFormed) {
  const struct {
    const char* part;
    const char* name;
    int index;
  } cases[] = {
      {"Slot", "Slot", 0},     {"Slot[2]", "Slot", 2},    {"Slot[12]", "Slot", 12},
      {"Slot[]", "Slot[]", 0}, {"Slot[x]", "Slot[x]", 0}, {"[3]", "[3]", 0},
      {"A[3]", "A", 3},        {"Slot[2", "Slot[2", 0},   {"Slot[2]x", "Slot[2]x", 0},
  };
  for (const auto& c : cases) {
    const pd::engine::PathStep step = pd::engine::ParsePathStep(c.part);
    EXPECT_EQ(step.name, c.name) << c.part;
    EXPECT_EQ(step.index, c.index) << c.part;
  }
}

TEST_F(ObjectPathsTest, FindsByNameIndexAndLiteralBracketsAndEveryPathLeadsBack) {
  pd::SceneObject& panel = Make("Panel");
  pd::SceneObject& other = Make("Panel");
  pd::SceneObject& slot0 = Make("Slot", &panel);
  pd::SceneObject& slot1 = Make("Slot", &panel);
  // The name itself ends in what reads as an index. There are only two plain slots, so
  // "Panel/Slot[7]" has to fall back to the literal name, whereas "Panel/Slot[2]" matches neither
  // way and gives null.
  pd::SceneObject& literal = Make("Slot[7]", &panel);
  pd::SceneObject& text = Make("Text", &slot1);
  const std::vector<pd::SceneObject*> roots = world.LiveRoots();

  const struct {
    const char* path;
    pd::SceneObject* expected;
  } cases[] = {
      {"Panel", &panel},         {"Panel[1]", &other},          {"Panel[2]", nullptr},       {"Panel/Slot", &slot0},
      {"Panel/Slot[1]", &slot1}, {"Panel/Slot[1]/Text", &text}, {"Panel/Slot[7]", &literal}, {"Panel/Slot[2]", nullptr},
      {"Panel/", &panel},        {"Panel/Slot[1]/", &slot1},    {"Nothing/Slot", nullptr},   {"Panel//Slot", nullptr},
  };
  // A trailing slash still gives the object before it, but an empty part in the middle finds
  // nothing.
  for (const auto& c : cases) EXPECT_EQ(pd::engine::FindByPath(roots, c.path), c.expected) << c.path;

  EXPECT_EQ(panel.FindChild(""), &panel);
  EXPECT_EQ(panel.FindChild("Slot[1]/Text"), &text);
  for (pd::SceneObject* o : {&panel, &other, &slot0, &slot1, &literal, &text})
    EXPECT_EQ(pd::engine::FindByPath(roots, pd::engine::PathOf(*o)), o) << pd::engine::PathOf(*o);
  // The index is written only where siblings share a name, and then for the first one too:
  // Panel[0], but plain Text.
  EXPECT_EQ(pd::engine::PathOf(text), "Panel[0]/Slot[1]/Text");
}

TEST(ObjectPathSplit, KeepsEveryPartBetweenSlashes) {
  using Parts = std::vector<std::string_view>;
  EXPECT_EQ(pd::engine::SplitPath("A"), (Parts{"A"}));
  EXPECT_EQ(pd::engine::SplitPath("A/B[1]/C"), (Parts{"A", "B[1]", "C"}));
  // Empty parts are kept, so a doubled slash and a trailing one stay visible to whoever walks the
  // parts.
  EXPECT_EQ(pd::engine::SplitPath("A//B/"), (Parts{"A", "", "B", ""}));
}

}  // namespace
