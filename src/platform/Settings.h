#pragma once
// Build settings: the ids and addresses of content/settings.json (service ids, page addresses).
// Read from the file at each call, so keep the value rather than reading it every frame.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pd::Settings {

/// The text under key; fallback (with a warning in the log) when the file, the key or a text is missing.
std::string Text(std::string_view key, std::string_view fallback);
/// The list of texts under key; empty (with a warning in the log) when the file, the key or a list
/// is missing. An item that is not a text is named in a warning and left out; the others stay.
std::vector<std::string> TextList(std::string_view key);
/// The object of texts under key (name to text); empty (with a warning in the log) when the file,
/// the key or an object is missing. An entry that is not a text is named and left out.
std::map<std::string, std::string, std::less<>> TextMap(std::string_view key);

}  // namespace pd::Settings
