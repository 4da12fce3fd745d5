#pragma once
// A protocol session over a bare world and scene manager, with a few test behaviours and a
// tiny content folder written at start: Main (index 0), Other (1), Broken (2).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/protocol/ProtocolSession.h"
#include "engine/core/World.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneManager.h"
#include "platform/Behaviour.h"
#include "support/TestWorld.h"

namespace protocol_test {

/// True when `part` occurs in `text`.
inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

/// Fields of every codec kind, a read-only property, a run-wide value and operations.
class Gauge : public pd::BehaviourOf<Gauge> {
 public:
  static constexpr const char* kTypeName = "Gauge";
  int count = 0;
  float speed = 1.5f;
  std::string label;
  pd::Ref<pd::SceneObject> target;
  static inline int total = 7;
  static void Describe(pd::Fields<Gauge>& f) {
    f.Field("count", &Gauge::count)
        .Field("speed", &Gauge::speed)
        .Field("label", &Gauge::label)
        .Field("target", &Gauge::target)
        .Property<int>("doubled", [](const Gauge& g) { return g.count * 2; })
        .Static("total", &total)
        .Operation("Reset", &Gauge::Reset)
        .Operation("Add", &Gauge::Add)
        .Operation("Rename", &Gauge::Rename)
        .Operation("Explode", &Gauge::Explode);
  }
  void Reset() { count = 0; }
  void Add(int n) { count += n; }
  void Rename(std::string text) { label = std::move(text); }
  void Explode() { throw std::runtime_error("the gauge burst"); }
};

/// A base type (not registered itself) whose fields the derived type describes too.
class Meter : public pd::Behaviour {
 public:
  static constexpr const char* kTypeName = "Meter";
  float level = 0.0f;
  template <class T>
  static void Describe(pd::Fields<T>& f) {
    f.Field("level", &Meter::level).Operation("Empty", &Meter::Empty);
  }
  void Empty() { level = 0.0f; }
};

class FuelMeter : public pd::Registered<FuelMeter, Meter> {
 public:
  static constexpr const char* kTypeName = "FuelMeter";
  using BaseComponent = Meter;
  static void Describe(pd::Fields<FuelMeter>& f) { Meter::Describe(f); }
};

/// The content folder of this test process (tests run in parallel processes), removed at exit.
struct Content {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pindrelle-protocol-test-" + std::to_string(::getpid()));
  Content();
  ~Content() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

inline Content::Content() {
  std::filesystem::create_directories(folder / "scenes");
  const auto write = [&](const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; };
  write("build.json", R"({"scenes": ["Main", "Other", "Broken"],
                          "layers": ["Default", "TransparentFX", "Ignore Raycast", "Water", "UI"]})");
  write("scenes/Main.json", R"({"objects": [
    {"name": "Main Camera"},
    {"name": "Panel", "tag": "Board", "layer": "UI", "position": [1, 2, 3], "rotation": 90, "children": [
      {"name": "Slot", "active": false}, {"name": "Slot", "position": [1, 0]}, {"name": "Slot", "tag": "Board"}]},
    {"name": "Gauge Holder", "components": [{"type": "Gauge", "count": 3, "label": "start", "target": "Panel/Slot[1]"}]},
    {"name": "Fuel", "components": [{"type": "FuelMeter", "level": 0.5}]},
    {"name": "Asleep", "active": false, "tag": "Board"}]})");
  write("scenes/Other.json", R"({"objects": [{"name": "Elsewhere"}]})");
  write("scenes/Broken.json", R"({"objects": [{"name": "Fine"}, {"name": "Bad", "colour": 1}]})");
}

/// The protocol's target without a runtime: frames of 1/60 s, a restart that reloads index 0.
class BareTarget final : public pd::app::ProtocolTarget {
 public:
  BareTarget(pd::engine::World& world, pd::engine::SceneManager& scenes) : world_(world), scenes_(scenes) {}
  pd::engine::World& World() override { return world_; }
  pd::engine::SceneManager& Scenes() override { return scenes_; }
  void Frame() override { world_.Frame(1.0f / 60.0f); }
  void Restart() override {
    scenes_.Reset();
    world_.Clear();
    scenes_.LoadNow(0);
  }

 private:
  pd::engine::World& world_;
  pd::engine::SceneManager& scenes_;
};

class ProtocolTest : public test_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    scenes.LoadNow(0);
  }
  void InstallContent() override {
    static const Content content;
    pd::engine::SetContentFolder(content.folder.string());
    pd::engine::InstallBuildList(pd::engine::BuildList::Load());
  }
  void RegisterTypes() override {
    pd::RegisterType(pd::TypeOf<Gauge>());
    pd::RegisterType(pd::TypeOf<FuelMeter>());
  }

  /// The parsed reply to one command line.
  nlohmann::json Send(std::string_view line) {
    const std::optional<std::string> reply = session.Handle(line);
    if (!reply) {
      ADD_FAILURE() << "no reply to: " << line;
      return nlohmann::json::object();
    }
    return nlohmann::json::parse(*reply);
  }
  /// The reply of a command that must succeed.
  nlohmann::json Ok(std::string_view line) {
    nlohmann::json reply = Send(line);
    EXPECT_EQ(reply.value("ok", false), true) << line << " -> " << reply.dump();
    return reply;
  }
  /// The value a reading command returns.
  nlohmann::json Value(std::string_view line) { return Ok(line).value("value", nlohmann::json()); }
  /// The error of a command that must fail.
  std::string Fail(std::string_view line) {
    const nlohmann::json reply = Send(line);
    EXPECT_EQ(reply.value("ok", true), false) << line << " -> " << reply.dump();
    return reply.value("error", std::string());
  }

  BareTarget target{world, scenes};
  pd::app::ProtocolHooks hooks;
  pd::app::ProtocolSession session{target, hooks};
};

}  // namespace protocol_test
