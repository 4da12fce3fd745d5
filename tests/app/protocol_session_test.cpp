// The session itself: replies, bad lines, quit, time and scenes, and the hooks' seams.
#include "ProtocolFixture.h"
#include "app/protocol/ServiceCommands.h"
#include "engine/events/EventLog.h"
#include "platform/Time.h"

namespace protocol_test {
namespace {

using nlohmann::json;

// Feeds command lines to a live session and checks the replies against the game state they report.
// Ok, Value and Fail each send one line: the first two expect success, the last expects a refusal
// and returns its error text. Commands that reach outside the world go through hooks, which the
// tests fill in as lambdas that note what arrives. The time scale, event log and service registry
// are static, so tests that change them also put them back.
TEST_F(ProtocolTest, EachCommandGetsOneJsonLineWithOkFirst) {
  const std::optional<std::string> reply = session.Handle("get scene");
  ASSERT_TRUE(reply);
  // Compared as raw text, because parsing the reply would lose the order of its members.
  EXPECT_TRUE(reply->starts_with(R"({"ok":true,)")) << *reply;
  EXPECT_EQ(reply->find('\n'), std::string::npos);
  const std::optional<std::string> failure = session.Handle("fly away");
  ASSERT_TRUE(failure);
  // The error names just the first word. The text checked stops early in the command list, so
  // later commands can be added without breaking it.
  EXPECT_TRUE(failure->starts_with(R"({"ok":false,"error":"unknown command 'fly' (commands: call, click,)"))
      << *failure;
}

TEST_F(ProtocolTest, BadLinesFailAndTheSessionGoesOn) {
  // In turn: a count that is no number, a negative count, an unclosed quote, a missing argument, a
  // surplus one, an unknown scene, another missing argument, and bytes that are not valid UTF-8,
  // which a JSON reply cannot carry as they are.
  for (const char* bad : {"step many", "step -1", R"(get object "Panel)", "get", "events now", "load Nowhere", "find",
                          "get object \xff\xfe"})
    EXPECT_FALSE(Fail(bad).empty()) << bad;
  // Frame 1 shows that the refused step lines ran no frames.
  EXPECT_EQ(Ok("step")["frame"], 1);
}

TEST_F(ProtocolTest, BlankAndCommentLinesGetNoReplyAndQuitEndsWithoutOne) {
  EXPECT_FALSE(session.Handle(""));
  EXPECT_FALSE(session.Handle("  \r"));
  EXPECT_FALSE(session.Handle("  # a note in a script"));
  EXPECT_FALSE(session.QuitAsked());
  // A surplus word makes quit an error, so the flag must stay down.
  EXPECT_FALSE(Fail("quit now").empty());
  EXPECT_FALSE(session.QuitAsked());
  // An empty result also stands for blank lines, so a caller learns of the end from QuitAsked, not
  // from the missing reply.
  EXPECT_FALSE(session.Handle("quit"));
  EXPECT_TRUE(session.QuitAsked());
}

TEST_F(ProtocolTest, StepRunsFramesAndRefusesAbsurdCounts) {
  json reply = Ok("step 30");
  EXPECT_EQ(reply["frame"], 30);
  EXPECT_EQ(reply["scene"], "Main");
  EXPECT_EQ(reply["buildIndex"], 0);
  // 30 frames of 1/60 s make 0.5 s; the tolerance allows for rounding in the sum.
  EXPECT_NEAR(reply["realtime"].get<double>(), 0.5, 1e-5);
  pd::Time::SetTimeScale(0.5f);
  // A count of 0 runs nothing and just reports the state.
  reply = Ok("step 0");
  EXPECT_EQ(reply["frame"], 30);
  EXPECT_EQ(reply["timeScale"], 0.5);
  EXPECT_TRUE(Has(Fail("step 1000001"), "0..1000000"));
  // 31 follows 30 directly: the refused count ran no part of its frames.
  EXPECT_EQ(Ok("step")["frame"], 31);
  pd::Time::SetTimeScale(1.0f);
}

TEST_F(ProtocolTest, WaitRunsFramesUntilThatMuchRealTimeHasPassed) {
  pd::Time::SetTimeScale(0.0f);  // real time runs on when game time stands still
  EXPECT_EQ(Ok("wait 1")["frame"], 60);
  // 0.01 s is shorter than one frame of 1/60 s, so it is rounded up to a whole frame, 60 to 61.
  EXPECT_EQ(Ok("wait 0.01")["frame"], 61);
  EXPECT_EQ(Ok("wait 0")["frame"], 61);
  // 0.5 s is 30 frames, from 61 to 91.
  EXPECT_EQ(Ok("wait 0.5")["frame"], 91);
  pd::Time::SetTimeScale(1.0f);
  EXPECT_FALSE(Fail("wait -1").empty());
  EXPECT_FALSE(Fail("wait 1e9").empty());
}

TEST_F(ProtocolTest, LoadGoesThroughTheSceneManagerByNameOrIndex) {
  json reply = Ok("load Other");
  EXPECT_EQ(reply["scene"], "Other");
  EXPECT_EQ(reply["buildIndex"], 1);
  // The load takes one frame, and its reply already describes the new scene.
  EXPECT_EQ(reply["frame"], 1);
  reply = Ok("load 0");
  EXPECT_EQ(reply["scene"], "Main");
  EXPECT_TRUE(Has(Fail("load Lobby"), "no scene named 'Lobby' in the build list (scenes: Main, Other, Broken)"));
  // Main, Other and Broken have indices 0 to 2, so 3 is the first one past the end.
  EXPECT_TRUE(Has(Fail("load 3"), "no scene at build index 3"));
}

TEST_F(ProtocolTest, ABrokenSceneFailsTheLoadWithFileAndPlaceAndTheSceneStays) {
  const std::string error = Fail("load Broken");
  EXPECT_TRUE(Has(error, "scenes/Broken.json")) << error;
  // A JSON pointer: the member "colour" of the second entry in "objects".
  EXPECT_TRUE(Has(error, "/objects/1/colour")) << error;
  EXPECT_EQ(Value("get scene")["name"], "Main");
  EXPECT_EQ(Ok("load Other")["scene"], "Other");
}

TEST_F(ProtocolTest, RestartAsksTheTargetAndAnswersWithTheState) {
  // Leaves Main first, or the reply would name Main even if the restart did nothing.
  Ok("load Other");
  const json reply = Ok("restart");
  EXPECT_EQ(reply["scene"], "Main");
  EXPECT_EQ(reply["buildIndex"], 0);
}

TEST_F(ProtocolTest, EventsAreReturnedInOrderOnceThenCleared) {
  pd::engine::EventLog::SetEnabled(true);
  pd::engine::EventLog::Record({{"kind", "message"}, {"text", "one"}});
  pd::engine::EventLog::Record({{"kind", "message"}, {"text", "two"}});
  const json events = Value("events");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["text"], "one");
  EXPECT_EQ(events[1]["text"], "two");
  // A second read gives an empty array, not null, so a script can loop over it unchecked.
  EXPECT_EQ(Value("events"), json::array());
  pd::engine::EventLog::SetEnabled(false);
}

TEST_F(ProtocolTest, InputAndPicturesSayTheyAreNotAvailableUntilTheirHooksAreSet) {
  for (const char* command : {"pointer down 1 2", "pointer move-screen 3 4", "pointer up", "click Panel", "key back",
                              "key stick 0 0", "screenshot shot.png"})
    EXPECT_TRUE(Has(Fail(command), "not available yet")) << command;
}

TEST_F(ProtocolTest, KeysAndControllerButtonsReachInputAsTheGamesKeys) {
  std::vector<std::string> seen;
  hooks.key = [&](pd::engine::NavKey key, bool down) {
    seen.push_back(std::to_string(static_cast<int>(key)) + (down ? " down" : " up"));
  };
  hooks.stick = [&](pd::Vec2 axes) {
    seen.push_back("stick " + std::to_string(axes.x) + " " + std::to_string(axes.y));
  };
  using pd::engine::NavKey;
  // Spells a key as the hook does, so the expected list does not depend on the enum's numbers.
  const auto code = [](NavKey key) { return std::to_string(static_cast<int>(key)); };
  Ok("key left");  // a tap: down and up
  Ok("key pad-a down");
  Ok("key pad-a up");
  Ok("key pad-b");
  Ok("key slide-right down");
  Ok("key pad-x");  // a button that means nothing
  Ok("key stick -0.5 1");
  // Eight entries: two each for left, pad-a and pad-b, one for slide-right, one for the stick and
  // none for pad-x.
  EXPECT_EQ(seen, (std::vector<std::string>{code(NavKey::Left) + " down", code(NavKey::Left) + " up",
                                            code(NavKey::Confirm) + " down", code(NavKey::Confirm) + " up",
                                            code(NavKey::Back) + " down", code(NavKey::Back) + " up",
                                            code(NavKey::SlideRight) + " down", "stick -0.500000 1.000000"}));
  EXPECT_TRUE(Has(Fail("key jump"), "no key named 'jump'"));
  EXPECT_TRUE(Has(Fail("key left twice"), "down, up or nothing"));
  EXPECT_TRUE(Has(Fail("key stick 0 1.5"), "-1..1"));
  // NaN compares false with both bounds, so a check for "too small or too large" alone would let
  // it in.
  EXPECT_FALSE(Fail("key stick nan 0").empty());
  EXPECT_EQ(seen.size(), 8u);
}

TEST_F(ProtocolTest, PointerInWorldUnitsReachesInputInScreenPixels) {
  std::vector<std::string> seen;
  // 24 pixels to a unit, the origin at (640, 360) and y turned over: (1, -2) becomes 640 + 24 =
  // 664 and 360 + 48 = 408.
  hooks.worldToScreen = [](pd::Vec2 w) { return pd::Vec2{640.0f + w.x * 24.0f, 360.0f - w.y * 24.0f}; };
  hooks.pointerDown = [&](pd::Vec2 p) {
    seen.push_back("down " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
  };
  hooks.pointerMove = [&](pd::Vec2 p) {
    seen.push_back("move " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
  };
  hooks.pointerUp = [&] { seen.push_back("up"); };
  Ok("pointer down 1 -2");
  Ok("pointer move-screen 10 20");
  Ok("pointer up");
  EXPECT_EQ(seen, (std::vector<std::string>{"down 664 408", "move 10 20", "up"}));
  EXPECT_FALSE(Fail("pointer down 1").empty());
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ProtocolTest, ClickPressesOnlyAnActiveButtonAndPassesOnTheUiSystemsRefusal) {
  std::vector<std::string> pressed;
  hooks.click = [&](pd::SceneObject& button) {
    if (button.Name() == "Main Camera") throw std::runtime_error("'Main Camera' is not a button");
    pressed.push_back(button.Name());
  };
  Ok("click Panel/Slot[1]");
  // Refused before the hook is called, which would have noted a second "Slot".
  EXPECT_TRUE(Has(Fail("click Panel/Slot[0]"), "is inactive"));
  EXPECT_TRUE(Has(Fail("click Panel/Nope"), "no object at path"));
  EXPECT_TRUE(Has(Fail(R"(click "Main Camera")"), "is not a button"));
  EXPECT_EQ(pressed, (std::vector<std::string>{"Slot"}));
}

TEST_F(ProtocolTest, ScreenshotWantsAPngName) {
  std::string written;
  hooks.screenshot = [&](const std::string& file) -> nlohmann::json {
    written = file;
    return {{"texts", nlohmann::json::array()}};
  };
  EXPECT_TRUE(Has(Fail("screenshot shot.bmp"), "must end in .png"));
  Ok(R"(screenshot "/tmp/a folder/shot.png")");
  EXPECT_EQ(written, "/tmp/a folder/shot.png");
}

TEST_F(ProtocolTest, ServiceCommandsGoToTheRegisteredStandIn) {
  std::vector<std::string> heard;
  // The handler gets the words after the service's name, with quotes already resolved; a bare
  // "service ads" gives it an empty list.
  pd::app::RegisterServiceCommand("ads", [&](const std::vector<std::string>& words) {
    if (words.empty()) throw std::runtime_error("ads needs ready, finish, skip, fail or error");
    heard = words;
  });
  Ok(R"(service ads error "no fill")");
  EXPECT_EQ(heard, (std::vector<std::string>{"error", "no fill"}));
  EXPECT_TRUE(Has(Fail("service ads"), "ads needs ready"));
  EXPECT_TRUE(Has(Fail("service shop open"), "no service named 'shop' (services: ads)"));
  // The handler refers to the local `heard`, so it must leave the registry before this test
  // returns.
  pd::app::UnregisterServiceCommand("ads");
  EXPECT_TRUE(Has(Fail("service ads finish"), "(services: none)"));
}

}  // namespace
}  // namespace protocol_test
