/*
 * Files are set aside by renaming them in their own folder, under a time-stamped name that is free
 * for the database and both companions alike. Each public function picks that name first, then
 * renames the one file that decides success; if this fails, it returns an empty path and moves
 * nothing else. Companions that follow are moved as far as possible, and their errors are not
 * reported.
 */
#include "engine/prefs/DamagedFile.h"

#include <cstdio>
#include <string>

#include "engine/device/DateTime.h"

namespace pd::engine {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path out = file;
  // += extends the file name itself, whereas /= would add a path component: "a.db" becomes
  // "a.db-wal".
  out += std::string(suffix);
  return out;
}

// file.damaged-YYYYMMDD-HHMMSS, with -2, -3 … when the same second has one already.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
  const LocalDateTime t = SystemLocalTime();
  char stamp[64] = {};
  std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  std::filesystem::path candidate = WithSuffix(file, stamp);
  std::error_code ec;
  const auto taken = [&ec](const std::filesystem::path& name) {
    // symlink_status: a moved-aside link counts as taken even when it leads nowhere.
    for (const std::string_view suffix : {"", "-wal", "-shm"})
      if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(name, suffix), ec))) return true;
    return false;
  };
  // Rename can replace an existing file on POSIX systems, so an earlier set must not share the
  // name. The second one within a second ends in -2, the third in -3.
  for (int n = 2; taken(candidate); ++n) {
    candidate = WithSuffix(file, std::string(stamp) + "-" + std::to_string(n));
  }
  return candidate;
}

// The -wal and -shm that go with file follow it to target.
void MoveCompanions(const std::filesystem::path& file, const std::filesystem::path& target) {
  for (const std::string_view companion : {"-wal", "-shm"}) {
    const std::filesystem::path from = WithSuffix(file, companion);
    std::error_code missing;
    if (std::filesystem::exists(std::filesystem::symlink_status(from, missing)))
      std::filesystem::rename(from, WithSuffix(target, companion), missing);
  }
}

}  // namespace

std::filesystem::path MoveDamagedAside(const std::filesystem::path& file) {
  const std::filesystem::path target = FreeDamagedName(file);
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) return {};
  // Runs only after the database has moved, so a failed rename leaves all three files together
  // under their old name.
  MoveCompanions(file, target);
  return target;
}

std::filesystem::path MoveLogAside(const std::filesystem::path& file) {
  const std::filesystem::path target = FreeDamagedName(file);
  std::error_code ec;
  std::filesystem::rename(WithSuffix(file, "-wal"), WithSuffix(target, "-wal"), ec);
  if (ec) return {};
  // The log has already gone from its old name, so this finds only the -shm, if there is one.
  MoveCompanions(file, target);
  return target;
}

std::filesystem::path MoveCompanionAside(const std::filesystem::path& file, std::string_view suffix) {
  const std::filesystem::path target = WithSuffix(FreeDamagedName(file), suffix);
  std::error_code ec;
  std::filesystem::rename(WithSuffix(file, suffix), target, ec);
  if (ec) return {};
  return target;
}

}  // namespace pd::engine
