/*
 * Stores a MaterialArrayC as a JSON object with a single key and leaves the list itself to the
 * codec for the material vector.
 */
#include "shot/MaterialArrayC.h"

#include <string>

#include "platform/FieldCodecs.h"

namespace pindrelle {
namespace {

using pd::FieldContext;
using pd::FieldError;
using pd::Json;

class MaterialArrayCodec final : public pd::ValueCodec {
 public:
  Json Write(const void* value, const FieldContext& ctx) const override {
    const MaterialArrayC& m = *static_cast<const MaterialArrayC*>(value);
    return Json{{"trailMaterialArray", Materials().Write(&m.trailMaterialArray, ctx)}};
  }
  void Read(void* value, const Json& j, const FieldContext& ctx) const override {
    // An extra key is an error too: an object with trailMaterialArray and one more has size 2 and
    // is refused.
    if (!j.is_object() || !j.contains("trailMaterialArray") || j.size() != 1)
      throw FieldError("expected {\"trailMaterialArray\": [MATERIAL, ...]}, got " + j.dump());
    MaterialArrayC& m = *static_cast<MaterialArrayC*>(value);
    try {
      Materials().Read(&m.trailMaterialArray, j.at("trailMaterialArray"), ctx);
    } catch (const FieldError& e) {
      // Prefixes the key, so the message shows where in the nested data the list codec failed.
      throw FieldError(std::string("trailMaterialArray: ") + e.what());
    }
  }
  void Copy(void* to, const void* from, const FieldContext&) const override {
    *static_cast<MaterialArrayC*>(to) = *static_cast<const MaterialArrayC*>(from);
  }

 private:
  static const pd::ValueCodec& Materials() { return pd::CodecFor<std::vector<pd::TrailMaterial>>(); }
};

}  // namespace

// One codec without state is built at the first call and shared by reference.
const pd::ValueCodec& FieldCodecOf(std::type_identity<MaterialArrayC>) {
  static const MaterialArrayCodec codec;
  return codec;
}

}  // namespace pindrelle
