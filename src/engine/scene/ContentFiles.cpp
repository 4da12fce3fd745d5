#include "engine/scene/ContentFiles.h"

#include <fstream>
#include <sstream>

namespace pd::engine {

namespace {
std::string& Folder() {
  static std::string folder = "content";
  return folder;
}
}  // namespace

void SetContentFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& ContentFolder() { return Folder(); }

nlohmann::json ReadContentJson(const std::string& relative) {
  const std::string path = Folder() + "/" + relative;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(relative, "", "cannot open " + path);
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's message already says the line and column.
    throw ContentError(relative, "byte " + std::to_string(e.byte), std::string("malformed JSON: ") + e.what());
  }
}

}  // namespace pd::engine
