#pragma once
// A PNG read a few rows at a time and shrunk as the rows come (averaging factor × factor
// blocks, as Shrunk does): a painting's thumbnail made over several frames instead of one.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/render/Picture.h"

namespace pd::engine {

class ShrinkingPngReader {
 public:
  using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
  /// Reads `file` (from its start; kept open until the reader goes); `name` names it in errors.
  ShrinkingPngReader(File file, std::string name, int factor);
  ~ShrinkingPngReader();
  ShrinkingPngReader(const ShrinkingPngReader&) = delete;
  ShrinkingPngReader& operator=(const ShrinkingPngReader&) = delete;

  /// Reads the header, or up to `rows` more rows of pixels; false with the reason in error when
  /// the file is no PNG, is damaged or is smaller than one block.
  bool Read(int rows, std::string& error);
  /// Every row read (or the reading failed).
  bool Done() const;
  /// Width and height of the picture read (0 before the header).
  int Width() const;
  int Height() const;
  /// The shrunk picture once Done without a failure, else nullptr.
  std::shared_ptr<const Picture> Result() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pd::engine
