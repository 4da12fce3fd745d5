// An Animator's controller in files: its name, or the controller document itself.
#include "platform/Animator.h"
#include "platform/FieldCodecs.h"

namespace pd {
namespace {

// Reads and writes a source as one JSON value. Read replaces the whole source, so taking a name
// drops an earlier document and the other way round; in Write a non-empty name wins over a
// document.
class ControllerSourceCodec final : public ValueCodec {
 public:
  Json Write(const void* value, const FieldContext&) const override {
    const AnimatorControllerSource& s = *static_cast<const AnimatorControllerSource*>(value);
    if (!s.name.empty()) return s.name;
    return ParseJsonText(s.document);
  }
  void Read(void* value, const Json& j, const FieldContext&) const override {
    AnimatorControllerSource& s = *static_cast<AnimatorControllerSource*>(value);
    if (j.is_string()) {
      s = {j.get<std::string>(), nullptr};
    } else if (j.is_object()) {
      // The object is kept as text and not checked as a controller here, so a fault in its states
      // or curves shows up only when the controller is loaded.
      s = {"", ToJsonText(j)};
    } else if (j.is_null()) {
      s = {};
    } else {
      throw FieldError("expected a controller name or a controller object, got " + j.dump());
    }
  }
  void Copy(void* to, const void* from, const FieldContext&) const override {
    *static_cast<AnimatorControllerSource*>(to) = *static_cast<const AnimatorControllerSource*>(from);
  }
};

}  // namespace

const ValueCodec& FieldCodecOf(std::type_identity<AnimatorControllerSource>) {
  static const ControllerSourceCodec codec;
  return codec;
}

}  // namespace pd
