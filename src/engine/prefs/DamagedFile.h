#pragma once
// Moving a damaged database out of the way, together with its write-ahead log and
// shared-memory files, so the player's old data is kept for a look and a fresh one can start.
#include <filesystem>
#include <string_view>

namespace pd::engine {

/// Renames file, file-wal and file-shm to file.damaged-<local time>[-n] (with -wal and -shm
/// kept as suffixes, so the three stay a pair). Returns the new name of file; empty when the
/// main file could not be renamed.
std::filesystem::path MoveDamagedAside(const std::filesystem::path& file);
/// Renames file-wal and file-shm alone to file.damaged-<local time>[-n]-wal and -shm (the
/// database stays). Returns the new name without the suffix; empty when the log could not
/// be renamed.
std::filesystem::path MoveLogAside(const std::filesystem::path& file);
/// Renames file + suffix alone (suffix "-wal" or "-shm"; a link is moved, not followed) to
/// file.damaged-<local time>[-n] + suffix. Returns the new name; empty when it could not be moved.
std::filesystem::path MoveCompanionAside(const std::filesystem::path& file, std::string_view suffix);

}  // namespace pd::engine
