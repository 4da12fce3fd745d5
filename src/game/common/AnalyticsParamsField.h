#pragma once
// Lets a behaviour register an analytics parameter dictionary as a field: written as a JSON
// object of numbers, yes/no values and texts (whole numbers stay whole).
// NOTE: this belongs beside AnalyticsValue in platform/Analytics.h; it lives here until the
// platform header takes it, and every game behaviour holding a dictionary includes this one.
#include <type_traits>

#include "platform/Analytics.h"
#include "platform/Fields.h"

namespace pd {

/// The codec of a parameter dictionary field.
const ValueCodec& FieldCodecOf(std::type_identity<Analytics::Params>);

}  // namespace pd
