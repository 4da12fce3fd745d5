// A collider's shared physics material in files: its name (null: none).
#include "platform/FieldCodecs.h"
#include "platform/Physics2D.h"

namespace pd {
namespace {

using Material = std::shared_ptr<PhysicsMaterial2D>;

// Only the name is stored, so surface values changed from code are not saved with the collider.
class PhysicsMaterialCodec final : public ValueCodec {
 public:
  Json Write(const void* value, const FieldContext&) const override {
    const Material& m = *static_cast<const Material*>(value);
    return m ? Json(m->Name()) : Json(nullptr);
  }
  void Read(void* value, const Json& j, const FieldContext&) const override {
    Material& m = *static_cast<Material*>(value);
    if (j.is_null()) {
      m.reset();
      return;
    }
    if (!j.is_string()) throw FieldError("expected a physics material name, got " + j.dump());
    // An unknown name gives a default material, but surface values out of range throw from here.
    m = PhysicsMaterial2D::Named(j.get<std::string>());
  }
  // Copies the pointer, not the material: both fields then share one object, and a change through
  // either shows in both.
  void Copy(void* to, const void* from, const FieldContext&) const override {
    *static_cast<Material*>(to) = *static_cast<const Material*>(from);
  }
};

}  // namespace

const ValueCodec& FieldCodecOf(std::type_identity<Material>) {
  static const PhysicsMaterialCodec codec;
  return codec;
}

}  // namespace pd
