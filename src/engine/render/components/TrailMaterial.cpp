// Trail materials: colour stops along a trail's age, and how they are written in files.
#include <algorithm>

#include "platform/FieldCodecs.h"
#include "platform/TrailRenderer.h"

namespace pd {
namespace {

Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Returns by value what the codec writes through a reference, so a colour can be read inside a
// stop's initialiser.
Color ReadColor(const Json& j, const FieldContext& ctx) {
  Color c;
  FieldCodec<Color>::Read(c, j, ctx);
  return c;
}

// [C, C, ...] spread evenly from head to tail, or [[AGE, C], ...] with ages rising 0..1.
std::vector<TrailMaterial::Stop> ReadGradient(const Json& j, const FieldContext& ctx) {
  // Two stops are the minimum: the even spread below divides by size - 1, which would be zero for
  // one.
  if (!j.is_array() || j.size() < 2) throw FieldError("expected a gradient of two or more colours, got " + j.dump());
  std::vector<TrailMaterial::Stop> stops;
  // The first entry decides the form for the whole list. A number followed by something other than
  // a number is an age with its colour; two plain numbers are not, so such an entry goes to the
  // colour reader.
  const bool aged = j[0].is_array() && j[0].size() == 2 && j[0][0].is_number() && !j[0][1].is_number();
  for (std::size_t i = 0; i < j.size(); ++i) {
    try {
      if (aged) {
        if (!j[i].is_array() || j[i].size() != 2 || !j[i][0].is_number())
          throw FieldError("expected [age, colour], got " + j[i].dump());
        stops.push_back({j[i][0].get<float>(), ReadColor(j[i][1], ctx)});
      } else {
        // Three colours land at ages 0, 0.5 and 1.
        stops.push_back({static_cast<float>(i) / static_cast<float>(j.size() - 1), ReadColor(j[i], ctx)});
      }
    } catch (const FieldError& e) {
      // Adds the entry's index, counted from 0, to errors from the colour reader as well as those
      // thrown above.
      throw FieldError("gradient stop " + std::to_string(i) + ": " + e.what());
    }
  }
  // Equal neighbouring ages pass and give a hard colour change, as AddLayer skips the empty span
  // between them.
  for (std::size_t i = 1; i < stops.size(); ++i)
    if (stops[i].age < stops[i - 1].age) throw FieldError("gradient ages must rise from head to tail, got " + j.dump());
  // Together with the rising order this keeps every age within 0..1 and leaves no part of the
  // trail without a colour.
  if (stops.front().age != 0.0f || stops.back().age != 1.0f)
    throw FieldError("a gradient runs from age 0 (head) to age 1 (tail), got " + j.dump());
  return stops;
}

}  // namespace

TrailMaterial TrailMaterial::HeadTail(Color head, Color tail, float widthScale) {
  TrailMaterial m;
  m.stops = {{0.0f, head}, {1.0f, tail}};
  m.widthScale = widthScale;
  return m;
}

Color TrailMaterial::At(float age) const {
  if (stops.empty()) return {};
  const float t = Clamp01(age);
  if (t <= stops.front().age) return stops.front().color;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const Stop& a = stops[i - 1];
    const Stop& b = stops[i];
    if (t <= b.age) return b.age > a.age ? Mix(a.color, b.color, (t - a.age) / (b.age - a.age)) : b.color;
  }
  return stops.back().color;
}

namespace {
Json WriteMaterial(const TrailMaterial& m, const FieldContext& ctx) {
  Json out = Json::object();
  // Two stops are written without ages, because HeadTail and ReadMaterial both put a pair at
  // exactly 0 and 1.
  if (m.stops.size() == 2) {
    out["head"] = FieldCodec<Color>::Write(m.stops[0].color, ctx);
    out["tail"] = FieldCodec<Color>::Write(m.stops[1].color, ctx);
  } else {
    Json gradient = Json::array();
    for (const TrailMaterial::Stop& s : m.stops) gradient.push_back(Json::array({s.age, FieldCodec<Color>::Write(s.color, ctx)}));
    out["gradient"] = std::move(gradient);
  }
  out["width"] = m.widthScale;
  // AddTrail draws dots only for a spacing above 0, so a solid layer leaves the key out.
  if (m.dotSpacing > 0.0f) out["dots"] = m.dotSpacing;
  return out;
}

void ReadMaterial(TrailMaterial& m, const Json& j, const FieldContext& ctx) {
  // Everything is parsed into a local and moved into m at the end, so a throw leaves m unchanged.
  // Keys left out take TrailMaterial's defaults, not m's earlier values.
  TrailMaterial read;
  // An array here is always one colour; a list of colours has to sit under "gradient".
  if (j.is_string() || j.is_array()) {  // a bare colour: that colour fading out
    const Color head = ReadColor(j, ctx);
    read.stops = {{0.0f, head}, {1.0f, head.WithAlpha(0.0f)}};
    m = std::move(read);
    return;
  }
  if (!j.is_object()) throw FieldError("expected a trail material {\"head\", \"tail\"} or {\"gradient\"}, got " + j.dump());
  // Unknown keys are refused, so a misspelt one raises an error rather than being dropped
  // silently.
  for (const auto& [key, value] : j.items()) {
    if (key != "head" && key != "tail" && key != "gradient" && key != "width" && key != "dots")
      throw FieldError("unknown trail material key \"" + key + "\" (head, tail, gradient, width, dots)");
  }
  if (j.contains("gradient")) {
    if (j.contains("head") || j.contains("tail")) throw FieldError("a trail material has a gradient or head and tail, not both");
    read.stops = ReadGradient(j["gradient"], ctx);
  } else if (j.contains("head")) {
    const Color head = ReadColor(j["head"], ctx);
    // Without a tail, the head's own colour fades to zero alpha, the same result as the bare
    // colour form.
    read.stops = {{0.0f, head}, {1.0f, j.contains("tail") ? ReadColor(j["tail"], ctx) : head.WithAlpha(0.0f)}};
  } else {
    // A tail without a head also ends here.
    throw FieldError("a trail material needs \"head\" (and \"tail\") or \"gradient\", got " + j.dump());
  }
  if (j.contains("width")) {
    if (!j["width"].is_number() || j["width"].get<float>() < 0.0f)
      throw FieldError("expected a width of 0 or more, got " + j["width"].dump());
    read.widthScale = j["width"].get<float>();
  }
  if (j.contains("dots")) {
    if (!j["dots"].is_number() || j["dots"].get<float>() < 0.0f)
      throw FieldError("expected a dot spacing of 0 or more (layer widths), got " + j["dots"].dump());
    read.dotSpacing = j["dots"].get<float>();
  }
  m = std::move(read);
}

// Bridges the untyped codec interface to the functions above; the pointers passed in must point to
// TrailMaterial objects, as the casts check nothing.
class TrailMaterialCodec final : public ValueCodec {
 public:
  Json Write(const void* value, const FieldContext& ctx) const override {
    return WriteMaterial(*static_cast<const TrailMaterial*>(value), ctx);
  }
  void Read(void* value, const Json& j, const FieldContext& ctx) const override {
    ReadMaterial(*static_cast<TrailMaterial*>(value), j, ctx);
  }
  void Copy(void* to, const void* from, const FieldContext&) const override {
    *static_cast<TrailMaterial*>(to) = *static_cast<const TrailMaterial*>(from);
  }
};
}  // namespace

const ValueCodec& FieldCodecOf(std::type_identity<TrailMaterial>) {
  // The codec holds no state, so one instance, built on the first call, serves all callers and the
  // returned reference stays valid until static objects are destroyed at exit.
  static const TrailMaterialCodec codec;
  return codec;
}

}  // namespace pd
