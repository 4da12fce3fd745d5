#pragma once
// Ref<T>: a reference to a scene object or component that turns null when its target is
// destroyed, so a behaviour holding a popup, a ball or a panel never touches freed memory.
#include <memory>

namespace pd {

/// Every scene object and component owns one; Refs watch it.
class LifeToken {
 public:
  LifeToken() : alive_(std::make_shared<char>(0)) {}
  LifeToken(const LifeToken&) : alive_(std::make_shared<char>(0)) {}  // a copy is a new life
  LifeToken& operator=(const LifeToken&) { return *this; }
  std::weak_ptr<char> Watch() const { return alive_; }

 private:
  std::shared_ptr<char> alive_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }
  template <class U>
  Ref(const Ref<U>& other) : target_(other.Get()), life_(other.Life()) {}

  void Reset(T* target) {
    target_ = target;
    life_ = target ? target->Life().Watch() : std::weak_ptr<char>{};
  }
  /// The target, or nullptr once it is destroyed (or never set).
  T* Get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  const std::weak_ptr<char>& Life() const { return life_; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace pd
