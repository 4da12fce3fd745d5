#include "app/HeadlessMain.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/DataFolder.h"
#include "app/Runtime.h"
#include "app/protocol/HeadlessHooks.h"
#include "app/protocol/ProtocolSession.h"
#include "app/protocol/ReplyOutput.h"
#include "engine/events/EventLog.h"
#include "engine/render/Viewport.h"

namespace pd::app {
namespace {

// The screen without --size.
constexpr int kUsualWidth = 1280;
constexpr int kUsualHeight = 720;

// The protocol's view of the runtime: fixed 1/60 s frames.
class RuntimeTarget final : public ProtocolTarget {
 public:
  explicit RuntimeTarget(Runtime& runtime) : runtime_(runtime) {}
  engine::World& World() override { return runtime_.World(); }
  engine::SceneManager& Scenes() override { return runtime_.Scenes(); }
  void Frame() override { runtime_.Frame(kFrameSeconds); }
  void Restart() override { runtime_.Restart(); }

 private:
  Runtime& runtime_;
};

// Neither a window nor a sound card: SDL must not pick a real driver when a display exists.
void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A reader that goes away makes the next reply fail, and the session shuts down cleanly,
// instead of the process dying of SIGPIPE before its quit hooks run.
void SurviveAGoneReader() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace

int RunHeadless(const CommandLine& line) {
  UseDummyDrivers();
  SurviveAGoneReader();
  ReplyOutput out;
  std::ifstream script;
  if (!line.scriptFile.empty()) {
    script.open(line.scriptFile);
    if (!script) {
      std::fprintf(stderr, "pindrelle: cannot read the script %s: %s\n", line.scriptFile.c_str(), std::strerror(errno));
      return 1;
    }
  }
  RuntimeOptions options = line.runtime;
  options.headless = true;
  options.dataFolder = ResolveDataFolder(options.dataFolder);
  // On before the runtime is made, so start-up's own log lines (a damaged database) show in `events`.
  engine::EventLog::SetEnabled(true);
  std::unique_ptr<Runtime> runtime;
  try {
    runtime = std::make_unique<Runtime>(options);
    const bool sized = options.screenWidth > 0;
    runtime->SetOutputViewport(engine::FitViewport(sized ? options.screenWidth : kUsualWidth,
                                                   sized ? options.screenHeight : kUsualHeight, options.safeInset));
    runtime->Boot();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pindrelle: could not start: %s\n", e.what());
    return 1;
  }
  RuntimeTarget target(*runtime);
  const ProtocolHooks hooks = MakeHeadlessHooks(*runtime);
  ProtocolSession session(target, hooks);
  session.Serve(line.scriptFile.empty() ? std::cin : script, out);
  try {
    runtime->Shutdown();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pindrelle: shutting down: %s\n", e.what());
  }
  return 0;
}

}  // namespace pd::app
