#pragma once
// Moving a damaged database out of the way, together with its write-ahead log and
// shared-memory files, so the player's old data is kept for a look and a fresh one can start.
#include <filesystem>

namespace pd::engine {

/// Renames file, file-wal and file-shm to file.damaged-<local time>[-n] (with -wal and -shm
/// kept as suffixes, so the three stay a pair). Returns the new name of file; empty when the
/// main file could not be renamed.
std::filesystem::path MoveDamagedAside(const std::filesystem::path& file);
/// Renames file-wal and file-shm alone to file.damaged-<local time>[-n]-wal and -shm (the
/// database stays). Returns the new name without the suffix; empty when the log could not
/// be renamed.
std::filesystem::path MoveLogAside(const std::filesystem::path& file);

}  // namespace pd::engine
