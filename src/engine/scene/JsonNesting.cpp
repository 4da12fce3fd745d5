#include "engine/scene/JsonNesting.h"

#include <vector>

namespace pd::engine {

namespace {
using nlohmann::json;

// One open list or object on the walk and the child it is at.
struct Frame {
  const json* node;
  json::const_iterator at;
  std::size_t index = 0;
};

std::string Escaped(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// The pointer of the child each open frame is at; long ones keep their start and end.
std::string PointerOf(const std::vector<Frame>& frames) {
  constexpr std::size_t kKeep = 6;  // segments kept at each end of a long pointer
  std::vector<std::string> segments;
  for (const Frame& f : frames)
    segments.push_back(f.node->is_object() ? Escaped(f.at.key()) : std::to_string(f.index));
  std::string out;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (segments.size() > 2 * kKeep && i == kKeep) {
      out += "/…(" + std::to_string(segments.size() - 2 * kKeep) + " more levels)…";
      i = segments.size() - kKeep - 1;
      continue;
    }
    out += "/" + segments[i];
  }
  return out;
}
}  // namespace

std::optional<std::string> PlaceDeeperThan(const json& value, std::size_t limit) {
  if (!value.is_structured()) return std::nullopt;
  if (limit == 0) return std::string{};
  std::vector<Frame> frames{{&value, value.cbegin()}};
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.at == top.node->cend()) {
      frames.pop_back();
      if (!frames.empty()) {
        ++frames.back().at;
        ++frames.back().index;
      }
      continue;
    }
    const json& child = *top.at;
    if (!child.is_structured()) {
      ++top.at;
      ++top.index;
      continue;
    }
    if (frames.size() >= limit) return PointerOf(frames);
    frames.push_back({&child, child.cbegin()});
  }
  return std::nullopt;
}

}  // namespace pd::engine
