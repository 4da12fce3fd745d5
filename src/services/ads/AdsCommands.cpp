#include "services/ads/AdsCommands.h"

#include <stdexcept>

namespace pd::services {
namespace {

constexpr const char* kAdsUsage = "ready PLACEMENT, finish, skip, fail or error TEXT";

// count includes the verb, so "ready" asks for 2 and "finish" for 1; the message takes it off
// again, and {"ready", "a", "b"} reports 2 words after 'ready'. words must not be empty.
void ExpectWords(const std::vector<std::string>& words, std::size_t count, const char* shape) {
  if (words.size() != count)
    throw std::invalid_argument("ads " + words[0] + ": expected " + shape + ", got " +
                                std::to_string(words.size() - 1) + " words after '" + words[0] + "'");
}

// An error text may be one quoted token or several words.
std::string JoinFrom(const std::vector<std::string>& words, std::size_t first) {
  std::string text;
  for (std::size_t i = first; i < words.size(); ++i) text += (i == first ? "" : " ") + words[i];
  return text;
}

}  // namespace

void RunAdsCommand(LocalVideoAds& service, const std::vector<std::string>& words) {
  if (words.empty()) throw std::invalid_argument("ads: expected " + std::string(kAdsUsage));
  const std::string& verb = words[0];
  if (verb == "ready") {
    ExpectWords(words, 2, "one PLACEMENT");
    service.MakeReady(words[1]);
  } else if (verb == "finish" || verb == "skip" || verb == "fail") {
    ExpectWords(words, 1, "nothing more");
    service.EndVideo(verb == "finish" ? ShowResult::Finished
                     : verb == "skip" ? ShowResult::Skipped
                                      : ShowResult::Failed);
  } else if (verb == "error") {
    if (words.size() < 2) throw std::invalid_argument("ads error: expected the error's TEXT");
    service.ReportError(JoinFrom(words, 1));
  } else {
    throw std::invalid_argument("ads: expected " + std::string(kAdsUsage) + ", got '" + verb + "'");
  }
}

}  // namespace pd::services
