#pragma once
// One selectable trail's look: the materials a ball's trail renderer takes, in its order.
#include <type_traits>
#include <vector>

#include "platform/Fields.h"
#include "platform/TrailRenderer.h"

namespace pindrelle {

/// The materials of one trail (the shot controller keeps one per trail choice).
struct MaterialArrayC {
  std::vector<pd::TrailMaterial> trailMaterialArray;  ///< drawn in order, the first at the bottom
  bool operator==(const MaterialArrayC&) const = default;
};

/// In files: {"trailMaterialArray": [MATERIAL, ...]}.
const pd::ValueCodec& FieldCodecOf(std::type_identity<MaterialArrayC>);

}  // namespace pindrelle
