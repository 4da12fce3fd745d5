#pragma once
// A run-wide list of the enabled behaviours of one type, kept by the behaviours themselves
// (joined when enabled, left when disabled), so that many objects can find the one they need
// in set-up without scanning the whole world each.
#include <algorithm>
#include <vector>

namespace pindrelle {

template <class T>
class ActiveInstances {
 public:
  static void Join(T& instance) {
    if (std::find(List().begin(), List().end(), &instance) == List().end()) List().push_back(&instance);
  }
  static void Leave(T& instance) { std::erase(List(), &instance); }
  /// The earliest enabled one still listed, or nullptr: what a find of the type's single
  /// instance gives.
  static T* First() { return List().empty() ? nullptr : List().front(); }

 private:
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace pindrelle
