/*
 * Runs numbered trials in forked children and gathers their text through one pipe each. Start
 * forks a child that writes its result and exits, while the parent keeps the read end; RunForked
 * tops up the running children, polls their pipes and files each finished text under its trial's
 * index. The parent's own state is not changed by what a trial does.
 */
#include "app/check/ForkedTrials.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace pd::check {

namespace {
struct Child {
  pid_t pid = -1;
  int pipe = -1;
  int index = 0;
  std::string text;
};

Child Start(int index, const std::function<std::string(int)>& trial) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("cannot make a pipe for a trial");
  std::fflush(nullptr);  // nothing buffered is printed twice
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork a trial");
  if (pid == 0) {
    close(ends[0]);
    std::string text;
    try {
      text = trial(index);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pindrelle-check: trial %d: %s\n", index, e.what());
    }
    // A write may take just part of the text, so the rest is sent in further rounds.
    for (std::size_t sent = 0; sent < text.size();) {
      const ssize_t n = write(ends[1], text.data() + sent, text.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    _exit(0);  // no destructors: they belong to the parent's copy of the game
  }
  // The parent must close its write end, or read would not report the end of the text once the
  // child exits.
  close(ends[1]);
  return {pid, ends[0], index, {}};
}
}  // namespace

// Needs jobs of at least 1; otherwise no trial would start.
std::vector<std::string> RunForked(int count, int jobs, const std::function<std::string(int)>& trial) {
  std::vector<std::string> results(static_cast<std::size_t>(count));
  std::vector<Child> running;
  int next = 0;
  while (next < count || !running.empty()) {
    while (next < count && static_cast<int>(running.size()) < jobs) running.push_back(Start(next++, trial));
    std::vector<pollfd> fds;
    for (const Child& c : running) fds.push_back({c.pipe, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    // Goes backwards so that erasing entry i leaves the entries still to be visited matched with
    // their fds.
    for (std::size_t i = fds.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = running[i];
      char buffer[4096];
      const ssize_t n = read(c.pipe, buffer, sizeof buffer);
      if (n > 0) {
        c.text.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      close(c.pipe);
      int status = 0;
      // Collects the exited child, which would otherwise remain as a zombie.
      waitpid(c.pid, &status, 0);
      results[static_cast<std::size_t>(c.index)] = std::move(c.text);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return results;
}

}  // namespace pd::check
