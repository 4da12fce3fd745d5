#pragma once
// The game's one wrapper of libpng: PNGs decoded to 8-bit RGBA rows and RGBA rows encoded as
// PNGs, over files already open. PngFiles.h holds what callers use on whole files.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace pd::engine {

/// Width and height from a PNG's first 24 bytes (signature and header chunk), or false with
/// the cause: what a listing reads without decoding a picture.
bool ReadPngSize(std::FILE* in, std::uint32_t& width, std::uint32_t& height, std::string& error);

/// Reads a PNG from an open file: the header first, then rows. Any colour type and depth comes
/// out as 8-bit RGBA.
class PngDecoder {
 public:
  /// Reads from `file` (open at its start, seekable, not closed here); `name` names it in errors.
  PngDecoder(std::FILE* file, std::string name);
  ~PngDecoder();
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  /// Reads the header; false with the cause when the file is no PNG (or its first chunk is not
  /// the header), is damaged, or has a size or format a painting cannot have: no pixels, a side
  /// over 8192 or under `smallestSide`.
  bool Start(std::string& error, int smallestSide = 1);
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// An interlaced picture's rows come whole only after every pass: it is read with ReadAll.
  bool Interlaced() const { return passes_ > 1; }
  /// The next `count` rows (or those left) into `rgba` (count × Width() × 4 bytes), for a
  /// picture that is not interlaced; how many came, or -1 with the cause when it is damaged.
  int ReadRows(std::uint8_t* rgba, int count, std::string& error);
  /// Every row into `rgba` (Width() × Height() × 4 bytes), top row first; false with the cause.
  bool ReadAll(std::uint8_t* rgba, std::string& error);

 private:
  struct Libpng;
  std::FILE* file_;
  std::string name_;
  std::unique_ptr<Libpng> png_;
  int width_ = 0, height_ = 0, passes_ = 1;
  int nextRow_ = 0;
};

/// Writes RGBA rows (top row first, width×height×4 bytes) as a PNG into an open file (flushed,
/// not closed); false with the cause in error. `fast` compresses less for speed (thumbnails
/// made while the gallery is open).
bool WritePngTo(std::FILE* file, std::span<const std::uint8_t> rgba, int width, int height, std::string& error,
                bool fast = false);

}  // namespace pd::engine
