#pragma once
// The JSON side of the field registry, for the engine, the automation protocol and the few
// files that write a codec of their own: the codecs, the type descriptions they fill and the
// context that reads and shows references. Behaviour headers include platform/Fields.h only.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Fields.h"
#include "platform/Math.h"

namespace pd {

using Json = nlohmann::json;

/// The value a JsonText carries (null when empty).
inline Json ParseJsonText(const JsonText& text) { return text.IsNull() ? Json(nullptr) : Json::parse(text.Text()); }
/// A value as JsonText (empty for null).
inline JsonText ToJsonText(const Json& value) { return value.is_null() ? JsonText{} : JsonText(value.dump()); }

/// How references are written and read: the scene loader, copies and the protocol supply one.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  /// The object a reference names (a path string, or {"template": NAME}); nullptr for null.
  /// Throws FieldError when it names nothing.
  virtual SceneObject* ResolveObject(const Json& ref) const = 0;
  /// The text a reference is shown as (a path, or a template name).
  virtual Json DescribeObject(const SceneObject* object) const = 0;
  /// During a copy: the copy of an object inside the copied tree, or the object itself.
  virtual SceneObject* Remap(SceneObject* object) const { return object; }
  virtual Component* Remap(Component* component) const { return component; }
};

class ValueCodec {
 public:
  virtual ~ValueCodec() = default;
  /// The value at `value` as JSON.
  virtual Json Write(const void* value, const FieldContext& ctx) const = 0;
  /// Replaces the value at `value`; throws FieldError saying what was expected.
  virtual void Read(void* value, const Json& j, const FieldContext& ctx) const = 0;
  /// Copies `from` over `to`, references remapped into a copied tree.
  virtual void Copy(void* to, const void* from, const FieldContext& ctx) const = 0;
};

/// Typed access to a value type's codec. The basic types are written out here; every other
/// type goes through its registered codec (CodecFor).
template <class T, class Enable = void>
struct FieldCodec {
  static Json Write(const T& v, const FieldContext& ctx) { return CodecFor<T>().Write(&v, ctx); }
  static void Read(T& v, const Json& j, const FieldContext& ctx) { CodecFor<T>().Read(&v, j, ctx); }
  static void Copy(T& to, const T& from, const FieldContext& ctx) { CodecFor<T>().Copy(&to, &from, ctx); }
};

namespace detail {
/// Whether a JSON whole number is a value of T (never wrapped into one).
template <class T>
bool FitsIn(const Json& j) {
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  const std::int64_t v = j.get<std::int64_t>();
  if constexpr (std::is_signed_v<T>) {
    return v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
           v <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
  } else {
    return v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  }
}
/// Whether a JSON number stays finite as a T (1e39 is a double but no float).
template <class T>
bool FitsInFloat(const Json& j) {
  const double v = j.get<double>();
  return std::isfinite(v) && std::abs(v) <= static_cast<double>(std::numeric_limits<T>::max());
}
template <class T>
std::string TypeRange() {
  if constexpr (std::is_integral_v<T>) {
    return std::to_string(std::numeric_limits<T>::lowest()) + " to " + std::to_string(std::numeric_limits<T>::max());
  } else {
    return "±" + Json(static_cast<double>(std::numeric_limits<T>::max())).dump();
  }
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
  static Json Write(const T& v, const FieldContext&) { return v; }
  static void Read(T& v, const Json& j, const FieldContext&) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
    } else if constexpr (std::is_arithmetic_v<T>) {
      if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
      if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) throw FieldError("expected a whole number, got " + j.dump());
        if (!detail::FitsIn<T>(j))
          throw FieldError(j.dump() + " does not fit its whole-number type: expected " + detail::TypeRange<T>());
      } else if (!detail::FitsInFloat<T>(j)) {
        throw FieldError(j.dump() + " is out of range: expected a finite number within " + detail::TypeRange<T>());
      }
    } else {
      if (!j.is_string()) throw FieldError("expected a text, got " + j.dump());
    }
    v = j.get<T>();
  }
  static void Copy(T& to, const T& from, const FieldContext&) { to = from; }
};

namespace detail {
inline std::vector<float> ReadFloats(const Json& j, size_t minCount, size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    throw FieldError(std::string("expected ") + what + ", got " + j.dump());
  std::vector<float> out;
  for (const Json& e : j) {
    if (!e.is_number()) throw FieldError(std::string("expected numbers in ") + what + ", got " + j.dump());
    if (!FitsInFloat<float>(e))
      throw FieldError(e.dump() + " in " + what + " is out of range: expected a finite number within " +
                       TypeRange<float>());
    out.push_back(e.get<float>());
  }
  return out;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  static Json Write(const Vec2& v, const FieldContext&) { return Json::array({v.x, v.y}); }
  static void Read(Vec2& v, const Json& j, const FieldContext&) {
    const auto f = detail::ReadFloats(j, 2, 3, "[x, y]");
    v = {f[0], f[1]};
  }
  static void Copy(Vec2& to, const Vec2& from, const FieldContext&) { to = from; }
};

template <>
struct FieldCodec<Vec3> {
  static Json Write(const Vec3& v, const FieldContext&) { return Json::array({v.x, v.y, v.z}); }
  static void Read(Vec3& v, const Json& j, const FieldContext&) {
    const auto f = detail::ReadFloats(j, 2, 3, "[x, y, z]");
    v = {f[0], f[1], f.size() > 2 ? f[2] : 0.0f};
  }
  static void Copy(Vec3& to, const Vec3& from, const FieldContext&) { to = from; }
};

/// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] (0..1).
template <>
struct FieldCodec<Color> {
  static Json Write(const Color& c, const FieldContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
  static void Read(Color& c, const Json& j, const FieldContext&) {
    if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
      const std::string s = j.get<std::string>();
      const bool hex = s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || !hex)
        throw FieldError("expected a colour #rrggbb or #rrggbbaa in hexadecimal digits, got " + j.dump());
      auto part = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
      c = {part(1), part(3), part(5), s.size() == 9 ? part(7) : 1.0f};
      return;
    }
    const auto f = detail::ReadFloats(j, 3, 4, "[r, g, b, a]");
    c = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
  }
  static void Copy(Color& to, const Color& from, const FieldContext&) { to = from; }
};

/// A ValueCodec from a FieldCodec: how a .cpp that writes a value type's FieldCodec hands it out.
template <class T>
class TypedCodec final : public ValueCodec {
 public:
  Json Write(const void* value, const FieldContext& ctx) const override {
    return Codec::Write(*static_cast<const T*>(value), ctx);
  }
  void Read(void* value, const Json& j, const FieldContext& ctx) const override {
    Codec::Read(*static_cast<T*>(value), j, ctx);
  }
  void Copy(void* to, const void* from, const FieldContext& ctx) const override {
    Codec::Copy(*static_cast<T*>(to), *static_cast<const T*>(from), ctx);
  }

 private:
  using Codec = FieldCodec<T>;
};

/// One registered field (or property) of a component type.
struct FieldInfo {
  std::string name;
  std::function<Json(const Component&, const FieldContext&)> get;
  std::function<void(Component&, const Json&, const FieldContext&)> set;        // empty: read-only
  std::function<void(const Component&, Component&, const FieldContext&)> copy;  // empty: not copied
};

/// A run-wide value (a static field) registered under its class.
struct StaticInfo {
  std::string name;
  std::function<Json(const FieldContext&)> get;
  std::function<void(const Json&, const FieldContext&)> set;
  std::function<void()> reset;  // back to the value it had when registered (a restart)
};

/// A public operation, callable from a button binding or the protocol's `call`.
struct OperationInfo {
  std::string name;
  int arity = 0;
  std::function<void(Component&, const Json& argument)> invoke;
};

/// A small number per component type, counted up as types are described (see ComponentCast).
std::uint32_t NextComponentTypeSerial();

/// The description of one component type: its name, how to make one, its fields.
struct ComponentType {
  std::string name;
  std::uint32_t serial = NextComponentTypeSerial();
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<StaticInfo> statics;
  std::vector<OperationInfo> operations;
  const ComponentType* base = nullptr;  // fields of a base type are listed there

  const FieldInfo* FindField(std::string_view n) const;
  const StaticInfo* FindStatic(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
  /// Every field name, own and inherited (for "no such field; these exist" errors).
  std::vector<std::string> FieldNames() const;
  /// This type and its bases, most derived first.
  std::vector<const ComponentType*> Lineage() const;
  /// True when this type or one of its bases has that name (a base type's name answers too).
  bool Answers(std::string_view typeName) const;
};

}  // namespace pd
