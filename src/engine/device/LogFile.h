#pragma once
// Where pd::Log writes besides standard error.
#include <filesystem>

namespace pd::engine {

/// Appends later log lines to pindrelle.log in folder (an old log past 1 MiB is kept as
/// pindrelle.log.old); an empty folder means standard error only.
void SetLogFolder(const std::filesystem::path& folder);

}  // namespace pd::engine
