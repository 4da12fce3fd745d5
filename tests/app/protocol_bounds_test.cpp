// What one hostile protocol line can do: nothing deeper than the nesting bound reaches a JSON
// reader, no reply repeats more than a short prefix of its input, and no whole number is
// stored wrapped.
#include <sstream>
#include <utility>
#include <vector>

#include "ProtocolFixture.h"
#include "app/protocol/BoundedInput.h"

namespace protocol_test {
namespace {

// Builds balanced brackets whose deepest level is depth: Nested(2) is "[[]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(BoundedInputTest, NestingIsCountedOutsideStringsOnly) {
  // The cases sit on both sides of the bound: 256 levels pass and 257 do not. An object counts as
  // a level just like an array, so a brace around 255 brackets makes 256 and still passes, while
  // one around 256 is refused.
  const struct {
    std::string text;
    bool tooDeep;
  } cases[] = {
      {Nested(256), false},
      {Nested(257), true},
      {"{\"a\":" + Nested(255) + "}", false},
      {"{\"a\":" + Nested(256) + "}", true},
      {"\"" + std::string(1000, '[') + "\"", false},       // brackets in a string
      {"[\"\\\"" + std::string(300, '[') + "\"]", false},  // an escaped quote stays inside
      {std::string(300, ']') + Nested(200), false},        // stray closers never go negative deep
  };
  for (const auto& c : cases) EXPECT_EQ(pd::app::NestingTooDeep(c.text).has_value(), c.tooDeep) << c.text.substr(0, 40);
  // The reported column counts from 1: in a run of opening brackets the 257th stands at column
  // 257.
  EXPECT_EQ(*pd::app::NestingTooDeep(Nested(300)), "nests deeper than 256 levels (level 257 opens at column 257)");
}

TEST(BoundedInputTest, QuotesAndErrorsAreCutOnCharacterBoundaries) {
  EXPECT_EQ(pd::app::ShortQuote("short"), "short");
  std::string text;
  // Each character takes two bytes in UTF-8, so the text is 200 bytes long and the expected
  // 60-byte prefix holds 30 whole characters. The suffix gives the full length, not the length of
  // the cut.
  for (int i = 0; i < 100; ++i) text += "\xC3\xA9";  // é × 100
  const std::string quoted = pd::app::ShortQuote(text);
  EXPECT_EQ(quoted, std::string(text.substr(0, 60)) + "\u2026 (200 bytes)");
  // The 10 extra bytes leave room for a short mark after the cut.
  EXPECT_LE(pd::app::BoundedError(std::string(5000, 'e')).size(), pd::app::kLongestError + 10);
}

TEST(BoundedInputTest, ALineOverTheLimitIsCountedToItsEndButNotKept) {
  std::istringstream in("step 1\n" + std::string(10, 'x') + "\n" + std::string(11, 'y') + "\n\nlast");
  // Each pair is the text kept and the full length of the line. The 11 y's keep 10 characters but
  // report 11, which is how TooLong can tell them from the 10 x's that just fit. The reads share
  // one stream, so each must consume its line to the end or the next pair would not match.
  const std::vector<std::pair<std::string, size_t>> expected = {
      {"step 1", 6}, {std::string(10, 'x'), 10}, {std::string(10, 'y'), 11}, {"", 0}, {"last", 4}};
  for (const auto& [text, length] : expected) {
    const pd::app::CommandLineRead line = pd::app::ReadCommandLine(in, 10);
    EXPECT_FALSE(line.ended);
    EXPECT_EQ(line.text, text);
    EXPECT_EQ(line.length, length);
    EXPECT_EQ(line.TooLong(10), length > 10);
  }
  // An empty line and a last line without a newline both count as lines; only the read after them
  // reports the end.
  EXPECT_TRUE(pd::app::ReadCommandLine(in, 10).ended);
  const pd::app::CommandLineRead over{std::string(10, 'y'), 11};
  EXPECT_EQ(pd::app::LineTooLong(over, 10),
            "'yyyyyyyyyy\u2026' (11 bytes) is longer than the 10 bytes a line may hold: nothing of it was run");
}

TEST_F(ProtocolTest, DeepValuesAreRefusedBeforeAnyJsonReaderSeesThem) {
  const std::string deep = Nested(100000);
  // These commands take a value by four routes: a static, a component field, an object property
  // and an operation argument. Each must apply the bound itself or share a check that does.
  for (const char* command : {"set static Gauge.total ", "set field \"Gauge Holder\" Gauge.count ",
                              "set object Panel position ", "call \"Gauge Holder\" Gauge.Add "}) {
    const std::string error = Fail(std::string(command) + deep);
    EXPECT_TRUE(Has(error, "nests deeper than 256 levels")) << command << " -> " << error.substr(0, 200);
    EXPECT_LT(error.size(), 300u) << command;
  }
  EXPECT_EQ(Value("get static Gauge.total"), 7);
  // 100 levels are within the bound, so this value is parsed and then refused for its type instead
  // of its depth.
  EXPECT_TRUE(Has(Fail("set static Gauge.total " + Nested(100)), "expected a number")) << "a bounded depth is read";
}

TEST_F(ProtocolTest, AnEightMegabyteLineGetsAShortError) {
  const std::string huge(8'000'000, 'x');
  // The oversized text stands in turn as the command word, a static's value, a step count and a
  // preference value, since each place could quote it back in its own error.
  for (const std::string& line : {huge, "set static Gauge.total " + huge, "step " + huge, "pref set int K " + huge}) {
    const std::string error = Fail(line);
    EXPECT_LT(error.size(), 400u) << error.substr(0, 200);
    // Whether the error counts the word or the whole line, the figure starts with 8: the longer
    // lines add only a few bytes to 8000000.
    EXPECT_TRUE(Has(error, "(8")) << "says how long the input was: " << error.substr(0, 200);
  }
}

TEST_F(ProtocolTest, AWholeNumberOutsideItsTypeIsRefusedAndChangesNothing) {
  Ok(R"(set field "Gauge Holder" Gauge.count 5)");
  const struct {
    std::string command;
    // Only a fragment of each message is compared, because field and argument errors are worded
    // differently.
    std::string says;
  } cases[] = {
      {R"(set field "Gauge Holder" Gauge.count 2147483648)", "does not fit its whole-number type"},
      {R"(set field "Gauge Holder" Gauge.count -2147483649)", "does not fit"},
      {R"(set field "Gauge Holder" Gauge.count 18446744073709551615)", "does not fit"},
      {"set static Gauge.total 4294967296", "does not fit"},
      {R"(call "Gauge Holder" Gauge.Add 2147483648)", "outside the 32-bit range"},
      {R"(call "Gauge Holder" Gauge.Add -9223372036854775808)", "outside the 32-bit range"},
  };
  for (const auto& c : cases) {
    const std::string error = Fail(c.command);
    EXPECT_TRUE(Has(error, c.says)) << c.command << " -> " << error;
  }
  // The 5 set at the start differs from the 3 in the scene content, so this shows that the refused
  // commands neither stored a value nor reset the field.
  EXPECT_EQ(Value(R"(get field "Gauge Holder" Gauge.count)"), 5);
  EXPECT_EQ(Value("get static Gauge.total"), 7);
  // The two extremes of a 32-bit int are themselves accepted, which pins the refusals above to
  // exactly one step beyond them.
  Ok(R"(set field "Gauge Holder" Gauge.count 2147483647)");
  Ok(R"(set field "Gauge Holder" Gauge.count -2147483648)");
  Ok("set field Fuel Meter.level 4294967296");  // a float field holds it, roughly
}

}  // namespace
}  // namespace protocol_test
