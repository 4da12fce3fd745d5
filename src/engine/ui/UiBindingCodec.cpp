// A UI binding in files: {"target", "component", "operation", "argument" (optional JSON)}.
#include "platform/FieldCodecs.h"
#include "platform/UiBinding.h"

namespace pd {
namespace {

// The void pointers must point to a UiBinding, as the casts are unchecked.
class UiBindingCodec final : public ValueCodec {
 public:
  Json Write(const void* value, const FieldContext&) const override {
    const UiBinding& b = *static_cast<const UiBinding*>(value);
    Json out{{"target", b.target}, {"component", b.component}, {"operation", b.operation}};
    // The argument is held as JSON text, so it is parsed here to stand in the file as JSON rather
    // than as a quoted string. A null one is left out.
    if (!b.argument.IsNull()) out["argument"] = ParseJsonText(b.argument);
    return out;
  }
  // Fills a local binding and assigns it only after every check, so a FieldError leaves the old
  // value as it was.
  void Read(void* value, const Json& j, const FieldContext&) const override {
    static constexpr const char* kShape =
        "expected a binding {\"target\": PATH, \"component\": TYPE, \"operation\": NAME, \"argument\": optional}";
    if (!j.is_object()) throw FieldError(std::string(kShape) + ", got " + j.dump());
    UiBinding read;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "argument") {
        // Takes JSON of any type, unlike the other three keys, which must be texts.
        read.argument = ToJsonText(it.value());
        continue;
      }
      // Picks the member this key fills; nullptr marks an unknown key, so a misspelt one is an
      // error instead of being dropped.
      std::string* text = key == "target"      ? &read.target
                          : key == "component" ? &read.component
                          : key == "operation" ? &read.operation
                                               : nullptr;
      if (!text) throw FieldError("unknown key '" + key + "' in binding; " + kShape);
      if (!it.value().is_string())
        throw FieldError("binding key '" + key + "' expects a text, got " + it.value().dump());
      *text = it.value().get<std::string>();
    }
    // Tests presence only: an empty text passes here.
    for (const char* required : {"target", "component", "operation"})
      if (!j.contains(required)) throw FieldError(std::string("binding without '") + required + "'; " + kShape);
    *static_cast<UiBinding*>(value) = std::move(read);
  }
  void Copy(void* to, const void* from, const FieldContext&) const override {
    *static_cast<UiBinding*>(to) = *static_cast<const UiBinding*>(from);
  }
};

}  // namespace

const ValueCodec& FieldCodecOf(std::type_identity<UiBinding>) {
  // One codec serves every binding, since it has no state; being static, it outlives the
  // references handed out.
  static const UiBindingCodec codec;
  return codec;
}

}  // namespace pd
