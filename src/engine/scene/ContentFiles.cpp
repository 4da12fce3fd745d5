#include "engine/scene/ContentFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/JsonNesting.h"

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
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw ContentError(relative, "", path + " is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(relative, "", "cannot open " + path);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's message already says the line and column.
    throw ContentError(relative, "byte " + std::to_string(e.byte), std::string("malformed JSON: ") + e.what());
  } catch (const nlohmann::json::exception& e) {
    // A number past a double's range (1e400): the parser names the number, not the place.
    throw ContentError(relative, "", std::string("unreadable JSON: ") + e.what());
  }
  // The builders walk a file level by level: a bounded depth keeps them off the stack's end.
  if (const auto place = PlaceDeeperThan(doc, kMaxJsonNesting))
    throw ContentError(relative, *place,
                       "nested more than " + std::to_string(kMaxJsonNesting) + " lists and objects deep");
  return doc;
}

}  // namespace pd::engine
