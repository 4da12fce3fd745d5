#pragma once
// The analytics service: custom events with optional parameters and the service's standard
// events. Calls return at once; nothing comes back. The game decides whether to send (it
// sends only for store installs); these calls do not check.
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace pd {

/// One parameter value of an analytics event: a whole number, a number, a yes/no or a text.
class AnalyticsValue {
 public:
  using Variant = std::variant<std::int64_t, double, bool, std::string>;

  AnalyticsValue() = default;
  /// Any whole number is kept as a 64-bit integer, any float as a double.
  template <std::integral T>
  requires(!std::same_as<T, bool>) AnalyticsValue(T v) : value_(static_cast<std::int64_t>(v)) {}
  template <std::floating_point T>
  AnalyticsValue(T v) : value_(static_cast<double>(v)) {}
  AnalyticsValue(bool v) : value_(v) {}
  AnalyticsValue(const char* v) : value_(std::string(v)) {}
  AnalyticsValue(std::string_view v) : value_(std::string(v)) {}
  AnalyticsValue(std::string v) : value_(std::move(v)) {}

  /// The value held (0 when default-made).
  const Variant& Get() const { return value_; }
  bool operator==(const AnalyticsValue&) const = default;

 private:
  Variant value_ = std::int64_t{0};
};

/// The analytics service. The game reaches the installed one through Analytics::Installed().
class Analytics {
 public:
  /// Event parameters, ordered by name.
  using Params = std::map<std::string, AnalyticsValue, std::less<>>;

  /// The service start-up installed (the local stand-in here, the analytics SDK on a phone).
  /// While none is, every event is dropped with a warning and the counts answer 0.
  static Analytics& Installed();

  virtual ~Analytics() = default;
  /// A custom event, with parameters or without.
  virtual void CustomEvent(std::string_view name, const Params& params = {}) = 0;
  /// Standard event: a level was started.
  virtual void LevelStart(std::string_view levelName, const Params& params = {}) = 0;
  /// Standard event: a level was won.
  virtual void LevelComplete(std::string_view levelName, const Params& params = {}) = 0;
  /// Standard event: a level was lost.
  virtual void LevelFailed(std::string_view levelName, const Params& params = {}) = 0;
  /// Standard event: a level was left before its end.
  virtual void LevelQuit(std::string_view levelName, const Params& params = {}) = 0;
  /// Standard event: a video ad started (rewarded or interstitial) on a network and placement.
  virtual void AdStart(bool rewarded, std::string_view network, std::string_view placement) = 0;
  /// Standard event: a tutorial reached step index.
  virtual void TutorialStep(int index) = 0;
  /// How many times the application has started on this device, this start included.
  virtual std::int64_t SessionCount() const = 0;
  /// Milliseconds of real time since this session started.
  virtual std::int64_t ElapsedSessionTime() const = 0;
};

}  // namespace pd
