// Start-up and memory of the whole game process: starts `pindrelle --headless` with a fresh
// data folder, times from the start of the process to the reply of its first frame, then
// stands in the menu for a second and reads the process's peak resident memory at its end.
// With --window it plays the real window instead (a display is needed: run it under
// `xvfb-run -a`), with the dummy sound card unless SDL_AUDIODRIVER says otherwise, so that the
// songs are written as on a phone; it waits in the menu until they are, and also reports the
// resident memory there (steady) beside the peak (VmHWM).
// Usage: bench_startup [--runs N] [--game PATH] [--window]   (default: the game built beside it)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Figures {
  double firstFrameSeconds = 0.0;
  double peakMiB = 0.0;
  double steadyMiB = 0.0;  // window only: resident in the menu once the songs are written
};

// Seconds the window stands in the menu before its memory is read: the songs are written
// in the background one at a time, a fraction of a second each.
constexpr auto kSettle = std::chrono::seconds(3);

// A line of /proc/PID/status in MiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
double StatusMiB(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;  // kB
  }
  return 0.0;
}

// One line of the child's standard output (its replies are one line each).
std::string ReadLine(FILE* from) {
  std::string line;
  for (int c = std::fgetc(from); c != EOF && c != '\n'; c = std::fgetc(from)) line.push_back(static_cast<char>(c));
  return line;
}

void Send(FILE* to, const char* command) {
  std::fputs(command, to);
  std::fputc('\n', to);
  std::fflush(to);
}

void Expect(const std::string& reply, const char* command) {
  if (reply.rfind("{\"ok\":true", 0) != 0) {
    throw std::runtime_error(std::string("the game answered '") + command + "' with: " + reply);
  }
}

Figures RunOnce(const std::string& game, const std::filesystem::path& data, bool window) {
  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("no pipes for the game");
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("could not fork the game");
  if (pid == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    close(toChild[1]);
    close(fromChild[0]);
    if (window) {
      setenv("SDL_AUDIODRIVER", "dummy", 0);  // a sound card that plays nowhere, but plays
      execl(game.c_str(), game.c_str(), "--script", "/dev/stdin", "--seed", "1", "--data", data.c_str(),
            static_cast<char*>(nullptr));
    } else {
      execl(game.c_str(), game.c_str(), "--headless", "--seed", "1", "--data", data.c_str(), static_cast<char*>(nullptr));
    }
    std::perror(("bench_startup: cannot start " + game).c_str());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  FILE* to = fdopen(toChild[1], "w");
  FILE* from = fdopen(fromChild[0], "r");

  Figures figures;
  Send(to, "step 1");
  Expect(ReadLine(from), "step 1");
  figures.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  for (const char* command : {"load Menu", "step 60"}) {
    Send(to, command);
    Expect(ReadLine(from), command);
  }
  if (window) {
    std::this_thread::sleep_for(kSettle);
    Send(to, "step 10");  // the frames that take the written songs in
    Expect(ReadLine(from), "step 10");
    figures.steadyMiB = StatusMiB(pid, "VmRSS");
  }
  Send(to, "quit");
  std::fclose(to);
  std::fclose(from);

  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the game did not quit cleanly");
  }
  figures.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return figures;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  bool window = false;
  std::string game = PINDRELLE_GAME_BINARY;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--game" && i + 1 < argc) {
      game = argv[++i];
    } else if (arg == "--window") {
      window = true;
    } else {
      std::fprintf(stderr, "usage: bench_startup [--runs N] [--game PATH] [--window]\n");
      return 2;
    }
  }
  try {
    std::vector<double> seconds;
    std::vector<double> peaks;
    std::vector<double> steadies;
    for (int run = 0; run < runs; ++run) {
      const std::filesystem::path data =
          std::filesystem::temp_directory_path() / ("bench_startup_" + std::to_string(getpid()) + "_" + std::to_string(run));
      std::filesystem::create_directories(data);
      const Figures figures = RunOnce(game, data, window);
      std::filesystem::remove_all(data);
      seconds.push_back(figures.firstFrameSeconds);
      peaks.push_back(figures.peakMiB);
      steadies.push_back(figures.steadyMiB);
    }
    const char* where = window ? "window" : "headless";
    std::printf("%s start-up to the first frame: %.3f s (median of %d)\n", where, Median(seconds), runs);
    std::printf("%s peak resident memory (VmHWM), menu: %.1f MiB (median of %d)\n", where, Median(peaks), runs);
    if (window) std::printf("window resident memory in the menu, songs written: %.1f MiB (median of %d)\n", Median(steadies), runs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_startup: %s\n", e.what());
    return 1;
  }
  return 0;
}
