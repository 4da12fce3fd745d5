/*
 * Stores a plan as JSON and reads it back, with coordinates rounded to the three decimals that the
 * pointer commands use. Writing rounds each coordinate through its text form, so the file holds
 * the point a replay will send. Reading asks for each key by name and reports damage as one kind
 * of exception that names the file.
 */
#include "app/check/Plan.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pd::check {

// Rounds as well as spells: 1.23456 becomes "1.235" and 21.5 becomes "21.500".
std::string Coordinate(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

namespace {
// The plan keeps the spelled coordinate, so that reading it back gives the value the search shot.
double Spelled(double value) { return std::stod(Coordinate(value)); }
}  // namespace

void WritePlan(const Plan& plan, const std::filesystem::path& file) {
  // The ordered kind keeps keys as listed here instead of sorting them by name.
  nlohmann::ordered_json shots = nlohmann::ordered_json::array();
  for (const Shot& s : plan.shots) {
    shots.push_back({{"wait", s.wait},
                     {"touch", {Spelled(s.touchX), Spelled(s.touchY)}},
                     {"to", {Spelled(s.toX), Spelled(s.toY)}},
                     {"hold", s.hold}});
  }
  const nlohmann::ordered_json doc = {{"level", plan.level}, {"seed", plan.seed},     {"clock", plan.clock},
                                      {"shots", shots},      {"settle", plan.settle}, {"score", plan.score}};
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file);
  out << doc.dump(1) << "\n";
  // A stream that failed to open ignores the writes and stays failed, so this one test covers
  // opening too.
  if (!out) throw std::runtime_error("cannot write the plan " + file.string());
}

Plan ReadPlan(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read the plan " + file.string());
  try {
    const nlohmann::json doc = nlohmann::json::parse(in);
    Plan plan;
    // A missing key throws here, so a damaged plan never slips through with a default in its
    // place.
    plan.level = doc.at("level").get<std::string>();
    plan.seed = doc.at("seed").get<std::uint64_t>();
    plan.clock = doc.at("clock").get<std::string>();
    plan.settle = doc.at("settle").get<int>();
    plan.score = doc.at("score").get<int>();
    for (const nlohmann::json& s : doc.at("shots")) {
      // The values fill Shot by position, so their order must follow its fields: wait, touch x and
      // y, to x and y, hold.
      plan.shots.push_back({s.at("wait").get<int>(), s.at("touch").at(0).get<double>(),
                            s.at("touch").at(1).get<double>(), s.at("to").at(0).get<double>(),
                            s.at("to").at(1).get<double>(), s.at("hold").get<int>()});
    }
    return plan;
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("the plan " + file.string() + " is damaged: " + e.what());
  }
}

}  // namespace pd::check
