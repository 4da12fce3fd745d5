/*
 * Writes an animated value into the scene. ApplyCurve first has Resolve fill the CurveTarget with
 * the object and, for colour and alpha, the component that holds them; the target is the caller's
 * and carries these lookups from one call to the next. Transform and active values then go
 * straight to the object. Colours go through a direct pointer when there is one, and otherwise
 * through a registered field as JSON.
 */
#include "engine/animation/CurveTargets.h"

#include "platform/FieldCodecs.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"
#include "platform/WorldText.h"

namespace pd::engine {
namespace {

// Colour and alpha values carry no references.
struct PlainValues : FieldContext {
  SceneObject* ResolveObject(const Json&) const override { throw FieldError("no references in animated values"); }
  Json DescribeObject(const SceneObject*) const override { return nullptr; }
};

// Found by type name, so the UI needs no header here.
constexpr const char* kColorHolders[] = {"Image", "Text"};

// Goes through the component's whole lineage, so a field registered by a base type is found too;
// the first match wins.
const FieldInfo* FieldOf(const Component& component, std::string_view name) {
  for (const ComponentType* type : component.Type().Lineage())
    if (const FieldInfo* field = type->FindField(name)) return field;
  return nullptr;
}

// Tries sprite, world text, Image and Text in that order, and the first one found wins. Exactly
// one of color and field is set on success, which is what ReadColor and WriteColor rely on to
// choose their way.
bool FindColorHolder(SceneObject& object, CurveTarget& target) {
  target.alphaField = false;
  target.field = nullptr;
  // The engine's own colour holders are written without a trip through JSON.
  if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
    target.holder = sprite;
    target.color = &sprite->color;
    return true;
  }
  if (auto* text = object.GetComponent<WorldText>()) {
    target.holder = text;
    target.color = &text->color;
    return true;
  }
  target.color = nullptr;
  for (const char* typeName : kColorHolders) {
    Component* holder = object.FindComponent(typeName);
    const FieldInfo* field = holder ? FieldOf(*holder, "color") : nullptr;
    // A field without a setter cannot be animated, so it is passed over and the next type name is
    // tried.
    if (field && field->set) {
      target.holder = holder;
      target.field = field;
      target.alphaField = false;
      return true;
    }
  }
  return false;
}

bool FindAlphaHolder(SceneObject& object, CurveTarget& target) {
  if (Component* group = object.FindComponent("CanvasGroup")) {
    const FieldInfo* field = FieldOf(*group, "alpha");
    if (field && field->set) {
      target.holder = group;
      // WriteColor and ReadColor look at color first, so no old pointer may stay beside the field.
      target.color = nullptr;
      target.field = field;
      target.alphaField = true;
      return true;
    }
  }
  return FindColorHolder(object, target);
}

const char* PropertyName(AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::LocalPosition: return "localPosition";
    case AnimatedProperty::LocalScale: return "localScale";
    case AnimatedProperty::LocalRotation: return "localRotation";
    case AnimatedProperty::Color: return "color";
    case AnimatedProperty::Alpha: return "alpha";
    case AnimatedProperty::Active: return "active";
  }
  return "?";
}

// Fills in only what is still empty: the object first, then the holder on it. On failure it
// returns false with the end of a log sentence in fault.
bool Resolve(SceneObject& owner, const AnimationCurve& curve, CurveTarget& target, std::string& fault) {
  if (!target.object) target.object = curve.path.empty() ? &owner : owner.FindChild(curve.path);
  if (!target.object) {
    fault = "has no child \"" + curve.path + "\"";
    return false;
  }
  const bool needsHolder = curve.property == AnimatedProperty::Color || curve.property == AnimatedProperty::Alpha;
  // The raw colour pointer is used only after this check has seen a live holder; an empty holder
  // reference leads to a new search, which sets the pointer again.
  if (!needsHolder || target.holder) return true;
  const bool found = curve.property == AnimatedProperty::Color ? FindColorHolder(*target.object, target)
                                                                : FindAlphaHolder(*target.object, target);
  if (!found)
    fault = "object '" + target.object->Name() + "' has no " +
            (curve.property == AnimatedProperty::Alpha ? "CanvasGroup, " : "") + "SpriteRenderer, WorldText, Image or Text";
  return found;
}

// Needs a resolved target whose field, if used, is a whole colour; a lone alpha field must not
// come here.
Color ReadColor(const CurveTarget& target) {
  if (target.color) return *target.color;
  const PlainValues ctx;
  Color c;
  FieldCodec<Color>::Read(c, target.field->get(*target.holder, ctx), ctx);
  return c;
}

void WriteColor(const CurveTarget& target, Color c) {
  if (target.color) {
    *target.color = c;
    return;
  }
  target.field->set(*target.holder, Json::array({c.r, c.g, c.b, c.a}), PlainValues{});
}

// With two components z keeps its current value: keys [1, 2] on a vector with z 5 give (1, 2, 5).
Vec3 Keyed(Vec3 current, const AnimatedValue& v, int components) {
  return {v[0], v[1], components > 2 ? v[2] : current.z};
}

}  // namespace

void ApplyCurve(SceneObject& owner, const AnimationClip& clip, const AnimationCurve& curve, const AnimatedValue& value,
                CurveTarget& target) {
  std::string fault;
  // Only the warning is limited to once. The search is repeated at every call, so a child or
  // component added later is picked up.
  if (!Resolve(owner, curve, target, fault)) {
    if (!target.reported)
      Log::Warning("Animator on '" + owner.Name() + "': clip '" + clip.name + "' keys " + PropertyName(curve.property) +
                   " but " + fault);
    target.reported = true;
    return;
  }
  SceneObject& object = *target.object;
  Transform& t = object.GetTransform();
  switch (curve.property) {
    case AnimatedProperty::LocalPosition:
      t.SetLocalPosition(Keyed(t.LocalPosition(), value, curve.components));
      break;
    case AnimatedProperty::LocalScale:
      t.SetLocalScale(Keyed(t.LocalScale(), value, curve.components));
      break;
    case AnimatedProperty::LocalRotation:
      t.SetLocalRotation(value[0]);
      break;
    case AnimatedProperty::Color:
      WriteColor(target, {value[0], value[1], value[2], value[3]});
      break;
    case AnimatedProperty::Alpha:
      if (target.alphaField) {
        target.field->set(*target.holder, Json(value[0]), PlainValues{});
      } else {
        // The colour is read back first so that only its alpha changes: (1, 0.5, 0, 1) with a
        // value of 0.25 becomes (1, 0.5, 0, 0.25).
        WriteColor(target, ReadColor(target).WithAlpha(value[0]));
      }
      break;
    case AnimatedProperty::Active:
      // Values above 0.5 mean active, 0.5 itself does not. SetActive is called only on a change,
      // so a value held over many frames does not repeat the call.
      if (object.ActiveSelf() != (value[0] > 0.5f)) object.SetActive(value[0] > 0.5f);
      break;
  }
}

}  // namespace pd::engine
