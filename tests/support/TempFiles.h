#pragma once
// Reading back the files a test made.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

/// The whole file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace test_support
