// pd::Log: every line goes to standard error, to the log file once the data folder is known,
// and to the automation event log.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

#include "engine/device/DateTime.h"
#include "engine/device/LogFile.h"
#include "engine/events/EventLog.h"
#include "platform/Log.h"

namespace pd::engine {
namespace {

constexpr const char* kLogFileName = "pindrelle.log";
constexpr std::uintmax_t kRotateBytes = 1u << 20;

struct LogSink {
  std::mutex mutex;
  std::ofstream file;
};

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

// Keeps the file from growing run after run: one older log survives beside the current one.
void RotateIfLarge(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > kRotateBytes && !ec) {
    std::filesystem::path old = file;
    old += ".old";
    std::filesystem::rename(file, old, ec);
  }
}

void Write(std::string_view level, std::string_view text) {
  const std::string line = "[" + std::string(level) + "] " + std::string(text);
  {
    LogSink& sink = Sink();
    const std::lock_guard lock(sink.mutex);
    std::cerr << line << '\n';
    if (sink.file.is_open()) {
      std::string stamp = FormatLocalDateTime(SystemLocalTime());
      stamp[10] = ' ';
      sink.file << stamp << ' ' << line << '\n' << std::flush;
    }
  }
  EventLog::Record({{"kind", "log"}, {"level", level}, {"text", text}});
}

}  // namespace

void SetLogFolder(const std::filesystem::path& folder) {
  LogSink& sink = Sink();
  std::unique_lock lock(sink.mutex);
  sink.file.close();
  if (folder.empty()) return;
  const std::filesystem::path path = folder / kLogFileName;
  RotateIfLarge(path);
  sink.file.open(path, std::ios::app);
  if (sink.file.is_open()) return;
  lock.unlock();
  Write("warning", "log: could not open " + path.string() + " for appending; logging to standard error only");
}

}  // namespace pd::engine

namespace pd::Log {

void Info(std::string_view text) { engine::Write("info", text); }
void Warning(std::string_view text) { engine::Write("warning", text); }
void Error(std::string_view text) { engine::Write("error", text); }

}  // namespace pd::Log
