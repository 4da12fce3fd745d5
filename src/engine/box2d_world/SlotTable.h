#pragma once
// A table of records addressed by small handles {index, generation}: removed slots are
// reused, and the generation tells a stale handle from the record now living there.
#include <cstdint>
#include <utility>
#include <vector>

namespace pd::engine {

/// Records of type Record named by handles of type Id (a PhysicsHandle).
template <class Record, class Id>
class SlotTable {
 public:
  /// Stores the record; its handle stays valid until Remove.
  Id Add(Record record) {
    if (free_.empty()) {
      slots_.push_back(Slot{std::move(record), 1, true});
      return Id{static_cast<std::uint32_t>(slots_.size() - 1), 1};
    }
    const std::uint32_t index = free_.back();
    free_.pop_back();
    Slot& slot = slots_[index];
    slot.record = std::move(record);
    slot.live = true;
    return Id{index, slot.generation};
  }

  /// The record the handle names, or nullptr when it is stale or was never given out.
  Record* Find(Id id) { return Holds(id) ? &slots_[id.index].record : nullptr; }
  const Record* Find(Id id) const { return Holds(id) ? &slots_[id.index].record : nullptr; }

  /// The live record in slot `index` (an index taken from a live handle or fixture tag).
  Record& At(std::uint32_t index) { return slots_[index].record; }
  const Record& At(std::uint32_t index) const { return slots_[index].record; }
  /// The current handle of live slot `index`.
  Id IdAt(std::uint32_t index) const { return Id{index, slots_[index].generation}; }

  /// Frees the slot of a live handle; the handle and its copies turn stale.
  void Remove(Id id) {
    Slot& slot = slots_[id.index];
    slot.record = Record{};
    slot.live = false;
    ++slot.generation;
    free_.push_back(id.index);
  }

  /// Calls visit(index, record) for every live record, in slot order.
  template <class Visit>
  void ForEach(Visit&& visit) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].live) visit(i, slots_[i].record);
    }
  }

 private:
  struct Slot {
    Record record{};
    std::uint32_t generation = 1;
    bool live = false;
  };
  bool Holds(Id id) const {
    return id.index < slots_.size() && slots_[id.index].live && slots_[id.index].generation == id.generation;
  }

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace pd::engine
