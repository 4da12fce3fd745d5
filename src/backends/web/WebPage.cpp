#include "backends/web/WebPage.h"

#include <emscripten.h>

#include <filesystem>
#include <map>
#include <system_error>

#include "engine/device/PlayerNotice.h"
#include "engine/prefs/PrefsService.h"

namespace pd::web {
namespace {

engine::DeviceInput* g_input = nullptr;  // the page's one game

// JavaScript bodies: kept as written (clang-format would break their operators).
// clang-format off
EM_JS(void, ListenOnPage, (), { pindrelleListen(Module); });
EM_JS(void, StartSync, (), { pindrelleSyncStorage(Module); });
EM_JS(int, StorageRefusal, (char* text, int capacity), {
  if (!Module.storageRefused) return 0;
  stringToUTF8(String(Module.storageRefused), text, capacity);
  return 1;
});
EM_JS(void, ShowErrorOnPage, (const char* message), { pindrelleShowError(UTF8ToString(message)); });
EM_JS(void, ResolveReady, (), { Module.pindrelleReady(); });
EM_JS(void, MarkFrame, (int end), { pindrelleMarkFrame(end); });
EM_JS(void, OfferDownload, (const char* file), { pindrelleOfferDownload(UTF8ToString(file)); });
// clang-format on

// What the data folder holds: each file's size and time of change.
using Snapshot = std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>;

Snapshot TakeSnapshot() {
  Snapshot files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator("/data", error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    files[it->path().string()] = {it->file_size(error), it->last_write_time(error)};
  }
  return files;
}

// A painting the game has just saved (not its thumbnail, nor a save's temporary name): the
// page offers it as a download too.
bool IsNewPainting(const std::string& file, const Snapshot& before) {
  const std::filesystem::path path(file);
  return path.parent_path() == "/data/paintings" && path.extension() == ".png" &&
         !path.filename().string().starts_with('.') && !before.contains(file);
}

}  // namespace

void ListenForInput(engine::DeviceInput& input) {
  g_input = &input;
  ListenOnPage();
}

void SyncStoredDataWhenChanged() {
  static Snapshot last = TakeSnapshot();
  Snapshot now = TakeSnapshot();
  if (now == last) return;
  for (const auto& [file, stamp] : now)
    if (IsNewPainting(file, last)) OfferDownload(file.c_str());
  last = std::move(now);
  StartSync();
}

void ReportRefusedStorage() {
  static bool told = false;  // once a visit: the store does not come back by itself
  char reason[256] = {};
  if (told || !StorageRefusal(reason, sizeof reason)) return;
  told = true;
  engine::ShowPlayerNotice(std::string(engine::kCannotSaveNotice) + "the browser refuses to store data (" + reason +
                           ")");
}

void ShowPageError(const std::string& message) { ShowErrorOnPage(message.c_str()); }
void AnnounceReady() { ResolveReady(); }
void MeasureFrameStart() { MarkFrame(0); }
void MeasureFrameEnd() { MarkFrame(1); }

}  // namespace pd::web

// The page's events, from the script around the game (page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void pindrelle_pointer(int kind, float x, float y) {
  if (!pd::web::g_input) return;
  if (kind == 0) pd::web::g_input->PointerDown({x, y});
  if (kind == 1) pd::web::g_input->PointerMove({x, y});
  if (kind == 2) pd::web::g_input->PointerUp();
}
extern "C" EMSCRIPTEN_KEEPALIVE void pindrelle_back() {
  if (pd::web::g_input) pd::web::g_input->Back();
}
extern "C" EMSCRIPTEN_KEEPALIVE void pindrelle_pause(int paused) {
  if (pd::web::g_input) pd::web::g_input->Pause(paused != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void pindrelle_storage_refused() { pd::web::ReportRefusedStorage(); }
