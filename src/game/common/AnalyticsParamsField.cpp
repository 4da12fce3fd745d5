/*
 * Converts an analytics parameter dictionary to a JSON object and back, so that it can serve as a
 * behaviour's field. Each JSON value picks its own stored type, and anything but a boolean, number
 * or text raises a FieldError naming the parameter.
 */
#include "common/AnalyticsParamsField.h"

#include <string>
#include <variant>

#include "platform/FieldCodecs.h"

namespace pd {
namespace {

using Params = Analytics::Params;

AnalyticsValue ReadValue(const std::string& name, const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  // Must come before is_number(), which accepts integers too: 3 stays a whole number, while 3.0
  // becomes a double.
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  throw FieldError("parameter \"" + name + "\": expected a number, true/false or a text, got " + v.dump());
}

class ParamsCodec final : public ValueCodec {
 public:
  Json Write(const void* value, const FieldContext&) const override {
    // Starting from an object makes an empty dictionary come out as {} and not null.
    Json out = Json::object();
    for (const auto& entry : *static_cast<const Params*>(value)) {
      const std::string& name = entry.first;  // a named reference: older compilers cannot capture a binding
      std::visit([&out, &name](const auto& x) { out[name] = x; }, entry.second.Get());
    }
    return out;
  }
  void Read(void* value, const Json& j, const FieldContext&) const override {
    if (!j.is_object()) throw FieldError("expected an object of parameter values, got " + j.dump());
    // Filled apart from the field, so a bad entry throws before the field's old value is touched.
    Params out;
    for (const auto& [name, v] : j.items()) out[name] = ReadValue(name, v);
    *static_cast<Params*>(value) = std::move(out);
  }
  void Copy(void* to, const void* from, const FieldContext&) const override {
    *static_cast<Params*>(to) = *static_cast<const Params*>(from);
  }
};

}  // namespace

const ValueCodec& FieldCodecOf(std::type_identity<Analytics::Params>) {
  static const ParamsCodec codec;
  return codec;
}

}  // namespace pd
