#pragma once
// Where the game's data lives and how a JSON file of it is read, with errors that name the
// file and the place in it.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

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

/// The most bytes a content file may hold: a hundred times the largest scene of the game, and room
/// for a stress scene of a million empty objects. Every content file is read whole and parsed
/// into a tree several times its size, so a larger one is refused before it is read.
inline constexpr std::size_t kLargestContentFile = std::size_t{32} << 20;

/// The content folder (scenes, templates, settings); set once at start.
void SetContentFolder(std::string folder);
const std::string& ContentFolder();
/// Reads and parses content/<relative>; throws ContentError naming the file and the line. Only a
/// regular file (or a link to one) of at most kLargestContentFile bytes is read: a folder, a
/// device, a pipe or a larger file is refused with a ContentError saying which it is.
nlohmann::json ReadContentJson(const std::string& relative);

}  // namespace pd::engine
