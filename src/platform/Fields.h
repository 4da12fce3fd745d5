#pragma once
// The field registry: each component type lists its fields, run-wide statics and public
// operations by their own names, once. Scene files, copies and the automation protocol's
// get/set/call all go through it.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace pd {

class Component;
class SceneObject;
using Json = nlohmann::json;

/// Thrown by field reads and writes with a message that names the field and what was expected.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

/// Encodes a field type to and from JSON and copies it with references remapped.
/// Specialised for every type a field may have; add one for a new type.
template <class T, class Enable = void>
struct FieldCodec;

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
      }
    } else {
      if (!j.is_string()) throw FieldError("expected a text, got " + j.dump());
    }
    v = j.get<T>();
  }
  static void Copy(T& to, const T& from, const FieldContext&) { to = from; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Json Write(const T& v, const FieldContext&) { return static_cast<int>(v); }
  static void Read(T& v, const Json& j, const FieldContext&) {
    if (!j.is_number_integer()) throw FieldError("expected a whole number, got " + j.dump());
    v = static_cast<T>(j.get<int>());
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

template <>
struct FieldCodec<Color> {
  static Json Write(const Color& c, const FieldContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
  static void Read(Color& c, const Json& j, const FieldContext&) {
    if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
      const std::string s = j.get<std::string>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw FieldError("expected #rrggbb[aa], got " + s);
      auto part = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
      c = {part(1), part(3), part(5), s.size() == 9 ? part(7) : 1.0f};
      return;
    }
    const auto f = detail::ReadFloats(j, 3, 4, "[r, g, b, a]");
    c = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
  }
  static void Copy(Color& to, const Color& from, const FieldContext&) { to = from; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static Json Write(const std::vector<T>& v, const FieldContext& ctx) {
    Json out = Json::array();
    for (const T& e : v) out.push_back(FieldCodec<T>::Write(e, ctx));
    return out;
  }
  static void Read(std::vector<T>& v, const Json& j, const FieldContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list, got " + j.dump());
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(out[i], j[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    v = std::move(out);
  }
  static void Copy(std::vector<T>& to, const std::vector<T>& from, const FieldContext& ctx) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(to[i], from[i], ctx);
  }
};

/// One registered field (or property) of a component type.
struct FieldInfo {
  std::string name;
  std::function<Json(const Component&, const FieldContext&)> get;
  std::function<void(Component&, const Json&, const FieldContext&)> set;  // empty: read-only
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

/// The description of one component type: its name, how to make one, its fields.
/// A small number per component type, counted up as types are described (see ComponentCast).
std::uint32_t NextComponentTypeSerial();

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
};

namespace detail {
template <class A>
A ReadArgument(const Json& j) {
  A value{};
  struct NoRefs : FieldContext {
    SceneObject* ResolveObject(const Json&) const override { throw FieldError("no references here"); }
    Json DescribeObject(const SceneObject*) const override { return nullptr; }
  } ctx;
  FieldCodec<std::decay_t<A>>::Read(value, j, ctx);
  return value;
}
}  // namespace detail

/// Filled by a component type's static Describe(Fields<T>&): the one place listing its keys.
template <class T>
class Fields {
 public:
  explicit Fields(ComponentType& type) : type_(type) {}

  /// A data field: read from scene files, copied with the object, readable and writable by name.
  template <class V, class C>
    requires std::is_base_of_v<C, T>
  Fields& Field(std::string name, V C::*member) {
    type_.fields.push_back(FieldInfo{
        std::move(name),
        [member](const Component& c, const FieldContext& ctx) {
          return FieldCodec<V>::Write(static_cast<const T&>(c).*member, ctx);
        },
        [member](Component& c, const Json& j, const FieldContext& ctx) {
          FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx);
        },
        [member](const Component& from, Component& to, const FieldContext& ctx) {
          FieldCodec<V>::Copy(static_cast<T&>(to).*member, static_cast<const T&>(from).*member, ctx);
        }});
    return *this;
  }

  /// A computed property (getter and optional setter); not copied.
  template <class V>
  Fields& Property(std::string name, std::function<V(const T&)> getter, std::function<void(T&, V)> setter = {}) {
    FieldInfo info{std::move(name),
                   [getter](const Component& c, const FieldContext& ctx) {
                     return FieldCodec<V>::Write(getter(static_cast<const T&>(c)), ctx);
                   },
                   {},
                   {}};
    if (setter) {
      info.set = [setter](Component& c, const Json& j, const FieldContext& ctx) {
        V v{};
        FieldCodec<V>::Read(v, j, ctx);
        setter(static_cast<T&>(c), v);
      };
    }
    type_.fields.push_back(std::move(info));
    return *this;
  }

  /// A run-wide static value of the class.
  template <class V>
  Fields& Static(std::string name, V* variable) {
    type_.statics.push_back(StaticInfo{
        std::move(name), [variable](const FieldContext& ctx) { return FieldCodec<V>::Write(*variable, ctx); },
        [variable](const Json& j, const FieldContext& ctx) { FieldCodec<V>::Read(*variable, j, ctx); },
        [variable, initial = *variable]() { *variable = initial; }});
    return *this;
  }

  /// A public operation with no argument or one int, float, bool or text argument.
  template <class C>
    requires std::is_base_of_v<C, T>
  Fields& Operation(std::string name, void (C::*op)()) {
    type_.operations.push_back(
        OperationInfo{std::move(name), 0, [op](Component& c, const Json&) { (static_cast<T&>(c).*op)(); }});
    return *this;
  }
  template <class C, class A>
    requires std::is_base_of_v<C, T>
  Fields& Operation(std::string name, void (C::*op)(A)) {
    type_.operations.push_back(OperationInfo{std::move(name), 1, [op](Component& c, const Json& j) {
                                               (static_cast<T&>(c).*op)(detail::ReadArgument<std::decay_t<A>>(j));
                                             }});
    return *this;
  }
  /// A static operation, callable through any instance of the class.
  Fields& Operation(std::string name, void (*op)()) {
    type_.operations.push_back(OperationInfo{std::move(name), 0, [op](Component&, const Json&) { op(); }});
    return *this;
  }

 private:
  ComponentType& type_;
};

/// The type description of T, built once from T::kTypeName and T::Describe.
template <class T>
const ComponentType& TypeOf();

}  // namespace pd

namespace pd {
/// Adds a component type to the run's table of types (scene files name types by it).
void RegisterType(const ComponentType& type);
/// The registered type of that name, or nullptr.
const ComponentType* FindType(std::string_view name);
/// Every registered type, in registration order.
const std::vector<const ComponentType*>& RegisteredTypes();
/// Puts every registered static back to its starting value (a restart).
void ResetStatics();
}  // namespace pd
