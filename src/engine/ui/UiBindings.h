#pragma once
// Calls the operations UI events are bound to, resolving each binding's target when the
// event fires. A binding that names nothing, or whose call fails, writes a log line naming
// the event and the binding, and the others still run.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldCodecs.h"
#include "platform/UiBinding.h"

namespace pd::engine {

/// A binding that names nothing: the message says what is missing.
class BindingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a binding names, found now.
struct ResolvedBinding {
  Component* component = nullptr;
  const OperationInfo* operation = nullptr;
};

/// Finds the binding's target object (from the live roots, or from `source`'s object for
/// "." paths), its component and operation; throws BindingError saying what is missing.
ResolvedBinding ResolveBinding(const UiBinding& binding, SceneObject& source);

/// Calls each binding in order. `event` names the event in log lines (e.g. "onClick");
/// `value` goes to one-argument operations whose binding gives no argument of its own.
void InvokeBindings(const std::vector<UiBinding>& bindings, const Component& source, std::string_view event,
                    const Json& value = nullptr);

}  // namespace pd::engine
