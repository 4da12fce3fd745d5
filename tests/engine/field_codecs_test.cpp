// The field registry's codecs as scene files, copies and the protocol use them: by a type's
// description, with JSON in and out.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "platform/Behaviour.h"
#include "platform/FieldCodecs.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

namespace {

using pd::Json;

enum class Plain { Zero, One, Two };  // no names: written as numbers

// A component with nothing to describe. It exists so that Holder has a component type to refer to,
// and its kTypeName is the name the codec puts in the message when an object lacks it.
class Target : public pd::BehaviourOf<Target> {
 public:
  static constexpr const char* kTypeName = "CodecTarget";
  static void Describe(pd::Fields<Target>&) {}
};

class Holder : public pd::BehaviourOf<Holder> {
 public:
  static constexpr const char* kTypeName = "CodecHolder";
  pd::SpriteShape shape = pd::SpriteShape::Circle;
  Plain plain = Plain::Zero;
  // Starts non-empty so that a replaced list can be told from an appended one: writing [1, 2, 3]
  // has to give 1, 2, 3 and not 7, 1, 2, 3.
  std::vector<int> counts{7};
  pd::Ref<pd::SceneObject> object;
  pd::Ref<Target> target;
  int doubled = 0;
  static inline int total = 3;
  // Covers one member of each kind the registry handles. "half" has no storage of its own: it
  // reads doubled / 2 and writes 2 * v, so setting 5 stores 10 and reads back as 5.
  static void Describe(pd::Fields<Holder>& f) {
    f.Field("shape", &Holder::shape)
        .Field("plain", &Holder::plain)
        .Field("counts", &Holder::counts)
        .Field("object", &Holder::object)
        .Field("target", &Holder::target)
        .Property<int>(
            "half", [](const Holder& h) { return h.doubled / 2; }, [](Holder& h, int v) { h.doubled = 2 * v; })
        .Static("total", &total)
        .Operation("Add", &Holder::Add);
  }
  void Add(int n) { doubled += n; }
};

// References by object name; a copy maps `from` onto `to`.
struct Names final : pd::FieldContext {
  std::map<std::string, pd::SceneObject*> objects;
  pd::SceneObject* from = nullptr;
  pd::SceneObject* to = nullptr;
  // JSON null stands for no object. A name that is not in the map throws FieldError, so a misspelt
  // reference is reported instead of becoming null.
  pd::SceneObject* ResolveObject(const Json& ref) const override {
    if (ref.is_null()) return nullptr;
    const auto it = objects.find(ref.get<std::string>());
    if (it == objects.end()) throw pd::FieldError("no object " + ref.dump());
    return it->second;
  }
  Json DescribeObject(const pd::SceneObject* o) const override { return o ? Json(o->Name()) : Json(nullptr); }
  // While `from` and `to` are both null, as at the start of a test, null maps to null and every
  // other object to itself.
  pd::SceneObject* Remap(pd::SceneObject* o) const override { return o == from ? to : o; }
  // Finds the counterpart by type on the other object, and always asks for a Target, which is
  // enough because Holder refers to no other component type. `to` must be set together with
  // `from`, since it is dereferenced on a match.
  pd::Component* Remap(pd::Component* c) const override {
    return c && &c->Object() == from ? to->GetComponent<Target>() : c;
  }
};

class FieldCodecsTest : public ::testing::Test {
 protected:
  // Also enters the object in the name map, which is what lets a test refer to it by name in JSON.
  // A second object of the same name would take over the entry.
  pd::SceneObject& Make(const std::string& name) {
    pd::SceneObject& o = world.NewObject(name, pd::engine::World::kSurvivorScene);
    names.objects[name] = &o;
    return o;
  }
  // Dereferences the lookup at once, so the name has to be one that Holder::Describe lists as a
  // field or property.
  const pd::FieldInfo& Field(const char* name) { return *pd::TypeOf<Holder>().FindField(name); }
  Json Get(const Holder& h, const char* name) { return Field(name).get(h, names); }
  void Set(Holder& h, const char* name, const Json& j) { Field(name).set(h, j, names); }
  // Returns the message so that tests can check its wording. A write that succeeds gives "no
  // error", which then fails the comparison; exceptions other than FieldError pass through to the
  // test.
  std::string SetFails(Holder& h, const char* name, const Json& j) {
    try {
      Set(h, name, j);
    } catch (const pd::FieldError& e) {
      return e.what();
    }
    return "no error";
  }

  // Declared before the names and the holder, so it is destroyed after them and the objects
  // outlive what points at them.
  pd::engine::World world;
  Names names;
  Holder holder;
};

TEST_F(FieldCodecsTest, EnumsGoByTheirNamesInAnyCaseOrByNumber) {
  Set(holder, "shape", "roundedbox");
  EXPECT_EQ(holder.shape, pd::SpriteShape::RoundedBox);
  EXPECT_EQ(Get(holder, "shape"), "RoundedBox");
  Set(holder, "shape", 4);
  EXPECT_EQ(Get(holder, "shape"), "Star");
  EXPECT_NE(SetFails(holder, "shape", "Blob").find("expected one of Circle, Box, RoundedBox"), std::string::npos);
  EXPECT_NE(SetFails(holder, "shape", 99).find("expected one of"), std::string::npos);
  // Both refused writes, the unknown name and the number outside the enum, left the earlier value
  // in place.
  EXPECT_EQ(holder.shape, pd::SpriteShape::Star);

  Set(holder, "plain", 2);
  EXPECT_EQ(holder.plain, Plain::Two);
  EXPECT_EQ(Get(holder, "plain"), 2);
  EXPECT_NE(SetFails(holder, "plain", "Two").find("expected a whole number"), std::string::npos);
}

TEST_F(FieldCodecsTest, AListIsReplacedWholeOrNotAtAll) {
  Set(holder, "counts", Json::array({1, 2, 3}));
  EXPECT_EQ(holder.counts, (std::vector<int>{1, 2, 3}));
  // Items are counted from 0, so item 1 is "five". The 4 before it is valid, yet it must not reach
  // the field: the list is still 1, 2, 3 below.
  EXPECT_EQ(SetFails(holder, "counts", Json::array({4, "five"})), "item 1: expected a number, got \"five\"");
  EXPECT_EQ(SetFails(holder, "counts", 4), "expected a list, got 4");
  EXPECT_EQ(holder.counts, (std::vector<int>{1, 2, 3}));
  Holder copy;
  Field("counts").copy(holder, copy, names);
  EXPECT_EQ(copy.counts, holder.counts);
}

TEST_F(FieldCodecsTest, ReferencesResolveTheirObjectAndTheComponentOfTheirType) {
  pd::SceneObject& plain = Make("Plain");
  pd::SceneObject& aimed = Make("Aimed");
  pd::SceneObject& aimedCopy = Make("AimedCopy");
  aimed.AddComponent<Target>();
  aimedCopy.AddComponent<Target>();

  Set(holder, "object", "Plain");
  Set(holder, "target", "Aimed");
  EXPECT_EQ(holder.object.Get(), &plain);
  EXPECT_EQ(holder.target.Get(), aimed.GetComponent<Target>());
  EXPECT_EQ(Get(holder, "target"), "Aimed");
  // The object itself is found here; only the component is missing. The reference keeps its old
  // target, as the next check shows.
  EXPECT_EQ(SetFails(holder, "target", "Plain"), "object \"Plain\" has no CodecTarget");
  EXPECT_EQ(holder.target.Get(), aimed.GetComponent<Target>());
  Set(holder, "target", nullptr);
  EXPECT_EQ(holder.target.Get(), nullptr);

  // A copy of a tree points into the copy.
  Set(holder, "target", "Aimed");
  Set(holder, "object", "Aimed");
  names.from = &aimed;
  names.to = &aimedCopy;
  // Both references of the holder lead to Aimed. Copying passes them through Remap, so the object
  // becomes AimedCopy and the component becomes the Target on AimedCopy, while the holder's own
  // references are not written.
  Holder copy;
  Field("target").copy(holder, copy, names);
  Field("object").copy(holder, copy, names);
  EXPECT_EQ(copy.target.Get(), aimedCopy.GetComponent<Target>());
  EXPECT_EQ(copy.object.Get(), &aimedCopy);
}

TEST_F(FieldCodecsTest, PropertiesStaticsAndOperationsTakeAndGiveJson) {
  Set(holder, "half", 5);
  EXPECT_EQ(holder.doubled, 10);
  EXPECT_EQ(Get(holder, "half"), 5);
  // A property has no copy function, unlike the fields above, so code that copies field by field
  // has to test for one before calling it.
  EXPECT_FALSE(Field("half").copy);

  const pd::StaticInfo& total = *pd::TypeOf<Holder>().FindStatic("total");
  total.set(12, names);
  EXPECT_EQ(Holder::total, 12);
  EXPECT_EQ(total.get(names), 12);
  // Returns to the 3 from the declaration, not to the value before the last write. The static is
  // shared by the whole process, so this also leaves it as later tests would find it.
  total.reset();
  EXPECT_EQ(Holder::total, 3);

  const pd::OperationInfo& add = *pd::TypeOf<Holder>().FindOperation("Add");
  EXPECT_EQ(add.arity, 1);
  // An operation of one argument takes the bare JSON value, not a list holding it. The earlier
  // write to "half" left 10, so adding 4 gives 14.
  add.invoke(holder, 4);
  EXPECT_EQ(holder.doubled, 14);
  EXPECT_THROW(add.invoke(holder, "four"), pd::FieldError);
}

}  // namespace
