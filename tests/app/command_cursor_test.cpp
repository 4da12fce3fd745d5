// Splitting protocol lines into tokens, the rest-of-line JSON, and the number readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/protocol/CommandCursor.h"
#include "app/protocol/CommandError.h"

namespace {

using pd::app::CommandCursor;
using pd::app::CommandError;

// Lines are drained into token lists for comparison, while the other tests drive a cursor by hand
// to reach a chosen position first. Bad input has to surface as CommandError, both from the cursor
// and from the number readers.
std::vector<std::string> Tokens(std::string_view line) {
  CommandCursor cursor(line);
  std::vector<std::string> out;
  while (auto token = cursor.Next()) out.push_back(*token);
  return out;
}

TEST(CommandCursor, SplitsAtBlanksAndKeepsQuotedBlanks) {
  // An empty pair of quotes is a real, empty token, while an empty line has none. Inside quotes a
  // backslash escapes only a quote or another backslash, so a\b keeps both its characters.
  const struct {
    std::string line;
    std::vector<std::string> tokens;
  } cases[] = {
      {"step 60", {"step", "60"}},
      {"  get \t scene  \r", {"get", "scene"}},
      {R"(get object "Canvas/End Panels/Game Won")", {"get", "object", "Canvas/End Panels/Game Won"}},
      {R"(pref set text k "")", {"pref", "set", "text", "k", ""}},
      {R"(say "a \"quoted\" word" "back\\slash")", {"say", R"(a "quoted" word)", R"(back\slash)"}},
      {R"(say "a\b")", {"say", R"(a\b)"}},
      {"find name Ball(Clone)", {"find", "name", "Ball(Clone)"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.line), c.tokens) << c.line;
}

TEST(CommandCursor, RefusesAnOpenQuoteAndAQuoteGluedToMoreText) {
  for (const std::string line : {R"(get object "Canvas)", R"(get object "Canvas"/Panel)"}) {
    CommandCursor cursor(line);
    // These two calls take get and object, so the throw has to come from the quoted token itself.
    cursor.Next();
    cursor.Next();
    EXPECT_THROW(cursor.Next(), CommandError) << line;
  }
}

TEST(CommandCursor, TheRestOfTheLineIsTakenWholeWithItsBlanksAndQuotes) {
  CommandCursor cursor(R"(set field Gauge Gauge.label  {"a b": "c \"d\""}  )");
  // Takes set, field, Gauge and Gauge.label. Rest then drops the blanks around the JSON but leaves
  // its inner quotes and escapes undecoded for the JSON reader.
  for (int i = 0; i < 4; ++i) cursor.Next();
  EXPECT_EQ(cursor.Rest(), R"({"a b": "c \"d\""})");
  EXPECT_TRUE(cursor.AtEnd());
}

TEST(CommandCursor, ExpectAndExpectEndNameWhatIsMissingOrExtra) {
  CommandCursor cursor("get scene now");
  EXPECT_EQ(cursor.Expect("a verb"), "get");
  // Takes scene, which leaves now as the extra word.
  cursor.Next();
  try {
    cursor.ExpectEnd();
    FAIL() << "an extra word went unnoticed";
  } catch (const CommandError& e) {
    EXPECT_NE(std::string(e.what()).find("'now'"), std::string::npos) << e.what();
  }
  // Moves past now, so the following Expect finds the line used up.
  cursor.Next();
  try {
    cursor.Expect("a path");
    FAIL() << "a missing word went unnoticed";
  } catch (const CommandError& e) {
    EXPECT_NE(std::string(e.what()).find("a path"), std::string::npos) << e.what();
  }
}

TEST(CommandCursor, NumbersAreDecimalFiniteAndInRange) {
  EXPECT_EQ(pd::app::ParseWholeNumber("60", "n", 0, 100), 60);
  EXPECT_EQ(pd::app::ParseWholeNumber("-3", "n", -5, 5), -3);
  EXPECT_DOUBLE_EQ(pd::app::ParseNumber("-2.5e1", "x"), -25.0);
  // The second text ends in a letter O, and the last two lie one step outside 0..100.
  for (const char* bad : {"", "6O", "1.5", "0x10", "101", "-1"})
    EXPECT_THROW(pd::app::ParseWholeNumber(bad, "n", 0, 100), CommandError) << bad;
  for (const char* bad : {"", "nan", "inf", "1,5", "2s"})
    EXPECT_THROW(pd::app::ParseNumber(bad, "x"), CommandError) << bad;
}

}  // namespace
