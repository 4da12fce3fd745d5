#pragma once
// The field registry: each component type lists its fields, run-wide statics and public
// operations by their own names, once. Scene files, copies and the automation protocol's
// get/set/call all go through it.
//
// This half is what behaviour headers see: a field names its value's codec, and the codec's
// JSON side lives in the engine (platform/FieldCodecs.h), so no behaviour parses the JSON
// library. A value type of one's own gets its codec from a function beside the type,
//   const ValueCodec& FieldCodecOf(std::type_identity<MyType>);
// defined in the .cpp that writes it (found by argument-dependent lookup).
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace pd {

class Component;
class SceneObject;
class FieldContext;
struct ComponentType;

/// Thrown by field reads and writes with a message that names the field and what was expected.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A JSON value carried as its text by a header that holds one (a button's argument, an inline
/// document), so the header needs no JSON library. Empty, also when made from nullptr, stands
/// for JSON null: none given.
class JsonText {
 public:
  JsonText() = default;
  JsonText(std::nullptr_t) {}
  explicit JsonText(std::string text) : text_(std::move(text)) {}
  bool IsNull() const { return text_.empty(); }
  const std::string& Text() const { return text_; }
  bool operator==(const JsonText&) const = default;

 private:
  std::string text_;
};

/// Writes one type's values to JSON, reads them back and copies them with references
/// remapped; one per type, kept for the run (complete in platform/FieldCodecs.h).
class ValueCodec;

/// The codec of field type V: numbers, texts, vectors, colours, enums (by the names of
/// `NamesOf(E)` when there is one, else by number), lists, references, or the type's own.
template <class V>
const ValueCodec& CodecFor();

namespace detail {

/// The engine's codecs of the basic value types (bool, the integers, float, double,
/// std::string, Vec2, Vec3, Color).
template <class V>
const ValueCodec& BasicCodec();
template <>
const ValueCodec& BasicCodec<bool>();
template <>
const ValueCodec& BasicCodec<int>();
template <>
const ValueCodec& BasicCodec<unsigned>();
template <>
const ValueCodec& BasicCodec<long>();
template <>
const ValueCodec& BasicCodec<unsigned long>();
template <>
const ValueCodec& BasicCodec<long long>();
template <>
const ValueCodec& BasicCodec<unsigned long long>();
template <>
const ValueCodec& BasicCodec<float>();
template <>
const ValueCodec& BasicCodec<double>();
template <>
const ValueCodec& BasicCodec<std::string>();
template <>
const ValueCodec& BasicCodec<Vec2>();
template <>
const ValueCodec& BasicCodec<Vec3>();
template <>
const ValueCodec& BasicCodec<Color>();

template <class V>
constexpr bool kIsBasic =
    std::is_same_v<V, bool> || std::is_integral_v<V> || std::is_floating_point_v<V> || std::is_same_v<V, std::string> ||
    std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Color>;

/// An enum by the names of its values in declaration order (none: by number).
const ValueCodec& EnumCodec(std::span<const std::string_view> names, int (*get)(const void* value),
                            void (*set)(void* value, int));

/// How a list codec reaches one std::vector type's elements.
struct ListOps {
  std::size_t (*size)(const void* list);
  const void* (*at)(const void* list, std::size_t i);
  void* (*atMutable)(void* list, std::size_t i);
  void (*resize)(void* list, std::size_t n);
  /// Reads n new elements with `readOne` and only then replaces the list (a failed read keeps it).
  void (*replace)(void* list, std::size_t n, const std::function<void(void* element, std::size_t i)>& readOne);
};
const ValueCodec& ListCodec(const ValueCodec& element, const ListOps& ops);

template <class E>
std::span<const std::string_view> EnumNames() {
  if constexpr (requires { NamesOf(E{}); }) {
    return NamesOf(E{});
  } else {
    return {};
  }
}

template <class V>
struct IsVector : std::false_type {};
template <class V>
struct IsVector<std::vector<V>> : std::true_type {};

template <class V>
const ValueCodec& VectorCodec() {
  using List = std::vector<V>;
  static const ListOps ops{
      [](const void* l) { return static_cast<const List*>(l)->size(); },
      [](const void* l, std::size_t i) -> const void* { return &(*static_cast<const List*>(l))[i]; },
      [](void* l, std::size_t i) -> void* { return &(*static_cast<List*>(l))[i]; },
      [](void* l, std::size_t n) { static_cast<List*>(l)->resize(n); },
      [](void* l, std::size_t n, const std::function<void(void*, std::size_t)>& readOne) {
        List out(n);
        for (std::size_t i = 0; i < n; ++i) readOne(&out[i], i);
        *static_cast<List*>(l) = std::move(out);
      }};
  static const ValueCodec& codec = ListCodec(CodecFor<V>(), ops);
  return codec;
}

/// How a field with a rule takes a value: reads it into a copy, checks the copy and only then
/// stores it (false: refused, the field keeps its value).
struct CheckedValue {
  std::string expected;  // what the rule allows, for the error ("1 to 99")
  std::function<bool(void* value, const std::function<void(void* copy)>& read)> readChecked;
};
const ValueCodec& CheckedCodec(const ValueCodec& inner, CheckedValue checked);

/// Fills a value of the field's type (the engine reads JSON into it).
using FillValue = std::function<void(void* value)>;
/// Hands a value of the field's type on (the engine writes JSON from it).
using UseValue = std::function<void(const void* value)>;

void AddField(ComponentType& type, std::string name, const ValueCodec& codec,
              std::function<const void*(const Component&)> read, std::function<void*(Component&)> write);
/// `set` empty: read-only.
void AddProperty(ComponentType& type, std::string name, const ValueCodec& codec,
                 std::function<void(const Component&, const UseValue&)> get,
                 std::function<void(Component&, const FillValue&)> set);
void AddStatic(ComponentType& type, std::string name, const ValueCodec& codec, void* variable,
               std::function<void()> reset);
/// `argument` null: the operation takes none.
void AddOperation(ComponentType& type, std::string name, const ValueCodec* argument,
                  std::function<void(Component&, const FillValue&)> invoke);

using CreateComponent = std::unique_ptr<Component> (*)();
/// A new type description, kept for the run: `describe` lists its fields.
const ComponentType& MakeType(const char* name, CreateComponent create, const ComponentType* base,
                              void (*describe)(ComponentType&));

}  // namespace detail

template <class V>
const ValueCodec& CodecFor() {
  if constexpr (std::is_enum_v<V>) {
    static const ValueCodec& codec = detail::EnumCodec(
        detail::EnumNames<V>(), [](const void* v) { return static_cast<int>(*static_cast<const V*>(v)); },
        [](void* v, int i) { *static_cast<V*>(v) = static_cast<V>(i); });
    return codec;
  } else if constexpr (detail::IsVector<V>::value) {
    return detail::VectorCodec<typename V::value_type>();
  } else if constexpr (detail::kIsBasic<V>) {
    return detail::BasicCodec<V>();
  } else {
    return FieldCodecOf(std::type_identity<V>{});  // the type's own, declared beside it
  }
}

/// A rule a field's value must keep where the game needs one (a range, a least count).
/// `expected` says what it allows, as an error shows it.
template <class V>
struct Rule {
  std::string expected;
  std::function<bool(const V&)> accepts;
};

namespace detail {
/// A bound as an error shows it: the shortest text that reads back as the same number.
template <class V>
std::string ShowBound(V v) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}
}  // namespace detail

/// lo to hi, both included.
template <class V>
Rule<V> Between(V lo, V hi) {
  return {detail::ShowBound(lo) + " to " + detail::ShowBound(hi), [lo, hi](const V& v) { return v >= lo && v <= hi; }};
}
/// More than lo, up to hi.
template <class V>
Rule<V> AboveUpTo(V lo, V hi) {
  return {"more than " + detail::ShowBound(lo) + " and at most " + detail::ShowBound(hi),
          [lo, hi](const V& v) { return v > lo && v <= hi; }};
}

/// A field type that wraps its value and wants to know of writes (PhysicsField): the registry
/// reads its `Get()` and writes through its `Edit()`, with the codec of its `Value`.
template <class F>
concept EditedField = requires(F& f, const F& cf) {
  typename F::Value;
  { f.Edit() } -> std::same_as<typename F::Value&>;
  { cf.Get() } -> std::same_as<const typename F::Value&>;
};

/// Filled by a component type's static Describe(Fields<T>&): the one place listing its keys.
template <class T>
class Fields {
 public:
  explicit Fields(ComponentType& type) : type_(type) {}

  /// A data field: read from scene files, copied with the object, readable and writable by name.
  template <class V, class C>
    requires(std::is_base_of_v<C, T> && !EditedField<V>)
  Fields& Field(std::string name, V C::*member) {
      detail::AddField(
          type_, std::move(name), CodecFor<V>(),
          [member](const Component& c) -> const void* { return &(static_cast<const T&>(c).*member); },
          [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); });
      return *this;
  }

  /// A data field whose values keep a rule: a value outside it is an error and changes nothing.
  template <class V, class C>
    requires(std::is_base_of_v<C, T> && !EditedField<V>)
  Fields& Field(std::string name, V C::*member, Rule<V> rule) {
      detail::AddField(
          type_, std::move(name), detail::CheckedCodec(CodecFor<V>(), Checked(std::move(rule))),
          [member](const Component& c) -> const void* { return &(static_cast<const T&>(c).*member); },
          [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); });
      return *this;
  }

  /// The same for a field that wants to know of writes: each write goes through its Edit().
  template <EditedField F, class C>
    requires std::is_base_of_v<C, T>
  Fields& Field(std::string name, F C::*member) {
      detail::AddField(
          type_, std::move(name), CodecFor<typename F::Value>(),
          [member](const Component& c) -> const void* { return &(static_cast<const T&>(c).*member).Get(); },
          [member](Component& c) -> void* { return &(static_cast<T&>(c).*member).Edit(); });
      return *this;
  }
  template <EditedField F, class C>
    requires std::is_base_of_v<C, T>
  Fields& Field(std::string name, F C::*member, Rule<typename F::Value> rule) {
      using V = typename F::Value;
      detail::AddField(
          type_, std::move(name), detail::CheckedCodec(CodecFor<V>(), Checked(std::move(rule))),
          [member](const Component& c) -> const void* { return &(static_cast<const T&>(c).*member).Get(); },
          [member](Component& c) -> void* { return &(static_cast<T&>(c).*member).Edit(); });
      return *this;
  }

  /// A computed property (getter and optional setter); not copied.
  template <class V>
  Fields& Property(std::string name, std::function<V(const T&)> getter, std::function<void(T&, V)> setter = {}) {
    std::function<void(Component&, const detail::FillValue&)> set;
    if (setter) {
      set = [setter](Component& c, const detail::FillValue& fill) {
        V v{};
        fill(&v);
        setter(static_cast<T&>(c), v);
      };
    }
    detail::AddProperty(
        type_, std::move(name), CodecFor<V>(),
        [getter](const Component& c, const detail::UseValue& use) {
          const V v = getter(static_cast<const T&>(c));
          use(&v);
        },
        std::move(set));
    return *this;
  }

  /// A run-wide static value of the class.
  template <class V>
  Fields& Static(std::string name, V* variable) {
    detail::AddStatic(type_, std::move(name), CodecFor<V>(), variable,
                      [variable, initial = *variable]() { *variable = initial; });
    return *this;
  }

  /// A public operation with no argument or one int, float, bool or text argument.
  template <class C>
    requires std::is_base_of_v<C, T>
  Fields& Operation(std::string name, void (C::*op)()) {
      detail::AddOperation(type_, std::move(name), nullptr,
                           [op](Component& c, const detail::FillValue&) { (static_cast<T&>(c).*op)(); });
      return *this;
  }
  template <class C, class A>
    requires std::is_base_of_v<C, T>
  Fields& Operation(std::string name, void (C::*op)(A)) {
      using Argument = std::decay_t<A>;
      detail::AddOperation(type_, std::move(name), &CodecFor<Argument>(),
                           [op](Component& c, const detail::FillValue& fill) {
                             Argument argument{};
                             fill(&argument);
                             (static_cast<T&>(c).*op)(argument);
                           });
      return *this;
  }
  /// A static operation, callable through any instance of the class.
  Fields& Operation(std::string name, void (*op)()) {
    detail::AddOperation(type_, std::move(name), nullptr, [op](Component&, const detail::FillValue&) { op(); });
    return *this;
  }

 private:
  /// A rule as the checked codec applies it: read into a copy, check the copy, then store it.
  template <class V>
  static detail::CheckedValue Checked(Rule<V> rule) {
    return detail::CheckedValue{
        std::move(rule.expected),
        [accepts = std::move(rule.accepts)](void* value, const std::function<void(void*)>& read) {
          V copy = *static_cast<const V*>(value);
          read(&copy);
          if (!accepts(copy)) return false;
          *static_cast<V*>(value) = std::move(copy);
          return true;
        }};
  }

  ComponentType& type_;
};

/// The type description of T, built once from T::kTypeName and T::Describe.
template <class T>
const ComponentType& TypeOf();

/// Adds a component type to the run's table of types (scene files name types by it).
void RegisterType(const ComponentType& type);
/// The registered type of that name, or nullptr.
const ComponentType* FindType(std::string_view name);
/// Every registered type, in registration order.
const std::vector<const ComponentType*>& RegisteredTypes();
/// Puts every registered static back to its starting value (a restart).
void ResetStatics();

}  // namespace pd
