/*
 * Keeps the run's component types in one list and answers look-ups by name, both for whole types
 * and for the fields, statics and operations a type describes. Look-ups scan in order and the
 * first match wins. The list stores addresses, not copies, so a registered type must outlive the
 * registry's use of it.
 */
#include <algorithm>

#include "platform/Component.h"
#include "platform/FieldCodecs.h"

namespace pd {

namespace {
// Built on the first call, so registration works even from another file's static initialisers, in
// whatever order they run.
std::vector<const ComponentType*>& Types() {
  static std::vector<const ComponentType*> types;
  return types;
}
}  // namespace

// Duplicates are judged by address, not by name: two distinct types sharing a name are both kept,
// and FindType returns the one registered first.
void RegisterType(const ComponentType& type) {
  auto& types = Types();
  if (std::find(types.begin(), types.end(), &type) == types.end()) types.push_back(&type);
}

const ComponentType* FindType(std::string_view name) {
  for (const ComponentType* t : Types())
    if (t->name == name) return t;
  return nullptr;
}

const std::vector<const ComponentType*>& RegisteredTypes() { return Types(); }

void ResetStatics() {
  for (const ComponentType* t : Types())
    for (const StaticInfo& s : t->statics) s.reset();
}

std::uint32_t NextComponentTypeSerial() {
  static std::uint32_t next = 0;
  return next++;
}

std::uint32_t SerialOf(const ComponentType& type) { return type.serial; }

// Reads this type's own `fields`; the base chain is not walked here, unlike in Answers.
const FieldInfo* ComponentType::FindField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const StaticInfo* ComponentType::FindStatic(std::string_view n) const {
  for (const StaticInfo& s : statics)
    if (s.name == n) return &s;
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view n) const {
  for (const OperationInfo& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

// The type itself comes first and its furthest base last, so Answers also accepts the type's own
// name.
std::vector<const ComponentType*> ComponentType::Lineage() const {
  std::vector<const ComponentType*> lineage;
  for (const ComponentType* t = this; t; t = t->base) lineage.push_back(t);
  return lineage;
}

bool ComponentType::Answers(std::string_view typeName) const {
  for (const ComponentType* t : Lineage())
    if (t->name == typeName) return true;
  return false;
}

std::vector<std::string> ComponentType::FieldNames() const {
  std::vector<std::string> names;
  for (const FieldInfo& f : fields) names.push_back(f.name);
  return names;
}

}  // namespace pd
