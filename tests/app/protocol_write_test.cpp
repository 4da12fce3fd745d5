// The protocol's writing commands: set, call, pref and clock.
#include "ProtocolFixture.h"
#include "engine/device/ClockControl.h"
#include "platform/Clock.h"

namespace protocol_test {
namespace {

using nlohmann::json;

// Sends command lines through the fixture as a client of the protocol would and checks what they
// changed. Accepted commands go through Ok, and their effect is read back with a get, find or pref
// command through Value, or straight from the C++ side for a static field and the clock. Refused
// ones go through Fail, and the returned text is searched for a telling fragment, so the full
// wording may change. Within a test the commands run in order on the same objects, so later
// expectations build on earlier writes and on the fixture's starting values, such as a count of 3.
TEST_F(ProtocolTest, SetFieldWritesEveryKindOfValueAsJson) {
  Ok(R"(set field "Gauge Holder" Gauge.count 12)");
  Ok(R"(set field "Gauge Holder" Gauge.label "two words, \"quoted\"")");
  Ok(R"(set field "Gauge Holder" Gauge.target "Panel/Slot[2]")");
  Ok(R"(set field "Gauge Holder" Gauge.speed 0.1)");
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.count)"), 12);
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.label)"), R"(two words, "quoted")");
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.target)"), "Panel/Slot[2]");
  // A float field prints with enough digits to read back as the same float.
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.speed)").get<float>(), 0.1f);
  // A reference is written as a path and cleared with JSON null; it then reads back as null, not
  // as an empty path.
  Ok(R"(set field "Gauge Holder" Gauge.target null)");
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.target)"), nullptr);
  // Written as Meter.level and read as FuelMeter.level: both names must reach the same field of
  // the same component. The whole number 2 is accepted for it, and nlohmann compares numbers by
  // value, so 2 and 2.0 would both pass.
  Ok("set field Fuel Meter.level 2");
  EXPECT_EQ(Value("get field Fuel FuelMeter.level"), 2.0);
}

TEST_F(ProtocolTest, SetFieldRefusesBadValuesAndLeavesTheFieldAsItWas) {
  const struct {
    const char* command;
    const char* says;
  } cases[] = {
      {R"(set field "Gauge Holder" Gauge.count "many")", "cannot set Gauge.count: expected a number"},
      {R"(set field "Gauge Holder" Gauge.count 1.5)", "expected a whole number"},
      {R"(set field "Gauge Holder" Gauge.count {oops)", "is not JSON"},
      {R"(set field "Gauge Holder" Gauge.count)", "expected the value as JSON"},
      {R"(set field "Gauge Holder" Gauge.doubled 4)", "Gauge.doubled is read-only"},
      {R"(set field "Gauge Holder" Gauge.target "Panel/Nothing")", "no object at path 'Panel/Nothing'"},
  };
  for (const auto& c : cases) {
    const std::string error = Fail(c.command);
    EXPECT_TRUE(Has(error, c.says)) << c.command << " -> " << error;
  }
  // Still the starting count, so none of the refusals above wrote anything first; 1.5 cut down to
  // 1, for example, would show here.
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.count)"), 3);
}

TEST_F(ProtocolTest, SetStaticWritesARunWideValue) {
  Ok("set static Gauge.total 40");
  // Reads the C++ variable itself, so the command must have reached the value the program uses.
  EXPECT_EQ(Gauge::total, 40);
  EXPECT_TRUE(Has(Fail("set static Gauge.total true"), "expected a number"));
}

// Covers the keys that can be set on an object. The world position is compared within 1e-5, while
// local position and scale must come back exactly as written.
TEST_F(ProtocolTest, SetObjectMovesScalesAndActivates) {
  Ok("set object Panel/Slot[1] position [5, 6]");
  const json slot = Value("get object Panel/Slot[1]");
  EXPECT_NEAR(slot["position"][0].get<double>(), 5.0, 1e-5);
  EXPECT_NEAR(slot["position"][1].get<double>(), 6.0, 1e-5);
  EXPECT_NEAR(slot["position"][2].get<double>(), 3.0, 1e-5);  // [x, y] keeps z
  Ok("set object Panel localPosition [0, 0, 9]");
  Ok("set object Panel localScale [2, 2, 1]");
  const json panel = Value("get object Panel");
  EXPECT_EQ(panel["localPosition"], json::parse("[0.0, 0.0, 9.0]"));
  EXPECT_EQ(panel["localScale"], json::parse("[2.0, 2.0, 1.0]"));
  Ok("set object Panel active false");
  // Only Panel was switched off; the slot below it reports inactive because activeInHierarchy
  // takes its parents into account.
  EXPECT_EQ(Value("get object Panel/Slot[2]")["activeInHierarchy"], false);
  // Now every slot is inactive: they list in tree order.
  EXPECT_EQ(Value("find name Slot"), json::parse(R"(["Panel/Slot[0]", "Panel/Slot[1]", "Panel/Slot[2]"])"));
  // A number does not stand in for a boolean: 1 is refused, not read as true.
  EXPECT_TRUE(Has(Fail("set object Panel active 1"), "active takes true or false"));
  EXPECT_TRUE(Has(Fail("set object Panel position [1]"), "takes [x, y] or [x, y, z]"));
  EXPECT_TRUE(Has(Fail("set object Panel rotation 4"), "not 'rotation'"));
}

TEST_F(ProtocolTest, CallInvokesAnOperationWithItsArgument) {
  Ok(R"(call "Gauge Holder" Gauge.Add 4)");
  // The starting count of 3 plus the argument 4.
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.count)"), 7);
  Ok(R"(call "Gauge Holder" Gauge.Reset)");
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.count)"), 0);
  // Text that is not JSON is taken as text: one token, or the whole rest of the line.
  Ok(R"(call "Gauge Holder" Gauge.Rename plain)");
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.label)"), "plain");
  Ok(R"(call "Gauge Holder" Gauge.Rename two words)");
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.label)"), "two words");
  // This argument is valid JSON, so the quotes delimit the text and are not part of the label.
  Ok(R"(call "Gauge Holder" Gauge.Rename "in quotes")");
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.label)"), "in quotes");
  Ok("call Fuel FuelMeter.Empty");
  EXPECT_EQ(Value("get field Fuel Meter.level"), 0.0);
}

// Arguments are checked against the operation both ways, too many and too few. The name must match
// in full: Ad does not pass for Add, and the reply lists the operations to choose from. A failure
// inside the operation comes back as an error reply carrying its message.
TEST_F(ProtocolTest, CallRefusesAWrongArgumentCountTypeOrNameAndReportsAFailure) {
  const struct {
    const char* command;
    const char* says;
  } cases[] = {
      {R"(call "Gauge Holder" Gauge.Reset 3)", "Gauge.Reset takes no argument"},
      {R"(call "Gauge Holder" Gauge.Add)", "Gauge.Add takes one argument"},
      {R"(call "Gauge Holder" Gauge.Add lots)", "Gauge.Add: bad argument: expected a number"},
      {R"(call "Gauge Holder" Gauge.Ad 1)", "(operations: Reset, Add, Rename, Explode)"},
      {R"(call "Gauge Holder" Gauge.Explode)", "Gauge.Explode failed: the gauge burst"},
  };
  for (const auto& c : cases) {
    const std::string error = Fail(c.command);
    EXPECT_TRUE(Has(error, c.says)) << c.command << " -> " << error;
  }
}

TEST_F(ProtocolTest, PrefsAreWrittenWithTheirTypesAndListed) {
  Ok("pref set int coins -12");
  Ok("pref set float volume 0.25");
  Ok(R"(pref set text "player name" "Ada L")");
  // Compares parsed objects, so the order in which the prefs are listed does not matter. 0.25 is
  // exact in binary, which lets the float match without a tolerance.
  EXPECT_EQ(Value("prefs"), json::parse(R"({"coins": {"type": "int", "value": -12},
                                             "player name": {"type": "text", "value": "Ada L"},
                                             "volume": {"type": "float", "value": 0.25}})"));
  EXPECT_EQ(Value("pref get coins"), -12);
  // A pref that was not set reads as null; asking for it is not an error.
  EXPECT_EQ(Value("pref get missing"), nullptr);
  // 3000000000 lies above 2147483647, the largest 32-bit int; likewise 1e39 below lies above the
  // largest float, about 3.4e38.
  EXPECT_TRUE(Has(Fail("pref set int coins 3000000000"), "must lie in"));
  EXPECT_TRUE(Has(Fail("pref set int coins 1.5"), "must be a whole number"));
  EXPECT_TRUE(Has(Fail("pref set float volume 1e39"), "must fit a 32-bit float"));
  EXPECT_TRUE(Has(Fail("pref set bool on 1"), "pref set takes one of int, float, text"));
  Ok("pref clear");
  EXPECT_EQ(Value("prefs"), json::object());
}

TEST_F(ProtocolTest, ClockSetAndAdvanceMoveTheClockTheGameReads) {
  EXPECT_EQ(Ok("clock set 2024-02-28T23:59:30")["clock"], "2024-02-28T23:59:30");
  // 86430 seconds are one day and 30 seconds: the 30 seconds reach midnight of 29 February, which
  // 2024 has, and the day leads to 1 March. Going back one second must land on the leap day again.
  EXPECT_EQ(Ok("clock advance 86430")["clock"], "2024-03-01T00:00:00");
  EXPECT_EQ(Ok("clock advance -1")["clock"], "2024-02-29T23:59:59");
  EXPECT_EQ(pd::Clock::Now(), (pd::LocalDateTime{2024, 2, 29, 23, 59, 59}));
  // 2023 has no 29 February, so a well-formed but impossible date is refused too.
  EXPECT_TRUE(Has(Fail("clock set 2023-02-29T00:00:00"), "clock set:"));
  EXPECT_TRUE(Has(Fail("clock advance soon"), "must be a decimal number"));
  EXPECT_TRUE(Has(Fail("clock advance 1e300"), "at most"));
  // Lets go of the time set by the commands above, so that it does not carry over into what runs
  // next in this process. The checks before it are EXPECTs, which do not return early, so a failed
  // one does not skip this.
  pd::engine::ClearClockOverride();
}

}  // namespace
}  // namespace protocol_test
