#pragma once
// A folder of the data folder opened once without following links: whatever is written, read
// or deleted through it stays inside it. Files are written under a temporary name, synced and
// renamed, so that a kill or a full disk never leaves a half-written file under its own name.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pd::engine {

class KeptFolder {
 public:
  /// Names of files being written start with this; one left by a kill is removed by
  /// RemoveLeftovers.
  static constexpr const char* kPartialPrefix = ".partial-";

  /// The folder at `path` itself (the data folder or one named on the command line: links in
  /// the path are the player's own and followed); nullopt with the reason in error.
  static std::optional<KeptFolder> OpenRoot(const std::string& path, std::string& error);
  /// The folder `name` inside this one, made when missing and `make`; a link or a file of that
  /// name is refused (nullopt, with the reason in error).
  std::optional<KeptFolder> Sub(const std::string& name, bool make, std::string& error) const;

  /// Writes the file `name` through `write` to a temporary name, syncs it (unless `sync` is
  /// false: a file that can be made again) and renames it to `name`. With `replace` false an
  /// existing entry of that name (even a dangling link) is kept and the write fails, with
  /// `clash` set. The temporary file is removed on failure.
  using Writer = std::function<bool(std::FILE* file, std::string& error)>;
  bool WriteWhole(const std::string& name, const Writer& write, bool replace, std::string& error, bool* clash = nullptr,
                  bool sync = true) const;
  /// The regular file `name` opened for reading (no link, no device, no pipe); nullptr with the
  /// reason in error.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> OpenToRead(const std::string& name, std::string& error) const;
  /// Deletes the regular file `name` (never what a link points to); false with the reason.
  bool RemoveFile(const std::string& name, std::string& error) const;
  /// The names of the folder's entries that are regular files and, in `others` when given,
  /// the names of the rest (links, folders, pipes, ...).
  std::vector<std::string> RegularFiles(std::vector<std::string>* others = nullptr) const;
  /// True when `name` is a regular file or anything else of that name is there (a link too).
  bool Holds(const std::string& name) const;
  /// Removes the temporary files (regular files of our temporary naming only) that a killed
  /// write left: this process's, or a process's that is gone; a running game's write in a
  /// shared folder is kept. Returns how many went.
  int RemoveLeftovers() const;

  const std::string& Path() const { return path_; }

 private:
  struct Fd {
    explicit Fd(int opened) : fd(opened) {}
    ~Fd();
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int fd;
  };
  KeptFolder(std::shared_ptr<Fd> fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  std::shared_ptr<Fd> fd_;
  std::string path_;
};

}  // namespace pd::engine
