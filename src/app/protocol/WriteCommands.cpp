// set, call, clock: the commands that set up a case (never needed to play).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "app/protocol/BoundedInput.h"
#include "app/protocol/Commands.h"
#include "app/protocol/ObjectLookup.h"
#include "engine/core/TransformLimits.h"
#include "engine/core/World.h"
#include "engine/device/ClockControl.h"
#include "engine/device/DateTime.h"
#include "platform/Clock.h"
#include "platform/FieldCodecs.h"
#include "platform/Physics2D.h"
#include "platform/SceneObject.h"

namespace pd::app {
namespace {

constexpr long long kLongestClockJump = 10'000'000'000;  // seconds, about 300 years: keeps the calendar in range
constexpr int kFirstYear = 1;                            // the years `clock set` accepts
constexpr int kLastYear = 9999;

// A field codec's complaint, prefixed with what was being set.
template <class Write>
void Setting(const std::string& what, Write write) {
  // Only FieldError is reworded as a CommandError; any other exception passes through unchanged.
  try {
    write();
  } catch (const FieldError& e) {
    throw CommandError("cannot set " + what + ": " + e.what());
  }
}

// JSON's own == takes 2^64 − 1 for −1; whole numbers are compared as what they are here.
bool SameWholeNumber(const nlohmann::json& a, const nlohmann::json& b) {
  // True for values above the signed 64-bit maximum, which get<std::int64_t> would turn negative.
  const auto huge = [](const nlohmann::json& n) {
    return n.is_number_unsigned() && n.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()};
  };
  // Once either side is that large, the two can be equal only if both are unsigned:
  // 18446744073709551615 against -1 ends here as different. Otherwise both fit a signed 64-bit
  // integer, so a signed 5 equals an unsigned 5 below.
  if (huge(a) || huge(b))
    return a.is_number_unsigned() && b.is_number_unsigned() && a.get<std::uint64_t>() == b.get<std::uint64_t>();
  return a.get<std::int64_t>() == b.get<std::int64_t>();
}

// A whole number the member's type cannot hold would be stored wrapped by the conversion: the
// value is read back, and when it did not survive the old one is put back and the command
// refused.
template <class Get, class Put>
void SetWhole(const std::string& member, const nlohmann::json& value, Get get, Put put) {
  // The old value is read before anything is written, because it is what gets put back on a
  // misfit. For instance, 300 put into an unsigned 8-bit member would read back as 44; the two
  // differ, so the old value returns and the command fails.
  const nlohmann::json before = get();
  Setting(member, [&] { put(value); });
  // Signed and unsigned whole numbers go on to the read-back test; fractions, text, arrays and the
  // like stay as put stored them.
  if (!value.is_number_integer()) return;
  const nlohmann::json after = get();
  // A member that reads back as something other than a whole number, such as a floating-point
  // field given 3, has no integer type to wrap in, so the new value stands.
  if (!after.is_number_integer() || SameWholeNumber(after, value)) return;
  Setting(member, [&] { put(before); });
  throw CommandError("cannot set " + member + ": " + ShortQuote(value.dump()) +
                     " does not fit its whole-number type (it would read back as " + after.dump() + ")");
}

void SetStatic(CommandContext& context, CommandCursor& words) {
  const std::string member = words.Expect("CLASS.FIELD");
  const auto [className, name] = SplitMember(member, "CLASS.FIELD");
  const nlohmann::json value = ExpectJson(words, "the value");
  const StaticInfo& info = StaticOf(className, name);
  const engine::PathContext paths = LivePaths(context.target.World());
  // The getter and setter share one paths context, so the value is read, written, read back and if
  // need be restored under the same terms.
  SetWhole(
      member, value, [&] { return info.get(paths); }, [&](const nlohmann::json& v) { info.set(v, paths); });
}

void SetField(CommandContext& context, CommandCursor& words) {
  const engine::World& world = context.target.World();
  SceneObject& object = ResolveObject(world, words.Expect("an object path"));
  const std::string member = words.Expect("COMPONENT.FIELD");
  const auto [typeName, name] = SplitMember(member, "COMPONENT.FIELD");
  const nlohmann::json value = ExpectJson(words, "the value");
  Component& component = ComponentOn(object, typeName);
  const FieldInfo& field = FieldOf(component.Type(), name);
  // An empty set marks a read-only field. It is tested here because the setter lambda below calls
  // it without looking.
  if (!field.set) throw CommandError(member + " is read-only");
  const engine::PathContext paths = LivePaths(world);
  SetWhole(
      member, value, [&] { return field.get(component, paths); },
      [&](const nlohmann::json& v) { field.set(component, v, paths); });
}

// [x, y] keeps the current z, as scene files do.
Vec3 ReadVector(const nlohmann::json& value, Vec3 current, const std::string& what, const SceneObject& object) {
  // The array test comes first, so the element checks apply to arrays alone. The indexing and
  // float reads below rely on there being two or three numbers.
  const bool numbers = value.is_array() && (value.size() == 2 || value.size() == 3) &&
                       std::all_of(value.begin(), value.end(), [](const nlohmann::json& e) { return e.is_number(); });
  if (!numbers) throw CommandError(what + " takes [x, y] or [x, y, z], not " + ShortQuote(value.dump()));
  // With a current z of -2, [3, 4] becomes (3, 4, -2), while [3, 4, 5] replaces z as well.
  const Vec3 v{value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : current.z};
  // Refused before anything moves: a value the physics cannot hold would wedge every frame.
  auto refuse = [&](const std::string& range) {
    throw CommandError(what + " out of range: expected " + range + ", got " + ShortQuote(value.dump()));
  };
  // Both kinds of position share one range. A localScale is held to the shape range when the
  // search finds a Collider2D on the object or below it, since scaling a parent scales the shapes
  // under it too; otherwise the plain scale range applies. refuse throws, so the return is reached
  // only with an accepted vector.
  if (what != "localScale") {
    if (!engine::UsablePosition(v)) refuse(engine::PositionRange());
  } else if (object.GetComponentInChildren<Collider2D>(true)) {
    if (!engine::UsableShapeScale(v)) refuse(engine::ShapeScaleRange());
  } else if (!engine::UsableScale(v)) {
    refuse(engine::ScaleRange());
  }
  return v;
}

void SetObject(CommandContext& context, CommandCursor& words) {
  SceneObject& object = ResolveObject(context.target.World(), words.Expect("an object path"));
  const std::string what =
      ExpectChoice(words, "set object PATH", {"position", "localPosition", "localScale", "active"});
  const nlohmann::json value = ExpectJson(words, what);
  Transform& t = object.GetTransform();
  if (what == "active") {
    if (!value.is_boolean()) throw CommandError("active takes true or false, not " + ShortQuote(value.dump()));
    object.SetActive(value.get<bool>());
  } else if (what == "position") {
    // Each branch passes the current value of the very property it sets, so a z left out is filled
    // in from the same space. ReadVector throws before the setter is called, which leaves the
    // transform as it was when a value is refused.
    t.SetPosition(ReadVector(value, t.Position(), what, object));
  } else if (what == "localPosition") {
    t.SetLocalPosition(ReadVector(value, t.LocalPosition(), what, object));
  } else {
    t.SetLocalScale(ReadVector(value, t.LocalScale(), what, object));
  }
}

nlohmann::json Set(CommandContext& context, CommandCursor& words) {
  const std::string what = ExpectChoice(words, "set", {"field", "static", "object"});
  // what does not change between the tests, so at most one branch runs. The null returned means
  // there is nothing to report beyond success.
  if (what == "field") SetField(context, words);
  if (what == "static") SetStatic(context, words);
  if (what == "object") SetObject(context, words);
  return nullptr;
}

bool FitsInt32(const nlohmann::json& number) {
  // Unsigned numbers are compared as unsigned: read as signed 64-bit, 18446744073709551615 would
  // become -1 and seem to fit. So 2147483648 is refused here, while -2147483648 takes the signed
  // path below and passes.
  if (number.is_number_unsigned()) return number.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  const std::int64_t value = number.get<std::int64_t>();
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// ARG is JSON when it parses (3, true, "a b", {...}); otherwise text: one token, or the raw rest.
std::optional<nlohmann::json> ReadArgument(CommandCursor& words) {
  const std::string rest(words.Rest());
  // No argument is told apart from an empty one: a typed "" is not empty text here and parses to
  // an empty JSON string.
  if (rest.empty()) return std::nullopt;
  // Depth is judged on the raw text, before the parser builds a value from it.
  if (const std::optional<std::string> deep = NestingTooDeep(rest))
    throw CommandError("the argument " + *deep + ": '" + ShortQuote(rest) + "'");
  // The final false makes a syntax error yield a discarded value instead of an exception, since
  // text that is not JSON is a normal case here.
  nlohmann::json parsed = nlohmann::json::parse(rest, nullptr, false);
  if (!parsed.is_discarded()) return parsed;
  // A second cursor over the same text tells one token from several: hello becomes the string
  // "hello", while hello world leaves a word over after the first token, so the whole rest becomes
  // the string.
  CommandCursor inner(rest);
  std::string token = inner.Expect("an argument");
  return inner.AtEnd() ? nlohmann::json(std::move(token)) : nlohmann::json(rest);
}

nlohmann::json Call(CommandContext& context, CommandCursor& words) {
  SceneObject& object = ResolveObject(context.target.World(), words.Expect("an object path"));
  const std::string member = words.Expect("COMPONENT.OPERATION");
  const auto [typeName, name] = SplitMember(member, "COMPONENT.OPERATION");
  const std::optional<nlohmann::json> argument = ReadArgument(words);
  Component& component = ComponentOn(object, typeName);
  const OperationInfo& operation = OperationOf(component.Type(), name);
  // Both mismatches are refused before the operation runs, so the JSON null that value_or supplies
  // below never stands in for an argument that an operation of arity 1 needs.
  if (operation.arity == 0 && argument)
    throw CommandError(member + " takes no argument, got " + ShortQuote(argument->dump()));
  if (operation.arity == 1 && !argument) throw CommandError(member + " takes one argument");
  // Operations take 32-bit arguments: a larger whole number is refused, not wrapped.
  if (argument && argument->is_number_integer() && !FitsInt32(*argument))
    throw CommandError(member + ": the argument " + ShortQuote(argument->dump()) + " is outside the 32-bit range " +
                       std::to_string(std::numeric_limits<std::int32_t>::min()) + ".." +
                       std::to_string(std::numeric_limits<std::int32_t>::max()));
  // Handlers are tried in order, so FieldError comes first and keeps its own wording for a bad
  // argument; other standard exceptions are reported as a failure of the operation itself.
  try {
    operation.invoke(component, argument.value_or(nullptr));
  } catch (const FieldError& e) {
    throw CommandError(member + ": bad argument: " + e.what());
  } catch (const std::exception& e) {
    throw CommandError(member + " failed: " + e.what());
  }
  return nullptr;
}

nlohmann::json ClockCommand(CommandContext&, CommandCursor& words) {
  const std::string action = ExpectChoice(words, "clock", {"set", "advance"});
  if (action == "set") {
    const std::string text = words.Expect("a time YYYY-MM-DDTHH:MM:SS");
    words.ExpectEnd();
    try {
      // The text is parsed before the override is set, so a time that cannot be read leaves the
      // clock as it was.
      engine::SetClockOverride(engine::ParseLocalDateTime(text));
    } catch (const std::invalid_argument& e) {
      throw CommandError(std::string("clock set: ") + e.what());
    }
  } else {
    const double seconds = ParseNumber(words.Expect("the seconds to advance"), "clock advance's seconds");
    words.ExpectEnd();
    // Tested before the rounding and the calendar sum, so llround receives a value that fits long
    // long. Exactly 10000000000 seconds is accepted in either direction.
    if (std::abs(seconds) > static_cast<double>(kLongestClockJump))
      throw CommandError("clock advance takes at most " + std::to_string(kLongestClockJump) + " seconds either way");
    // The same calendar as `clock set`: a jump past it is refused and changes nothing.
    const LocalDateTime reached = engine::AddSeconds(pd::Clock::Now(), std::llround(seconds));
    if (reached.year < kFirstYear || reached.year > kLastYear)
      throw CommandError("clock advance by " + std::to_string(std::llround(seconds)) + " s would reach the year " +
                         std::to_string(reached.year) + ", outside " + std::to_string(kFirstYear) + ".." +
                         std::to_string(kLastYear) + " that clock set accepts");
    // The shift itself gets the seconds as typed, not the rounded figure used for the check.
    engine::ShiftClock(seconds);
  }
  // The device clock as the game now reads it, so a test can see the change took.
  return {{"clock", engine::FormatLocalDateTime(pd::Clock::Now())}};
}

}  // namespace

void AddWriteCommands(CommandTable& table) {
  // The handlers are local to this file, so these entries are how the rest of the program reaches
  // them.
  table["set"] = &Set;
  table["call"] = &Call;
  table["clock"] = &ClockCommand;
}

}  // namespace pd::app
