// The JSON side of field registration: the codecs of the basic types, enums, lists and
// references, and the type descriptions that Fields<T> fills through them.
#include <cctype>
#include <deque>

#include "platform/FieldCodecs.h"
#include "platform/SceneObject.h"

namespace pd {
namespace detail {
namespace {

// Codecs made at run time (enums, lists, references) live here for the run.
template <class Codec, class... Args>
const ValueCodec& Keep(Args&&... args) {
  // A deque never moves its elements when it grows at the end, so the references handed out stay
  // valid. Nothing is removed, and two calls with equal arguments keep two codecs.
  static std::deque<Codec> kept;
  return kept.emplace_back(std::forward<Args>(args)...);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char above 127 can have. Equal lengths, checked above, keep b[i] in range.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// By name (any letter case) or by number when the enum has names; by number otherwise.
class EnumValueCodec final : public ValueCodec {
 public:
  // The span doesn't own the names, so their array must live as long as the codec, which is kept
  // for the run.
  EnumValueCodec(std::span<const std::string_view> names, int (*get)(const void*), void (*set)(void*, int))
      : names_(names), get_(get), set_(set) {}

  Json Write(const void* value, const FieldContext&) const override {
    const int v = get_(value);
    // A value without a name is written as its number rather than lost: with 3 names, 1 becomes
    // the second name and 7 stays 7.
    if (v >= 0 && static_cast<std::size_t>(v) < names_.size()) return std::string(names_[static_cast<std::size_t>(v)]);
    return v;
  }
  void Read(void* value, const Json& j, const FieldContext&) const override {
    if (names_.empty()) {
      if (!j.is_number_integer()) throw FieldError("expected a whole number, got " + j.dump());
      set_(value, j.get<int>());
      return;
    }
    // A number outside the names, an unknown name and any other kind of JSON all fall through to
    // the one error below, which lists the choices.
    if (j.is_number_integer()) {
      const int index = j.get<int>();
      if (index >= 0 && static_cast<std::size_t>(index) < names_.size()) return set_(value, index);
    } else if (j.is_string()) {
      const std::string text = j.get<std::string>();
      for (std::size_t i = 0; i < names_.size(); ++i)
        if (SameNameIgnoringCase(text, names_[i])) return set_(value, static_cast<int>(i));
    }
    std::string choices;
    for (std::string_view n : names_) choices += (choices.empty() ? "" : ", ") + std::string(n);
    throw FieldError("expected one of " + choices + ", got " + j.dump());
  }
  // The value travels as an int through the two function pointers, so this class need not know the
  // enum's type or size.
  void Copy(void* to, const void* from, const FieldContext&) const override { set_(to, get_(from)); }

 private:
  std::span<const std::string_view> names_;
  int (*get_)(const void*);
  void (*set_)(void*, int);
};

class ListValueCodec final : public ValueCodec {
 public:
  ListValueCodec(const ValueCodec& element, const ListOps& ops) : element_(element), ops_(ops) {}

  Json Write(const void* list, const FieldContext& ctx) const override {
    // Made as an array from the start, so that an empty list is written as [] and not as null.
    Json out = Json::array();
    for (std::size_t i = 0; i < ops_.size(list); ++i) out.push_back(element_.Write(ops_.at(list, i), ctx));
    return out;
  }
  void Read(void* list, const Json& j, const FieldContext& ctx) const override {
    if (!j.is_array()) throw FieldError("expected a list, got " + j.dump());
    ops_.replace(list, j.size(), [&](void* element, std::size_t i) {
      try {
        element_.Read(element, j[i], ctx);
      } catch (const FieldError& e) {
        // Each level of nesting adds its own prefix, so a bad value in a list of lists reads "item
        // 2: item 0: expected …". Items count from 0.
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    });
  }
  // Elements are copied one by one through their codec, not as a whole list, because references
  // among them have to pass through the context's Remap. The target is resized first so that each
  // index exists.
  void Copy(void* to, const void* from, const FieldContext& ctx) const override {
    const std::size_t n = ops_.size(from);
    ops_.resize(to, n);
    for (std::size_t i = 0; i < n; ++i) element_.Copy(ops_.atMutable(to, i), ops_.at(from, i), ctx);
  }

 private:
  // Held by reference, so the element's codec must outlive this one; those handed out by this code
  // live for the run.
  const ValueCodec& element_;
  ListOps ops_;
};

// A reference to an object: written as its path, or {"template": NAME}.
class ObjectRefCodec final : public ValueCodec {
 public:
  Json Write(const void* value, const FieldContext& ctx) const override {
    return ctx.DescribeObject(static_cast<const Ref<SceneObject>*>(value)->Get());
  }
  void Read(void* value, const Json& j, const FieldContext& ctx) const override {
    *static_cast<Ref<SceneObject>*>(value) = ctx.ResolveObject(j);
  }
  // The context chooses the object the copy refers to, which lets a copied group point at its own
  // members instead of the originals.
  void Copy(void* to, const void* from, const FieldContext& ctx) const override {
    *static_cast<Ref<SceneObject>*>(to) = ctx.Remap(static_cast<const Ref<SceneObject>*>(from)->Get());
  }
};

// A reference to a component: written as the path of its object; the first component of
// the type on that object is taken.
class ComponentRefValueCodec final : public ValueCodec {
 public:
  explicit ComponentRefValueCodec(const ComponentRefOps& ops) : ops_(ops) {}

  Json Write(const void* value, const FieldContext& ctx) const override {
    const Component* c = ops_.get(value);
    return ctx.DescribeObject(c ? &c->Object() : nullptr);
  }
  void Read(void* value, const Json& j, const FieldContext& ctx) const override {
    SceneObject* object = ctx.ResolveObject(j);
    // No object clears the reference, and that is not an error. An object without the component is
    // one, and it throws before set, so the old reference stays.
    if (!object) return ops_.set(value, nullptr);
    Component* c = ops_.find(*object);
    if (!c) throw FieldError("object " + j.dump() + " has no " + ops_.type().name);
    ops_.set(value, c);
  }
  void Copy(void* to, const void* from, const FieldContext& ctx) const override {
    // Remap is not told which component type the field wants, so its result goes through accept
    // before it is stored.
    ops_.set(to, ops_.accept(ctx.Remap(ops_.get(from))));
  }

 private:
  ComponentRefOps ops_;
};

// A field's codec with its rule: the value is read into a copy and stored only when it keeps
// the rule; writes and copies are the inner codec's.
class CheckedValueCodec final : public ValueCodec {
 public:
  CheckedValueCodec(const ValueCodec& inner, CheckedValue checked) : inner_(inner), checked_(std::move(checked)) {}

  Json Write(const void* value, const FieldContext& ctx) const override { return inner_.Write(value, ctx); }
  void Read(void* value, const Json& j, const FieldContext& ctx) const override {
    // Stays false when the inner codec throws, so a number refused by the type and a number that
    // breaks the rule end in the same range message.
    bool kept = false;
    try {
      kept = checked_.readChecked(value, [&](void* copy) { inner_.Read(copy, j, ctx); });
    } catch (const FieldError&) {
      // Text given for a number field keeps the inner codec's message, since a range would not
      // explain what is wrong with it.
      if (!j.is_number()) throw;  // not a number at all: the type's own complaint says so
    }
    // A number the type cannot hold is outside the field's range as well: say that range.
    if (!kept) throw FieldError(ShortText(j) + " is out of range: expected " + checked_.expected);
  }
  void Copy(void* to, const void* from, const FieldContext& ctx) const override { inner_.Copy(to, from, ctx); }

 private:
  // The value as given, cut short when long (an error line stays one line).
  static std::string ShortText(const Json& j) {
    constexpr std::size_t kLongest = 64;
    std::string text = j.dump();
    // A text of exactly 64 bytes is kept whole; one of 65 loses its last byte and gains the
    // ellipsis.
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "…";
    return text;
  }

  const ValueCodec& inner_;
  CheckedValue checked_;
};

// Reads operation arguments: plain values, no references.
struct NoReferences final : FieldContext {
  SceneObject* ResolveObject(const Json&) const override { throw FieldError("no references here"); }
  Json DescribeObject(const SceneObject*) const override { return nullptr; }
};

}  // namespace

namespace {
// The codec is built at the first call, so registration code that runs during static
// initialisation can use it whatever order the source files start in. All callers for a type share
// one codec.
template <class V>
const ValueCodec& Typed() {
  static const TypedCodec<V> codec;
  return codec;
}
}  // namespace

template <>
const ValueCodec& BasicCodec<bool>() {
  return Typed<bool>();
}
template <>
const ValueCodec& BasicCodec<int>() {
  return Typed<int>();
}
template <>
const ValueCodec& BasicCodec<unsigned>() {
  return Typed<unsigned>();
}
// long and long long are different C++ types even where they have the same size, and fixed-width
// names such as std::int64_t stand for one or the other depending on the platform, so both have a
// codec.
template <>
const ValueCodec& BasicCodec<long>() {
  return Typed<long>();
}
template <>
const ValueCodec& BasicCodec<unsigned long>() {
  return Typed<unsigned long>();
}
template <>
const ValueCodec& BasicCodec<long long>() {
  return Typed<long long>();
}
template <>
const ValueCodec& BasicCodec<unsigned long long>() {
  return Typed<unsigned long long>();
}
template <>
const ValueCodec& BasicCodec<float>() {
  return Typed<float>();
}
template <>
const ValueCodec& BasicCodec<double>() {
  return Typed<double>();
}
template <>
const ValueCodec& BasicCodec<std::string>() {
  return Typed<std::string>();
}
template <>
const ValueCodec& BasicCodec<Vec2>() {
  return Typed<Vec2>();
}
template <>
const ValueCodec& BasicCodec<Vec3>() {
  return Typed<Vec3>();
}
template <>
const ValueCodec& BasicCodec<Color>() {
  return Typed<Color>();
}

// Each call keeps one more codec until the program ends, so call it once per registered field, not
// once per read or write.
const ValueCodec& EnumCodec(std::span<const std::string_view> names, int (*get)(const void*), void (*set)(void*, int)) {
  return Keep<EnumValueCodec>(names, get, set);
}

// The result is itself a codec that lives for the run, so it can serve as the element of another
// list.
const ValueCodec& ListCodec(const ValueCodec& element, const ListOps& ops) {
  return Keep<ListValueCodec>(element, ops);
}

const ValueCodec& CheckedCodec(const ValueCodec& inner, CheckedValue checked) {
  return Keep<CheckedValueCodec>(inner, std::move(checked));
}

const ValueCodec& ComponentRefCodec(const ComponentRefOps& ops) { return Keep<ComponentRefValueCodec>(ops); }

// Both accessors return the address of the member inside a given component, and the codec works on
// that memory directly. The codec is captured by reference and must outlive the type; the
// accessors are copied into the lambdas because they run long after this call.
void AddField(ComponentType& type, std::string name, const ValueCodec& codec,
              std::function<const void*(const Component&)> read, std::function<void*(Component&)> write) {
  type.fields.push_back(
      FieldInfo{std::move(name),
                [&codec, read](const Component& c, const FieldContext& ctx) { return codec.Write(read(c), ctx); },
                [&codec, write](Component& c, const Json& j, const FieldContext& ctx) { codec.Read(write(c), j, ctx); },
                [&codec, read, write](const Component& from, Component& to, const FieldContext& ctx) {
                  codec.Copy(write(to), read(from), ctx);
                }});
}

// A property has no address to hand out, so the work is turned around: the getter or setter
// receives a callback and passes it a value to write from or read into. That value need only live
// until the callback returns.
void AddProperty(ComponentType& type, std::string name, const ValueCodec& codec,
                 std::function<void(const Component&, const UseValue&)> get,
                 std::function<void(Component&, const FillValue&)> set) {
  FieldInfo info{std::move(name),
                 [&codec, get](const Component& c, const FieldContext& ctx) {
                   // Stays JSON null if the getter never calls back.
                   Json out;
                   get(c, [&](const void* value) { out = codec.Write(value, ctx); });
                   return out;
                 },
                 {},
                 {}};
  // Without a setter info.set stays empty, so it has to be tested before it is called. The copy
  // function is left empty for every property, with or without a setter.
  if (set) {
    info.set = [&codec, set](Component& c, const Json& j, const FieldContext& ctx) {
      set(c, [&](void* value) { codec.Read(value, j, ctx); });
    };
  }
  type.fields.push_back(std::move(info));
}

// No component is involved: the variable's address is fixed here, so it must stay valid as long as
// the type description. The reset is only stored, not run.
void AddStatic(ComponentType& type, std::string name, const ValueCodec& codec, void* variable,
               std::function<void()> reset) {
  type.statics.push_back(StaticInfo{
      std::move(name), [&codec, variable](const FieldContext& ctx) { return codec.Write(variable, ctx); },
      [&codec, variable](const Json& j, const FieldContext& ctx) { codec.Read(variable, j, ctx); }, std::move(reset)});
}

// A null argument codec marks an operation without arguments: its count is 0, the JSON is ignored,
// and the value passed to the callback is left as it was. Otherwise the JSON is read with
// NoReferences, so an argument that needs an object fails with a FieldError.
void AddOperation(ComponentType& type, std::string name, const ValueCodec* argument,
                  std::function<void(Component&, const FillValue&)> invoke) {
  type.operations.push_back(
      OperationInfo{std::move(name), argument ? 1 : 0, [argument, invoke](Component& c, const Json& j) {
                      invoke(c, [&](void* value) {
                        if (argument) argument->Read(value, j, NoReferences{});
                      });
                    }});
}

const ComponentType& MakeType(const char* name, CreateComponent create, const ComponentType* base,
                              void (*describe)(ComponentType&)) {
  static std::deque<ComponentType> types;  // every description of the run, never moved
  ComponentType& type = types.emplace_back();
  type.name = name;
  // Without a creator the description keeps its default for create instead of having it replaced
  // by a null pointer.
  if (create) type.create = create;
  type.base = base;
  // Runs last so that it sees the name and base already set. It may lead to MakeType for another
  // type, because adding to the deque leaves `type` valid.
  describe(type);
  return type;
}

}  // namespace detail

// The argument is an empty tag that only selects the overload, so no reference object is needed to
// ask for its codec. The codec has no state, so one instance serves every such field.
const ValueCodec& FieldCodecOf(std::type_identity<Ref<SceneObject>>) {
  static const detail::ObjectRefCodec codec;
  return codec;
}

}  // namespace pd
