// pd::Application: addresses, quitting, the platform, the install source, the data folder.
#include <cctype>
#include <string>

#include "engine/device/ApplicationControl.h"
#include "engine/device/LogFile.h"
#include "engine/events/EventLog.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace pd::engine {
namespace {

struct DeviceState {
  UrlOpener openUrl = nullptr;
  std::filesystem::path dataFolder;
  bool storeInstall = false;
  bool quitRequested = false;
};

// Built on first use, so calls made during static initialisation also find it ready.
DeviceState& Device() {
  static DeviceState state;
  return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // The cast matters because std::tolower is undefined for negative char values, which bytes
    // above 0x7F can be.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The address as a log line may show it: control characters become '?'.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

}  // namespace

void SetUrlOpener(UrlOpener opener) { Device().openUrl = opener; }

void SetDataFolder(const std::filesystem::path& folder) {
  Device().dataFolder = folder;
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // Logged before SetLogFolder switches files, so this line goes to the log file open until now,
  // if there is one. An empty folder skips creation and leaves ec clear.
  if (ec) Log::Warning("data folder: could not create " + folder.string() + ": " + ec.message());
  SetLogFolder(folder);
}

void SetStoreInstall(bool storeInstall) { Device().storeInstall = storeInstall; }

bool QuitRequested() { return Device().quitRequested; }

void ClearQuitRequest() { Device().quitRequested = false; }

bool IsOpenableUrl(std::string_view url) {
  size_t rest = 0;
  for (const std::string_view scheme : {"http://", "https://", "market://"}) {
    if (StartsWithNoCase(url, scheme)) rest = scheme.size();
  }
  if (rest == 0 || rest == url.size()) return false;
  for (const char c : url.substr(rest)) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes above 0x7F pass, so UTF-8 text in an address is accepted.
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace pd::engine

namespace pd::Application {

bool OpenUrl(std::string_view url) {
  if (!engine::IsOpenableUrl(url)) {
    Log::Warning("OpenUrl: refused \"" + engine::Printable(url) +
                 "\": only http, https and market addresses are opened");
    return false;
  }
  // The opener takes a C string, and a string_view need not end in a null character.
  const std::string address(url);
  engine::EventLog::Record({{"kind", "url"}, {"url", address}});
  const engine::UrlOpener open = engine::Device().openUrl;
  if (open && !open(address.c_str())) Log::Warning("OpenUrl: the system could not open \"" + address + "\"");
  return true;
}

void Quit() {
  engine::EventLog::Record({{"kind", "quit"}});
  // Only raises a flag, so the caller carries on after Quit returns; the flag stays up until
  // ClearQuitRequest.
  engine::Device().quitRequested = true;
}

std::string_view PlatformName() {
#if defined(__ANDROID__)
  // Tested first because the last branch takes whatever is left, and an Android build would
  // otherwise report "Linux".
  return "Android";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "macOS";
#else
  return "Linux";
#endif
}

bool IsStoreInstall() { return engine::Device().storeInstall; }

std::filesystem::path DataFolder() { return engine::Device().dataFolder; }

}  // namespace pd::Application
