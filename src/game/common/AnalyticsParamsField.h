#pragma once
// Lets a behaviour register an analytics parameter dictionary as a field: written as a JSON
// object of numbers, yes/no values and texts (whole numbers stay whole).
// NOTE: this belongs beside AnalyticsValue in platform/Analytics.h; it lives here until the
// platform header takes it, and every game behaviour holding a dictionary includes this one.
#include <string>
#include <variant>

#include "platform/Analytics.h"
#include "platform/Fields.h"

namespace pd {

template <>
struct FieldCodec<Analytics::Params> {
  static Json Write(const Analytics::Params& params, const FieldContext&) {
    Json out = Json::object();
    for (const auto& [name, value] : params) std::visit([&out, &name](const auto& v) { out[name] = v; }, value.Get());
    return out;
  }
  static void Read(Analytics::Params& params, const Json& j, const FieldContext&) {
    if (!j.is_object()) throw FieldError("expected an object of parameter values, got " + j.dump());
    Analytics::Params out;
    for (const auto& [name, value] : j.items()) out[name] = ReadValue(name, value);
    params = std::move(out);
  }
  static void Copy(Analytics::Params& to, const Analytics::Params& from, const FieldContext&) { to = from; }

 private:
  static AnalyticsValue ReadValue(const std::string& name, const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return v.get<std::string>();
    throw FieldError("parameter \"" + name + "\": expected a number, true/false or a text, got " + v.dump());
  }
};

}  // namespace pd
