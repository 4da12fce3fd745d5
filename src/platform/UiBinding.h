#pragma once
// A UI event's binding to a public operation, as scene files write it:
//   {"target": "GameController", "component": "BallContorller", "operation": "TorqueLeftButton"}
// with an optional "argument" (JSON) for an operation that takes one. The target is an object
// path from the scene's roots ("." is the object of the button itself, "./a/b" below it, ".." its parent),
// looked up when the event fires, so it may name an object made later.
#include <string>

#include "platform/Fields.h"

namespace pd {

/// One call of a UI event: which operation of which component on which object.
struct UiBinding {
  std::string target;       ///< object path
  std::string component;    ///< component type name on the target (a base type's name answers too)
  std::string operation;    ///< a registered operation of that type
  Json argument = nullptr;  ///< passed to a one-argument operation; null: none given

  bool operator==(const UiBinding&) const = default;
};

/// Reads and writes a binding as its JSON object; unknown keys are errors.
template <>
struct FieldCodec<UiBinding> {
  static Json Write(const UiBinding& b, const FieldContext&) {
    Json out{{"target", b.target}, {"component", b.component}, {"operation", b.operation}};
    if (!b.argument.is_null()) out["argument"] = b.argument;
    return out;
  }
  static void Read(UiBinding& b, const Json& j, const FieldContext&) {
    static constexpr const char* kShape =
        "expected a binding {\"target\": PATH, \"component\": TYPE, \"operation\": NAME, \"argument\": optional}";
    if (!j.is_object()) throw FieldError(std::string(kShape) + ", got " + j.dump());
    UiBinding read;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "argument") {
        read.argument = it.value();
        continue;
      }
      std::string* text = key == "target"      ? &read.target
                          : key == "component" ? &read.component
                          : key == "operation" ? &read.operation
                                               : nullptr;
      if (!text) throw FieldError("unknown key '" + key + "' in binding; " + kShape);
      if (!it.value().is_string())
        throw FieldError("binding key '" + key + "' expects a text, got " + it.value().dump());
      *text = it.value().get<std::string>();
    }
    for (const char* required : {"target", "component", "operation"})
      if (!j.contains(required)) throw FieldError(std::string("binding without '") + required + "'; " + kShape);
    b = std::move(read);
  }
  static void Copy(UiBinding& to, const UiBinding& from, const FieldContext&) { to = from; }
};

/// A readable form of a binding for log lines: "GameController BallContorller.TorqueLeftButton".
inline std::string DescribeBinding(const UiBinding& b) { return b.target + " " + b.component + "." + b.operation; }

}  // namespace pd
