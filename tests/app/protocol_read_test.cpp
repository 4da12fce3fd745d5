// The protocol's reading commands: get, find, tree, and the paths and errors they share.
#include "ProtocolFixture.h"
#include "platform/World.h"

namespace protocol_test {
namespace {

using nlohmann::json;

TEST_F(ProtocolTest, GetObjectDescribesTheObjectInWorldAndLocalTerms) {
  // Panel has three children named Slot; the index counts from 0 among those of the same name, so
  // this is the second one, the active one at [1, 0].
  const json slot = Value("get object Panel/Slot[1]");
  EXPECT_EQ(slot["name"], "Slot");
  // The scene content gives this object no tag, so the default name is reported.
  EXPECT_EQ(slot["tag"], "Untagged");
  EXPECT_EQ(slot["activeSelf"], true);
  // The content gives only x and y; z is filled in as 0.
  EXPECT_EQ(slot["localPosition"], json::parse("[1.0, 0.0, 0.0]"));
  // The parent sits at (1, 2, 3) turned by 90 degrees: local x becomes world y.
  EXPECT_NEAR(slot["position"][0].get<double>(), 1.0, 1e-5);
  // The turn takes local (1, 0) to (0, 1), and adding the parent's (1, 2) gives (1, 3). The
  // comparison allows a tolerance because the rotation is computed in floating point.
  EXPECT_NEAR(slot["position"][1].get<double>(), 3.0, 1e-5);
  EXPECT_NEAR(slot["rotation"].get<double>(), 90.0, 1e-4);
  const json panel = Value("get object Panel");
  EXPECT_EQ(panel["layer"], "UI");
  EXPECT_EQ(panel["tag"], "Board");
  EXPECT_EQ(panel["localScale"], json::parse("[1.0, 1.0, 1.0]"));
  EXPECT_EQ(Value(R"(get object "Gauge Holder")")["components"], json::parse(R"(["Gauge"])"));
  EXPECT_EQ(Value("get object Panel/Slot[0]")["activeInHierarchy"], false);
}

TEST_F(ProtocolTest, DescribersAddTheirKeysToGetObject) {
  // The session was built with these hooks before this describer was added, so it has to consult
  // the fixture's own object at the time of the command, not a copy taken earlier.
  hooks.describers.push_back([](const pd::SceneObject& o, json& out) { out["text"] = o.Name() + "!"; });
  EXPECT_EQ(Value("get object Panel")["text"], "Panel!");
}

TEST_F(ProtocolTest, AMissingObjectSaysWhereThePathStopsAndWhatIsThere) {
  const std::string root = Fail("get object Panle");
  EXPECT_TRUE(Has(root, "no root named 'Panle'")) << root;
  // The list includes the inactive root Asleep, so a caller can see objects that are switched off.
  EXPECT_TRUE(Has(root, "Main Camera, Panel, Gauge Holder, Fuel, Asleep")) << root;
  const std::string child = Fail("get object Panel/Slot[3]");
  EXPECT_TRUE(Has(child, "'Panel' has no child 'Slot[3]'")) << child;
  // Siblings of one name are folded into an index range, and 3 is one past its end.
  EXPECT_TRUE(Has(child, "Slot[0..2]")) << child;
  // Slot[1] exists but has no children, so the path fails at its third part.
  EXPECT_TRUE(Has(Fail("get object Panel/Slot[1]/Deeper"), "(children: none)"));
}

TEST_F(ProtocolTest, ObjectsThatSurviveSceneLoadsAreRootsToo) {
  // Keeper is created after Main has loaded; without KeepAcrossScenes it would go with that
  // scene's objects when Other replaces them.
  pd::KeepAcrossScenes(pd::CreateObject("Keeper"));
  Ok("load Other");
  EXPECT_EQ(Value("get object Keeper")["name"], "Keeper");
  const json roots = Value("tree");
  // Main's five roots are gone: only Other's single object and the kept one remain, with the
  // scene's own root first.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]["name"], "Elsewhere");
  EXPECT_EQ(roots[1]["name"], "Keeper");
}

TEST_F(ProtocolTest, GetFieldReadsFieldsPropertiesAndReferencesByTheirOwnNames) {
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.count)"), 3);
  // doubled is computed on reading, 3 * 2, and has no stored field behind it.
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.doubled)"), 6);
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.label)"), "start");
  // The reference is returned as the object's path, in the form that other commands accept.
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.target)"), "Panel/Slot[1]");
  // The scene content sets no speed, so this is the class's initial value; 1.5 is exact in binary,
  // which allows an exact comparison.
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.speed)"), 1.5);
  // A derived type answers to its base's name, and inherits the base's fields.
  EXPECT_EQ(Value("get field Fuel Meter.level"), 0.5);
  EXPECT_EQ(Value("get field Fuel FuelMeter.level"), 0.5);
}

TEST_F(ProtocolTest, NamesThatDoNotExistAreErrorsListingTheNamesThatDo) {
  const struct {
    const char* command;
    const char* lists;
  } cases[] = {
      {R"(get field "Gauge Holder" Gauge.cuont)", "(fields: count, speed, label, target, doubled)"},
      {R"(get field "Gauge Holder" Dial.count)", "has no component 'Dial' (components: Gauge)"},
      {R"(get field Panel Gauge.count)", "(components: none)"},
      {"get static Gauge.totl", "Gauge has no run-wide value 'totl' (values: total)"},
      {"get static Gage.total", "no class 'Gage' with run-wide values (classes: Gauge)"},
      {"find layer Floor", "(layers: Default, TransparentFX, Ignore Raycast, Water, UI)"},
      {"find component Dial", "no component type named 'Dial'"},
      {"get thing", "get takes one of scene, static, field, object, focus, not 'thing'"},
      {"get field Panel count", "expected COMPONENT.FIELD, got 'count'"},
  };
  for (const auto& c : cases) {
    const std::string error = Fail(c.command);
    EXPECT_TRUE(Has(error, c.lists)) << c.command << " -> " << error;
  }
}

TEST_F(ProtocolTest, GetStaticAndGetSceneReadRunWideState) {
  EXPECT_EQ(Value("get static Gauge.total"), 7);
  // Each step runs one frame of 1/60 s, so three steps put both clocks at 0.05 s; they agree
  // because the time scale is 1.
  Ok("step 3");
  const json scene = Value("get scene");
  EXPECT_EQ(scene["name"], "Main");
  EXPECT_EQ(scene["buildIndex"], 0);
  // This counts the scenes in the build list, not the loaded ones: Broken is included although it
  // is never loaded here.
  EXPECT_EQ(scene["sceneCount"], 3);
  EXPECT_EQ(scene["frame"], 3);
  EXPECT_EQ(scene["timeScale"], 1.0);
  EXPECT_NEAR(scene["realtime"].get<double>(), 3.0 / 60.0, 1e-6);
  EXPECT_NEAR(scene["time"].get<double>(), 3.0 / 60.0, 1e-6);
}

TEST_F(ProtocolTest, FindListsActiveMatchesFirstThenInactiveInTreeOrder) {
  EXPECT_EQ(Value("find tag Board"), json::parse(R"(["Panel", "Panel/Slot[2]", "Asleep"])"));
  // Slot[0] comes first in the tree but is inactive, so it is listed last. It keeps its index,
  // because indexes count inactive siblings too and the path must still lead back to the same
  // object.
  EXPECT_EQ(Value("find name Slot"), json::parse(R"(["Panel/Slot[1]", "Panel/Slot[2]", "Panel/Slot[0]"])"));
  // Panel's children are not listed: an object does not take its parent's layer.
  EXPECT_EQ(Value("find layer UI"), json::parse(R"(["Panel"])"));
  // Meter is not registered itself; the search finds Fuel through its derived FuelMeter.
  EXPECT_EQ(Value("find component Meter"), json::parse(R"(["Fuel"])"));
  // A name that nothing bears gives an empty list, whereas an unknown layer or component type is
  // an error.
  EXPECT_EQ(Value("find name Nobody"), json::array());
}

TEST_F(ProtocolTest, TreeShowsNamesAndActiveFlagsBelowAPathOrEveryRoot) {
  const json panel = Value("tree Panel");
  // A path returns an array holding that one object, the same shape as the list of roots.
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(panel[0]["name"], "Panel");
  ASSERT_EQ(panel[0]["children"].size(), 3u);
  // The whole node is compared, so a missing or additional key would fail here too.
  EXPECT_EQ(panel[0]["children"][0], json::parse(R"({"name": "Slot", "activeSelf": false,
                                                    "activeInHierarchy": false, "children": []})"));
  EXPECT_EQ(Value("tree").size(), 5u);
  EXPECT_FALSE(Fail("tree Nowhere").empty());
}

}  // namespace
}  // namespace protocol_test
