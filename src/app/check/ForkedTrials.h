#pragma once
// Trials that start from the state this process is in: each runs in a forked copy of the
// process (a snapshot for free), a few at a time, and hands back a line of text.
#include <functional>
#include <string>
#include <vector>

namespace pd::check {

/// Runs trial(i) for i in 0..count-1, each in its own child process, at most `jobs` at once;
/// returns what each printed, in index order. A child that dies hands back an empty text.
std::vector<std::string> RunForked(int count, int jobs, const std::function<std::string(int)>& trial);

}  // namespace pd::check
