/*
 * Turns a controller's JSON document into an AnimatorController and answers the lookups that
 * playback makes on it. ControllerReader goes through clips, states, the default state and
 * transitions in that order, because names become list indices as they are read and their targets
 * must already be there. The first fault throws a ContentError, so a half-read controller is never
 * returned. Afterwards playback finds states and clips by index and samples each curve by time.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <utility>

#include "engine/scene/ContentFiles.h"
#include "platform/FieldCodecs.h"

namespace pd::engine {
namespace {

using nlohmann::json;

// Reads one document, naming the place of every fault as a JSON pointer.
class ControllerReader {
 public:
  explicit ControllerReader(std::string source) : source_(std::move(source)) {}

  AnimatorController Read(const json& doc) {
    AnimatorController out;
    out.source = source_;
    if (!doc.is_object()) Fail("", "expected a controller object, got " + doc.dump());
    CheckKeys(doc, "", {"defaultState", "clips", "states", "transitions"});
    if (doc.contains("clips")) ReadClips(doc["clips"], out);
    // States look up clips by name in out.clips, so the clips come first; the default state and
    // the transitions in turn search out.states.
    ReadStates(Member(doc, "", "states"), out);
    if (doc.contains("defaultState")) {
      const std::string name = Text(doc["defaultState"], "/defaultState");
      out.defaultState = StateIndex(out, name, "/defaultState");
    }
    if (doc.contains("transitions")) ReadTransitions(doc["transitions"], out);
    return out;
  }

 private:
  // Being noreturn, it lets callers go on as if the check had passed, and lets ClipIndex,
  // StateIndex and ReadValue end without a return.
  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw ContentError(source_, place, what);
  }

  // Refusing unknown keys turns a misspelt optional key into an error; otherwise it would silently
  // leave the default in place.
  void CheckKeys(const json& object, const std::string& place, std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) != known.end()) continue;
      std::string list;
      for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      Fail(place + "/" + key, "unknown key \"" + key + "\" (known: " + list + ")");
    }
  }

  // The key is checked first because reading a missing key from a const json object is undefined.
  // The result refers into the document, so it is valid only as long as the document is.
  const json& Member(const json& object, const std::string& place, const char* key) const {
    if (!object.contains(key)) Fail(place, std::string("missing \"") + key + "\"");
    return object[key];
  }

  std::string Text(const json& j, const std::string& place) const {
    if (!j.is_string()) Fail(place, "expected a text, got " + j.dump());
    return j.get<std::string>();
  }

  // Integers pass as well as fractions, so 1 reads as 1.0; a number written as text is refused.
  float Number(const json& j, const std::string& place) const {
    if (!j.is_number()) Fail(place, "expected a number, got " + j.dump());
    return j.get<float>();
  }

  bool Flag(const json& j, const std::string& place) const {
    if (!j.is_boolean()) Fail(place, "expected true or false, got " + j.dump());
    return j.get<bool>();
  }

  void ReadClips(const json& clips, AnimatorController& out) const {
    if (!clips.is_object()) Fail("/clips", "expected an object of named clips, got " + clips.dump());
    // This json type keeps object keys sorted, so clips get their indices in name order, not file
    // order. States refer to them by name, so that makes no difference to them.
    for (const auto& [name, clip] : clips.items()) out.clips.push_back(ReadClip(clip, name, "/clips/" + name));
  }

  AnimationClip ReadClip(const json& clip, const std::string& name, const std::string& place) const {
    if (!clip.is_object()) Fail(place, "expected a clip object, got " + clip.dump());
    CheckKeys(clip, place, {"length", "curves"});
    AnimationClip out;
    out.name = name;
    const json& curves = Member(clip, place, "curves");
    if (!curves.is_array()) Fail(place + "/curves", "expected a list of curves, got " + curves.dump());
    for (std::size_t i = 0; i < curves.size(); ++i)
      out.curves.push_back(ReadCurve(curves[i], place + "/curves/" + std::to_string(i)));
    // Without a given length the clip lasts until its latest key: curves ending at 0.5 and 1.2
    // seconds give 1.2, and no curves give 0. back() relies on ReadCurve refusing an empty key
    // list. A given length may be shorter, cutting off later keys, or longer, holding the last
    // values.
    float last = 0.0f;
    for (const AnimationCurve& c : out.curves) last = std::max(last, c.keys.back().time);
    out.length = clip.contains("length") ? Number(clip["length"], place + "/length") : last;
    if (out.length < 0.0f) Fail(place + "/length", "a clip cannot last less than 0 seconds");
    return out;
  }

  // Leaves `property` untouched when the name is unknown; the caller must check the result.
  static bool PropertyNamed(std::string_view name, AnimatedProperty& property) {
    static constexpr std::pair<std::string_view, AnimatedProperty> names[] = {
        {"localPosition", AnimatedProperty::LocalPosition}, {"localScale", AnimatedProperty::LocalScale},
        {"localRotation", AnimatedProperty::LocalRotation}, {"color", AnimatedProperty::Color},
        {"alpha", AnimatedProperty::Alpha},                 {"active", AnimatedProperty::Active}};
    for (const auto& [n, p] : names) {
      if (n == name) {
        property = p;
        return true;
      }
    }
    return false;
  }

  AnimationCurve ReadCurve(const json& curve, const std::string& place) const {
    if (!curve.is_object()) Fail(place, "expected a curve object, got " + curve.dump());
    CheckKeys(curve, place, {"path", "property", "interpolation", "keys"});
    AnimationCurve out;
    if (curve.contains("path")) out.path = Text(curve["path"], place + "/path");
    const std::string property = Text(Member(curve, place, "property"), place + "/property");
    if (!PropertyNamed(property, out.property))
      Fail(place + "/property",
           "unknown property \"" + property + "\" (localPosition, localScale, localRotation, color, alpha, active)");
    if (curve.contains("interpolation")) {
      const std::string mode = Text(curve["interpolation"], place + "/interpolation");
      if (mode != "linear" && mode != "constant")
        Fail(place + "/interpolation", "expected \"linear\" or \"constant\", got \"" + mode + "\"");
      out.constant = mode == "constant";
    }
    // This comes after the interpolation is read, so it overrides even "linear": on and off are
    // stored as 1 and 0, and a blend between them has no meaning.
    if (out.property == AnimatedProperty::Active) out.constant = true;
    const json& keys = Member(curve, place, "keys");
    if (!keys.is_array() || keys.empty()) Fail(place + "/keys", "expected a list of one or more keys, got " + keys.dump());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string at = place + "/keys/" + std::to_string(i);
      int components = 0;
      out.keys.push_back(ReadKey(keys[i], out.property, at, components));
      // The first key fixes the number of values for the curve, so [x, y] followed by [x, y, z] is
      // refused.
      if (i == 0) out.components = components;
      if (components != out.components) Fail(at, "every key of a curve gives the same number of values");
      // Equal times are allowed and make a jump. With keys 0, 5 and 9 at 0, 1 and 1 seconds, the
      // value climbs towards 5 just before 1 second and is 9 from 1 second on.
      if (i > 0 && out.keys[i].time < out.keys[i - 1].time) Fail(at + "/0", "key times must not go back");
    }
    return out;
  }

  // Takes the short and the long form of a key and reports through `components` how many values it
  // gave. The pointers refer into the document, and Fail not returning means both are set once the
  // branches are done.
  AnimationKey ReadKey(const json& key, AnimatedProperty property, const std::string& place, int& components) const {
    const json* time = nullptr;
    const json* value = nullptr;
    if (key.is_array() && key.size() == 2) {
      time = &key[0];
      value = &key[1];
    } else if (key.is_object() && key.contains("time") && key.contains("value")) {
      time = &key["time"];
      value = &key["value"];
    } else {
      Fail(place, "expected a key [time, value] or {\"time\", \"value\"}, got " + key.dump());
    }
    AnimationKey out;
    out.time = Number(*time, place + "/time");
    if (out.time < 0.0f) Fail(place + "/time", "a key cannot come before 0 seconds");
    out.value = ReadValue(*value, property, place + "/value", components);
    return out;
  }

  AnimatedValue ReadValue(const json& v, AnimatedProperty property, const std::string& place, int& components) const {
    switch (property) {
      case AnimatedProperty::LocalPosition:
      case AnimatedProperty::LocalScale: {
        if (!v.is_array() || v.size() < 2 || v.size() > 3)
          Fail(place, "expected [x, y] or [x, y, z], got " + v.dump());
        // Starts as zeros, so [x, y] leaves the third value 0, while `components` of 2 records
        // that z was not given.
        AnimatedValue out{};
        for (std::size_t i = 0; i < v.size(); ++i) out[i] = Number(v[i], place);
        components = static_cast<int>(v.size());
        return out;
      }
      case AnimatedProperty::Color: {
        // The colour codec asks for a context that resolves scene objects; a colour refers to
        // none, so this one answers null.
        struct NoRefs : FieldContext {
          SceneObject* ResolveObject(const Json&) const override { return nullptr; }
          Json DescribeObject(const SceneObject*) const override { return nullptr; }
        } ctx;
        Color c;
        try {
          FieldCodec<Color>::Read(c, v, ctx);
        } catch (const std::exception& e) {
          // The codec does not know where in the document it is reading, so its message is thrown
          // again with the key's place.
          Fail(place, e.what());
        }
        components = 4;
        return {c.r, c.g, c.b, c.a};
      }
      case AnimatedProperty::Active:
        components = 1;
        return {Flag(v, place) ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
      case AnimatedProperty::LocalRotation:
      case AnimatedProperty::Alpha:
        components = 1;
        return {Number(v, place), 0.0f, 0.0f, 0.0f};
    }
    Fail(place, "unknown property");
  }

  void ReadStates(const json& states, AnimatorController& out) const {
    if (!states.is_array() || states.empty()) Fail("/states", "expected a list of one or more states, got " + states.dump());
    for (std::size_t i = 0; i < states.size(); ++i) {
      const std::string place = "/states/" + std::to_string(i);
      const json& s = states[i];
      if (!s.is_object()) Fail(place, "expected a state object, got " + s.dump());
      CheckKeys(s, place, {"name", "clip", "loop", "speed"});
      AnimatorState state;
      state.name = Text(Member(s, place, "name"), place + "/name");
      // FindState sees only the states added so far, so each is compared with those before it.
      // Names must be unique because a lookup returns the first match.
      if (out.FindState(state.name) >= 0) Fail(place + "/name", "a second state named \"" + state.name + "\"");
      if (s.contains("clip")) state.clip = ClipIndex(s["clip"], state.name, place + "/clip", out);
      if (s.contains("loop")) state.loop = Flag(s["loop"], place + "/loop");
      if (s.contains("speed")) state.speed = Number(s["speed"], place + "/speed");
      out.states.push_back(std::move(state));
    }
  }

  int ClipIndex(const json& clip, const std::string& stateName, const std::string& place, AnimatorController& out) const {
    // An inline clip is appended, so with three clips already there it gets index 3. Later states
    // can use it by its state's name, but a clip of the same name earlier in the list is found
    // first.
    if (clip.is_object()) {  // an inline clip, named after its state
      out.clips.push_back(ReadClip(clip, stateName, place));
      return static_cast<int>(out.clips.size()) - 1;
    }
    const std::string name = Text(clip, place);
    for (std::size_t i = 0; i < out.clips.size(); ++i)
      if (out.clips[i].name == name) return static_cast<int>(i);
    // Only reached when no clip matched; the error lists the names that would have worked at this
    // point.
    std::string known;
    for (const AnimationClip& c : out.clips) known += (known.empty() ? "" : ", ") + c.name;
    Fail(place, "no clip named \"" + name + "\" (clips: " + (known.empty() ? "none" : known) + ")");
  }

  int StateIndex(const AnimatorController& out, const std::string& name, const std::string& place) const {
    const int index = out.FindState(name);
    if (index >= 0) return index;
    std::string known;
    for (const AnimatorState& s : out.states) known += (known.empty() ? "" : ", ") + s.name;
    Fail(place, "no state named \"" + name + "\" (states: " + known + ")");
  }

  void ReadTransitions(const json& transitions, AnimatorController& out) const {
    if (!transitions.is_array()) Fail("/transitions", "expected a list of transitions, got " + transitions.dump());
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      const std::string place = "/transitions/" + std::to_string(i);
      const json& t = transitions[i];
      if (!t.is_object()) Fail(place, "expected a transition object, got " + t.dump());
      CheckKeys(t, place, {"from", "to", "trigger", "exitTime"});
      AnimatorTransition transition;
      const std::string from = Text(Member(t, place, "from"), place + "/from");
      // "any" is recognised before state names are searched, so as a `from` it always means every
      // state, even if a state bears that name.
      transition.from = from == "any" ? AnimatorTransition::kAnyState : StateIndex(out, from, place + "/from");
      transition.to = StateIndex(out, Text(Member(t, place, "to"), place + "/to"), place + "/to");
      if (t.contains("trigger")) transition.trigger = Text(t["trigger"], place + "/trigger");
      if (t.contains("exitTime")) {
        // Exit time is a part of the clip's length: true means 1.0, its end, and 0.5 on a 2 second
        // clip means from 1 second on. A negative value marks "no exit time", which is what false
        // stores, and so negative numbers are refused.
        const json& e = t["exitTime"];
        if (e.is_boolean()) {
          transition.exitTime = e.get<bool>() ? 1.0f : -1.0f;
        } else {
          transition.exitTime = Number(e, place + "/exitTime");
          if (transition.exitTime < 0.0f) Fail(place + "/exitTime", "expected true or a part of the clip, 0 or more");
        }
      }
      // An exitTime of false without a trigger ends up here too. From "any" such a transition is
      // an error; from a named state it waits for the end of the clip.
      if (transition.trigger.empty() && transition.exitTime < 0.0f) {
        if (transition.from == AnimatorTransition::kAnyState)
          Fail(place, "a transition from \"any\" needs a trigger");
        transition.exitTime = 1.0f;  // no condition at all: at the end of the clip
      }
      out.transitions.push_back(std::move(transition));
    }
  }

  std::string source_;
};

}  // namespace

// Holds the first value up to the first key and the last value from the last key on; in between,
// it finds the first key later than `time` and works from the one before it. The scan relies on
// key times not going back, which ReadCurve enforces.
AnimatedValue AnimationCurve::At(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& next = keys[i];
    if (time >= next.time) continue;
    const AnimationKey& previous = keys[i - 1];
    // A constant curve keeps the earlier key's value until the next key's time is reached. The
    // second test keeps the division below from a zero or negative span.
    if (constant || next.time <= previous.time) return previous.value;
    // With keys 10 at 1 second and 20 at 3 seconds, a time of 1.5 gives t = 0.25 and a value of
    // 12.5.
    const float t = (time - previous.time) / (next.time - previous.time);
    AnimatedValue out{};
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = Lerp(previous.value[k], next.value[k], t);
    return out;
  }
  return keys.back().value;
}

// Also used while the states are still being read, when it searches only those added so far.
// Callers must test for -1 before using the result as an index.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Animator::SetTrigger asks this first, so a name that no transition waits for is reported and
// never queued.
bool AnimatorController::UsesTrigger(std::string_view trigger) const {
  return std::any_of(transitions.begin(), transitions.end(), [&](const AnimatorTransition& t) { return t.trigger == trigger; });
}

// Null covers both a state outside the list, such as the -1 playback holds before it enters one,
// and a state without a clip. The pointer refers into `clips`, and WriteClip subtracts the start
// of that list from it to get the clip's index, so it must not become a copy.
const AnimationClip* AnimatorController::ClipOf(int state) const {
  if (state < 0 || static_cast<std::size_t>(state) >= states.size()) return nullptr;
  const int clip = states[static_cast<std::size_t>(state)].clip;
  return clip >= 0 ? &clips[static_cast<std::size_t>(clip)] : nullptr;
}

AnimatorController ParseController(const nlohmann::json& doc, const std::string& source) {
  return ControllerReader(source).Read(doc);
}

}  // namespace pd::engine
