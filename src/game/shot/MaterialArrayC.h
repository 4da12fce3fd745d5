#pragma once
// One selectable trail's look: the materials a ball's trail renderer takes, in its order.
#include <vector>

#include "platform/Fields.h"
#include "platform/TrailRenderer.h"

namespace pindrelle {

/// The materials of one trail (the shot controller keeps one per trail choice).
struct MaterialArrayC {
  std::vector<pd::TrailMaterial> trailMaterialArray;  ///< drawn in order, the first at the bottom
  bool operator==(const MaterialArrayC&) const = default;
};

}  // namespace pindrelle

namespace pd {

/// In files: {"trailMaterialArray": [MATERIAL, ...]}.
template <>
struct FieldCodec<pindrelle::MaterialArrayC> {
  static Json Write(const pindrelle::MaterialArrayC& m, const FieldContext& ctx) {
    return Json{{"trailMaterialArray", FieldCodec<std::vector<TrailMaterial>>::Write(m.trailMaterialArray, ctx)}};
  }
  static void Read(pindrelle::MaterialArrayC& m, const Json& j, const FieldContext& ctx) {
    if (!j.is_object() || !j.contains("trailMaterialArray") || j.size() != 1)
      throw FieldError("expected {\"trailMaterialArray\": [MATERIAL, ...]}, got " + j.dump());
    try {
      FieldCodec<std::vector<TrailMaterial>>::Read(m.trailMaterialArray, j.at("trailMaterialArray"), ctx);
    } catch (const FieldError& e) {
      throw FieldError(std::string("trailMaterialArray: ") + e.what());
    }
  }
  static void Copy(pindrelle::MaterialArrayC& to, const pindrelle::MaterialArrayC& from, const FieldContext&) {
    to = from;
  }
};

}  // namespace pd
