#pragma once
// Where the game's data lives and how a JSON file of it is read, with errors that name the
// file and the place in it.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace pd::engine {

/// A fault in a content file: which file, where in it (a JSON pointer), and what was expected.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string place, const std::string& what)
      : std::runtime_error(file + (place.empty() ? "" : ": " + place) + ": " + what),
        file_(std::move(file)),
        place_(std::move(place)) {}
  const std::string& File() const { return file_; }
  const std::string& Place() const { return place_; }

 private:
  std::string file_;
  std::string place_;
};

/// The content folder (scenes, templates, settings); set once at start.
void SetContentFolder(std::string folder);
const std::string& ContentFolder();
/// Reads and parses content/<relative>; throws ContentError naming the file and the line.
nlohmann::json ReadContentJson(const std::string& relative);

}  // namespace pd::engine
