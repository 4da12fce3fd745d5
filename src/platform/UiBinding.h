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
  JsonText argument;        ///< passed to a one-argument operation; null: none given

  bool operator==(const UiBinding&) const = default;
};

/// Reads and writes a binding as its JSON object; unknown keys are errors.
const ValueCodec& FieldCodecOf(std::type_identity<UiBinding>);

/// A readable form of a binding for log lines: "GameController BallContorller.TorqueLeftButton".
inline std::string DescribeBinding(const UiBinding& b) { return b.target + " " + b.component + "." + b.operation; }

}  // namespace pd
