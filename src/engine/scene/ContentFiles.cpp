#include "engine/scene/ContentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/scene/JsonNesting.h"

namespace pd::engine {

namespace {
std::string& Folder() {
  static std::string folder = "content";
  return folder;
}

// Closes the descriptor whatever the way out.
struct OpenFile {
  int descriptor;
  ~OpenFile() {
    if (descriptor >= 0) ::close(descriptor);
  }
};

std::string KindOf(mode_t mode) {
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string TooLarge(const std::string& path, const std::string& size) {
  return path + " is " + size + " bytes: a content file may hold at most " + std::to_string(kLargestContentFile);
}

// The whole of a regular file of at most kLargestContentFile bytes. Opened without waiting (a
// pipe would never answer) and judged by what was opened, so a link is judged by its target.
std::string ReadContentText(const std::string& relative, const std::string& path) {
  const OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.descriptor < 0) throw ContentError(relative, "", "cannot open " + path);
  struct stat info {};
  if (::fstat(file.descriptor, &info) != 0)
    throw ContentError(relative, "", "cannot read " + path + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw ContentError(relative, "", path + " is a folder, not a file");
  if (!S_ISREG(info.st_mode))
    throw ContentError(relative, "",
                       path + " is " + KindOf(info.st_mode) + ": content is read only from regular files");
  if (static_cast<std::uintmax_t>(info.st_size) > kLargestContentFile)
    throw ContentError(relative, "", TooLarge(path, std::to_string(info.st_size)));
  // One byte more than allowed is asked for, so a file that grew since is caught too.
  std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t done = 0;
  for (;;) {
    if (done == text.size()) {
      if (text.size() > kLargestContentFile)
        throw ContentError(relative, "", TooLarge(path, "more than " + std::to_string(kLargestContentFile)));
      text.resize(std::min(text.size() * 2, kLargestContentFile + 1));
    }
    const ssize_t n = ::read(file.descriptor, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ContentError(relative, "", "cannot read " + path + ": " + std::strerror(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return text;
}
}  // namespace

void SetContentFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& ContentFolder() { return Folder(); }

nlohmann::json ReadContentJson(const std::string& relative) {
  const std::string path = Folder() + "/" + relative;
  const std::string text = ReadContentText(relative, path);
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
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
