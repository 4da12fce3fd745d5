// Damaged and out-of-range content: each fault is an error naming the file, the JSON place,
// the value and what is allowed, and the loader never runs off the stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/physics_components/PhysicsSystem.h"
#include "engine/render/components/RenderTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/JsonNesting.h"
#include "platform/FieldCodecs.h"
#include "platform/Physics2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using pd::engine::ContentError;

// A content folder of its own per test: build.json lists the scene "Bad" (written per case).
class ContentChecksTest : public test_support::TestWorld {
 protected:
  // The folder name carries the process id, so test processes running at once keep apart. Tests of
  // one process share the path, which is why it is emptied first. SetContentFolder comes before
  // BuildList::Load, because Load reads build.json from that folder.
  void InstallContent() override {
    folder_ = fs::temp_directory_path() / ("pindrelle-content-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "scenes");
    Write("build.json", R"({"scenes": ["Bad"]})");
    Write("scenes/Bad.json", R"({"objects": []})");
    // Both values are out of range, yet scenes that name neither material load with this file in
    // place, so only the cases using "Rubber" or "Ice" meet them.
    Write("materials.json", R"({"Rubber": {"bounciness": -5}, "Ice": {"friction": 1e39}})");
    pd::engine::SetContentFolder(folder_.string());
    pd::engine::InstallBuildList(pd::engine::BuildList::Load());
  }
  void RegisterTypes() override {
    pd::engine::RegisterPhysicsTypes();
    pd::engine::RegisterRenderTypes();
  }
  void TearDown() override {
    TestWorld::TearDown();
    fs::remove_all(folder_);
  }
  // The temporary stream closes at the end of the statement, so a load on the next line reads the
  // whole text. It replaces an existing file but creates no folders: the parent must exist.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(folder_ / relative) << text; }

  // Loads scenes/Bad.json with one object of these components; the error it gives.
  ContentError LoadFailure(const std::string& sceneText) {
    Write("scenes/Bad.json", sceneText);
    try {
      LoadScene("Bad");
    } catch (const ContentError& e) {
      return e;
    }
    // ADD_FAILURE records the failure and goes on, whereas FAIL cannot be used in a function that
    // returns a value. The text is cut because the deeply nested scene is about 2.9 million
    // characters long.
    ADD_FAILURE() << "loaded: " << sceneText.substr(0, 200);
    return ContentError("", "", "");
  }
  // objectKeys is pasted as raw text before "components", so it must end with a comma. An empty
  // component with the key "rotation" gives {"name": "Thing", "rotation": 1e39, "components": []}.
  // The one object is at index 0, hence the expected places under /objects/0.
  static std::string WithComponent(const std::string& component, const std::string& objectKeys = "") {
    return R"({"objects": [{"name": "Thing", )" + objectKeys + R"("components": [)" + component + "]}]}";
  }

  fs::path folder_;
};

// Objects and arrays count as levels, plain values do not. In {"a": [[1]]} the inner array is
// level 3, which a limit of 3 allows; in the second text the array at /a/1/0 is level 4, so its
// place comes back. A slash inside a key is written ~1, the JSON Pointer escape.
TEST(JsonNestingTest, FindsThePlaceThatPassesTheLimitWithoutRecursion) {
  EXPECT_FALSE(pd::engine::PlaceDeeperThan(nlohmann::json::parse(R"({"a": [[1]]})"), 3));
  EXPECT_EQ(pd::engine::PlaceDeeperThan(nlohmann::json::parse(R"({"a": [0, [[1]]], "b/c": 2})"), 3), "/a/1/0");
  EXPECT_EQ(pd::engine::PlaceDeeperThan(nlohmann::json::parse(R"({"b/c": [{"x": [1]}]})"), 3), "/b~1c/0/x");
  // A million levels: walked on the heap; the place keeps its two ends.
  const nlohmann::json deep = nlohmann::json::parse(std::string(1'000'000, '[') + std::string(1'000'000, ']'));
  // The first array past the limit is level 257, which lies 256 steps below the root. The text
  // leaves out 244 of them, so 12 stay visible.
  const auto place = pd::engine::PlaceDeeperThan(deep, 256);
  ASSERT_TRUE(place);
  EXPECT_NE(place->find("(244 more levels)"), std::string::npos) << *place;
}

TEST_F(ContentChecksTest, AHundredThousandNestedChildrenAreAnErrorNamingTheDepthAndPlace) {
  std::string scene = R"({"objects": [)";
  // Each turn opens an object and its children array, so one child costs two levels. With the root
  // object and the objects array on top, the limit of 256 is passed near the 128th object.
  for (int i = 0; i < 100'000; ++i) scene += R"({"name": "n", "children": [)";
  for (int i = 0; i < 100'000; ++i) scene += "]}";
  scene += "]}";
  const ContentError e = LoadFailure(scene);
  EXPECT_EQ(e.File(), "scenes/Bad.json");
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(e.Place().rfind("/objects/0/children/0/children", 0), 0u) << e.Place();
  EXPECT_NE(std::string(e.what()).find("nested more than 256"), std::string::npos) << e.what();
  // In full, the place would take about 1,400 characters: "/objects/0" and then "/children/0" 127
  // times. Staying under 400 shows that it was shortened.
  EXPECT_LT(std::string(e.what()).size(), 400u);
  // Under the limit the same shape loads.
  scene = R"({"objects": [)";
  // 100 children make 2 + 2 * 100 = 202 levels, within the limit of 256.
  for (int i = 0; i < 100; ++i) scene += R"({"name": "n", "children": [)";
  for (int i = 0; i < 100; ++i) scene += "]}";
  Write("scenes/Bad.json", scene + "]}");
  EXPECT_NO_THROW(LoadScene("Bad"));
}

TEST_F(ContentChecksTest, ValuesOutsideTheirRangeOrTypeNameFilePlaceValueAndRange) {
  struct Case {
    std::string scene;
    std::string place;
    std::string says;
  };
  const std::string circle = R"({"type": "CircleCollider2D", "radius": )";
  // 1e39 fits a double but not a float, and the message still quotes it, so the check must see the
  // value before it is narrowed. 4294967296 is 2 to the 32nd, which cut to 32 bits would be 0 and
  // look valid. The points (0,0), (1,1), (2,2) are enough in number but lie on one line. A bad
  // material is reported at the collider's material key, with its place in materials.json inside
  // the message.
  const Case cases[] = {
      {WithComponent(circle + "0}"), "/objects/0/components/0/radius", "0 is out of range: expected more than 0"},
      {WithComponent(circle + "-1}"), "/objects/0/components/0/radius", "-1 is out of range"},
      {WithComponent(circle + "1e39}"), "/objects/0/components/0/radius",
       "1e+39 is out of range: expected more than 0 and at most 10000"},
      {WithComponent(circle + R"(1, "material": "Rubber"})"), "/objects/0/components/0/material",
       "materials.json: /Rubber/bounciness: -5 is out of range: expected a number from 0 to 4"},
      {WithComponent(circle + R"(1, "material": "Ice"})"), "/objects/0/components/0/material",
       "materials.json: /Ice/friction: 1e+39 is out of range: expected a number from 0 to 10"},
      {WithComponent(R"({"type": "Rigidbody2D", "mass": 0})"), "/objects/0/components/0/mass",
       "0 is out of range: expected more than 0 and at most 1e+06"},
      {WithComponent(R"({"type": "Rigidbody2D", "mass": -10})"), "/objects/0/components/0/mass", "-10 is out of range"},
      {WithComponent(R"({"type": "BoxCollider2D", "size": [0, 1]})"), "/objects/0/components/0/size",
       "expected both sides more than 0"},
      {WithComponent(R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 1]]})"),
       "/objects/0/components/0/points", "expected 3 to 1000 points enclosing an area"},
      {WithComponent(R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 1], [2, 2]]})"),
       "/objects/0/components/0/points", "enclosing an area"},
      {WithComponent(R"({"type": "ParticleEffect", "burstCount": 10000000})"), "/objects/0/components/0/burstCount",
       "10000000 is out of range: expected 0 to 10000"},
      {WithComponent(R"({"type": "ParticleEffect", "burstCount": -5})"), "/objects/0/components/0/burstCount",
       "-5 is out of range"},
      {WithComponent(R"({"type": "ParticleEffect", "maxParticles": 4294967296})"),
       "/objects/0/components/0/maxParticles", "4294967296 is out of range: expected 0 to 10000"},
      {WithComponent(R"({"type": "TrailRenderer", "minVertexDistance": 0})"),
       "/objects/0/components/0/minVertexDistance", "0 is out of range: expected more than 0"},
      {WithComponent(R"({"type": "SpriteRenderer", "color": "#zzzzzz"})"), "/objects/0/components/0/color",
       "expected a colour #rrggbb or #rrggbbaa in hexadecimal digits, got \"#zzzzzz\""},
      {WithComponent(circle + "1}", R"("scale": [0, 0, 1], )"), "/objects/0/scale",
       "expected x and y of at least 0.0001 either way on an object with a collider"},
      {R"({"objects": [{"name": "Wall", "components": [{"type": "CircleCollider2D"}]}],
           "overrides": [{"path": "Wall", "scale": [0, 1]}]})",
       "/overrides/0/scale", "on an object with a collider"},
      {WithComponent("", R"("position": [1e39, 0, 0], )"), "/objects/0/position", "1e+39 in [x, y, z] is out of range"},
      {WithComponent("", R"("position": [1e7, 0, 0], )"), "/objects/0/position", "expected coordinates from"},
      {WithComponent("", R"("rotation": 1e39, )"), "/objects/0/rotation", "1e+39 is out of range"},
      {R"({"settings": {"gravity": [0, 1e39]}})", "/settings/gravity", "1e+39 is out of range: expected [x, y]"},
      {R"({"settings": {"gravity": "down"}})", "/settings/gravity", "expected [x, y] in m/s², each from -1000"},
      {R"({"settings": {"velocityIterations": 2000000000}})", "/settings/velocityIterations",
       "2000000000 is out of range: expected a whole number from 1 to 100"},
      {R"({"settings": {"positionIterations": -1}})", "/settings/positionIterations", "expected a whole number from 0"},
      {R"({"settings": {"velocityIterations": 2.5}})", "/settings/velocityIterations", "2.5 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const ContentError e = LoadFailure(c.scene);
    // This holds for the two material cases too: the error belongs to the scene that names the
    // material, not to materials.json.
    EXPECT_EQ(e.File(), "scenes/Bad.json");
    EXPECT_EQ(e.Place(), c.place);
    EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
  }
}

// A scale of -1 passes because the smallest allowed size counts in either direction, and 0 and
// 10000 are the two ends of the particle range. "GrowsIn" has no collider, so its zero scale is
// allowed.
TEST_F(ContentChecksTest, ValuesInsideTheRangesLoadAndASpriteMayStartAtScaleZero) {
  Write("scenes/Bad.json", R"({"objects": [
      {"name": "Ball", "scale": [-1, 1, 1], "components": [{"type": "CircleCollider2D", "radius": 0.035},
        {"type": "Rigidbody2D", "mass": 2.2}, {"type": "ParticleEffect", "burstCount": 0, "maxParticles": 10000}]},
      {"name": "GrowsIn", "scale": [0, 0, 1], "components": [{"type": "SpriteRenderer", "color": "#4aa8ffCC"}]}]})");
  EXPECT_NO_THROW(LoadScene("Bad"));
}

TEST_F(ContentChecksTest, ARefusedFieldKeepsItsValue) {
  LoadScene("Bad");
  pd::SceneObject& thing = pd::CreateObject("Thing");
  auto& circle = thing.AddComponent<pd::CircleCollider2D>();
  circle.radius = 0.25f;
  const pd::FieldInfo* radius = circle.Type().FindField("radius");
  ASSERT_NE(radius, nullptr);
  struct None final : pd::FieldContext {
    pd::SceneObject* ResolveObject(const pd::Json&) const override { return nullptr; }
    pd::Json DescribeObject(const pd::SceneObject*) const override { return nullptr; }
  } none;
  // No file is involved in this call, so the refusal is a FieldError and not a ContentError. The
  // value has to be checked before it is stored, or the radius would be -1 afterwards.
  EXPECT_THROW(radius->set(circle, -1, none), pd::FieldError);
  EXPECT_FLOAT_EQ(circle.radius, 0.25f);
  radius->set(circle, 2, none);
  EXPECT_FLOAT_EQ(circle.radius, 2.0f);
}

TEST_F(ContentChecksTest, TheBuildListTakesPlainSceneNamesOnceEach) {
  struct Case {
    std::string build;
    std::string place;
    std::string says;
  };
  // A scene name becomes part of a file path, so one with ".." could lead out of the scenes
  // folder. A repeated name is reported at its second position.
  const Case cases[] = {
      {R"({"scenes": ["Bad", "../../../../etc/passwd"]})", "/scenes/1", "is not a plain scene name"},
      {R"({"scenes": ["Bad", "Bad"]})", "/scenes/1", "scene 'Bad' is listed twice (first at /scenes/0)"},
      {R"({"scenes": [""]})", "/scenes/0", "is not a plain scene name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build);
    Write("build.json", c.build);
    try {
      pd::engine::BuildList::Load();
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "build.json");
      EXPECT_EQ(e.Place(), c.place);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // Spaces, digits, underscores and hyphens are allowed. Neither scene has a file in the folder,
  // so Load judges the names alone.
  Write("build.json", R"({"scenes": ["Level 1", "Final_Scene-2"]})");
  EXPECT_EQ(pd::engine::BuildList::Load().scenes.size(), 2u);
}

TEST_F(ContentChecksTest, ASceneFileThatIsAFolderIsReportedAsOne) {
  // On Linux a folder can be opened like a file and fails only when it is read, so it takes a
  // check of its own to say what is wrong.
  fs::remove(folder_ / "scenes/Bad.json");
  fs::create_directory(folder_ / "scenes/Bad.json");
  try {
    LoadScene("Bad");
    ADD_FAILURE() << "loaded a folder";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), "scenes/Bad.json");
    EXPECT_NE(std::string(e.what()).find("is a folder, not a file"), std::string::npos) << e.what();
  }
}

}  // namespace

// A template may build on another: its root starts from a copy of the base, its component
// entries fill the copy's components, a child entry with "path" changes a child in place, and
// the base itself stays as it was.
TEST_F(ContentChecksTest, ATemplateBuildsOnAnotherChangingChildrenByPath) {
  fs::create_directories(folder_ / "templates");
  // The sorting orders 3, 2 and 1 differ by depth, so a wrong number in a check tells which object
  // it came from.
  Write("templates/Base.json", R"({"name": "Base", "components": [{"type": "SpriteRenderer", "sortingOrder": 3}],
      "children": [{"name": "Shadow", "components": [{"type": "SpriteRenderer", "sortingOrder": 2}],
                    "children": [{"name": "Halo", "active": false, "components": [{"type": "SpriteRenderer", "sortingOrder": 1}]}]}]})");
  // The sprite entry sets no sortingOrder and the Halo entry no "active", so the checks can see
  // whether keys left out survive. The path starts below the template's root.
  Write("templates/Kind.json", R"({"template": "Base", "name": "Kind",
      "components": [{"type": "SpriteRenderer", "color": "#ff0000"}],
      "children": [{"path": "Shadow/Halo", "components": [{"type": "SpriteRenderer", "sortingOrder": 7}]},
                   {"name": "Extra"}]})");
  // "Placed" goes through Kind and then Base. "Plain" comes second and straight from Base, so a
  // change that leaked from Kind into Base would show as 7 on its Halo instead of 1.
  Write("scenes/Bad.json",
        R"({"objects": [{"template": "Kind", "name": "Placed"}, {"template": "Base", "name": "Plain"}]})");
  LoadScene("Bad");

  pd::SceneObject* placed = pd::FindByName("Placed");
  ASSERT_NE(placed, nullptr);
  const auto* sprite = placed->GetComponent<pd::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(placed->Components().size(), 1u) << "the entry filled the base's sprite, it added none";
  EXPECT_EQ(sprite->color, (pd::Color{1, 0, 0, 1}));
  EXPECT_EQ(sprite->sortingOrder, 3) << "what the kind does not set stays the base's";
  pd::SceneObject* halo = placed->FindChild("Shadow/Halo");
  ASSERT_NE(halo, nullptr);
  EXPECT_EQ(halo->GetComponent<pd::SpriteRenderer>()->sortingOrder, 7);
  EXPECT_FALSE(halo->ActiveSelf()) << "the changed child keeps the rest of its keys";
  EXPECT_EQ(placed->FindChild("Shadow")->Children().size(), 1u) << "a path changes, it does not add";
  EXPECT_NE(placed->FindChild("Extra"), nullptr);

  pd::SceneObject* plain = pd::FindByName("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->FindChild("Shadow/Halo")->GetComponent<pd::SpriteRenderer>()->sortingOrder, 1);
  EXPECT_EQ(plain->FindChild("Extra"), nullptr);
}

TEST_F(ContentChecksTest, AChildPathTheTemplateLacksIsAnErrorNamingThePlace) {
  fs::create_directories(folder_ / "templates");
  Write("templates/Base.json", R"({"name": "Base", "children": [{"name": "Shadow"}]})");
  // Base has a "Shadow" but no "Shade", so the entry has nothing to change. It must fail rather
  // than add a child, and the place is that of the entry in the scene, not in the template.
  const ContentError e = LoadFailure(R"({"objects": [{"template": "Base", "children": [{"path": "Shade"}]}]})");
  EXPECT_NE(std::string(e.what()).find("/objects/0/children/0/path"), std::string::npos) << e.what();
  EXPECT_NE(std::string(e.what()).find("no child at path 'Shade'"), std::string::npos) << e.what();
}
