#pragma once
// Screenshots read back through libpng's reader, to check what the writer stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

/// A decoded picture: 8-bit RGBA rows, top row first.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

/// Reads and decodes a PNG file; fails naming the file and the reason.
::testing::AssertionResult ReadPngFile(const std::string& path, DecodedPng& png);

}  // namespace test_support
