/*
 * Turns the argument list into a CommandLine in one pass from left to right, stopping at the first
 * fault with a message that names the argument. An option with a value pulls in the argument after
 * it and checks it on the spot; the size and inset helpers do the longer checks. No setting is
 * applied here: the result is plain data for start-up to act on.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/device/DateTime.h"

namespace pd::app {
namespace {
// Screens from a small phone's to an 8K monitor's, in pixels.
constexpr int kSmallestSide = 160;
// Also the upper bound of each safe inset, and printed in both error messages.
constexpr int kLargestSide = 8192;

// "WxH" with both sides within the screens above.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  // The width must end exactly at the first 'x' and the height at the end of the text, so
  // "1280x720x2" reads 720 and then fails. The sides are written as they are read: after a false
  // return either may have changed, and the caller must drop them.
  const auto [wEnd, wError] = std::from_chars(begin, begin + x, width);
  const auto [hEnd, hError] = std::from_chars(begin + x + 1, begin + text.size(), height);
  return wError == std::errc{} && hError == std::errc{} && wEnd == begin + x && hEnd == begin + text.size() &&
         width >= kSmallestSide && width <= kLargestSide && height >= kSmallestSide && height <= kLargestSide;
}
}  // namespace

// "L,T,R,B": four whole numbers of pixels, each from 0 to the largest screen side.
bool ParseSafeInset(const std::string& text, engine::SafeInset& inset) {
  int* sides[] = {&inset.left, &inset.top, &inset.right, &inset.bottom};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 4; ++i) {
    // from_chars accepts a minus sign for an int, hence the test below zero. Sides read before a
    // fault stay written: "10,20,x" leaves left 10 and top 20 and returns false.
    const auto [next, error] = std::from_chars(at, end, *sides[i]);
    if (error != std::errc{} || *sides[i] < 0 || *sides[i] > kLargestSide) return false;
    at = next;
    if (i < 3) {
      if (at == end || *at != ',') return false;
      ++at;
    }
  }
  // Text after the fourth number is a fault: "1,2,3,4,5" stops at the last comma.
  return at == end;
}
std::string Usage() {
  return "usage: pindrelle [--headless] [--data DIR] [--content DIR] [--seed N]\n"
         "                 [--clock YYYY-MM-DDTHH:MM:SS] [--store-install] [--script FILE]\n"
         "                 [--screenshots DIR]   (where `screenshot FILE` may write; the data folder\n"
         "                                        when not given)\n"
         "                 [--quit-after SECONDS] [--screenshot FILE]   (window: a timed run)\n"
         "                 [--size WxH]   (the screen's pixels, headless or the window's first size)\n"
         "                 [--safe-inset L,T,R,B]   (pixels along each edge the UI keeps clear of; over the\n"
         "                                          stored WindowSafeInset)\n"
         "  --script FILE without --headless plays the commands in the real window.\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value, whatever it looks like: "--data --headless"
    // names a folder called --headless. Moving i on keeps the loop from reading the value as an
    // option. When no argument is left it sets the error itself, so the branches just return.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--headless") {
      line.runtime.headless = true;
    } else if (a == "--store-install") {
      line.runtime.storeInstall = true;
    } else if (a == "--help" || a == "-h") {
      // Reading goes on, so a fault after --help still returns nothing.
      line.help = true;
    } else if (a == "--data") {
      auto v = value("a folder");
      if (!v) return std::nullopt;
      // An empty name would quietly fall back to the player's own profile folder.
      if (v->empty()) {
        error = "--data needs a folder, not an empty name";
        return std::nullopt;
      }
      line.runtime.dataFolder = *v;
    } else if (a == "--content") {
      auto v = value("a folder");
      if (!v) return std::nullopt;
      line.runtime.contentFolder = *v;
    } else if (a == "--script") {
      auto v = value("a file");
      if (!v) return std::nullopt;
      line.scriptFile = *v;
    } else if (a == "--screenshots") {
      auto v = value("a folder");
      if (!v) return std::nullopt;
      // Runtime takes an empty screenshots folder as not given and would use the data folder
      // instead.
      if (v->empty()) {
        error = "--screenshots needs a folder, not an empty name";
        return std::nullopt;
      }
      line.runtime.screenshotFolder = *v;
    } else if (a == "--screenshot") {
      auto v = value("a .png file");
      if (!v) return std::nullopt;
      line.screenshotFile = *v;
    } else if (a == "--quit-after") {
      auto v = value("a number of seconds");
      if (!v) return std::nullopt;
      char* end = nullptr;
      // strtod stops at the first character it cannot use: "5s" leaves end on the 's', and a text
      // without a number leaves it at the start.
      line.quitAfter = std::strtod(v->c_str(), &end);
      // nan and 1e309 (infinity) would never come: only a finite positive time is a timed run.
      if (end == v->c_str() || *end != '\0' || !std::isfinite(line.quitAfter) || line.quitAfter <= 0) {
        error = "--quit-after takes a positive number of seconds, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--size") {
      auto v = value("a size WxH in pixels");
      if (!v) return std::nullopt;
      if (!ParseSize(*v, line.runtime.screenWidth, line.runtime.screenHeight)) {
        error = "--size takes WIDTHxHEIGHT in pixels, each from " + std::to_string(kSmallestSide) + " to " +
                std::to_string(kLargestSide) + ", not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--safe-inset") {
      auto v = value("four pixel counts L,T,R,B");
      if (!v) return std::nullopt;
      // Needed beside the inset itself because 0,0,0,0 is also the default, and given outright it
      // must still win over the stored one.
      line.safeInsetGiven = true;
      if (!ParseSafeInset(*v, line.runtime.safeInset)) {
        error = "--safe-inset takes LEFT,TOP,RIGHT,BOTTOM in whole pixels, each from 0 to " +
                std::to_string(kLargestSide) + ", not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      auto v = value("a whole number");
      if (!v) return std::nullopt;
      // Being unsigned, it makes from_chars refuse a minus sign; a number past
      // 18446744073709551615 comes back as an error. Zero is a real seed, since the option is held
      // as an optional.
      std::uint64_t seed = 0;
      const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
      if (ec != std::errc{} || end != v->data() + v->size()) {
        error = "--seed takes a whole number, not '" + *v + "'";
        return std::nullopt;
      }
      line.runtime.seed = seed;
    } else if (a == "--clock") {
      auto v = value("a time YYYY-MM-DDTHH:MM:SS");
      if (!v) return std::nullopt;
      try {
        line.runtime.clock = engine::ParseLocalDateTime(*v);
      } catch (const std::invalid_argument& e) {
        error = std::string("--clock: ") + e.what();
        return std::nullopt;
      }
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  return line;
}

}  // namespace pd::app
