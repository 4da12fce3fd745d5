/*
 * Decoding keeps a fixed order: Start checks the header, sets up libpng's conversions and stores
 * the size, and only then can ReadRows or ReadAll fill the caller's buffer. ReadRows can be called
 * repeatedly, with nextRow_ carrying its position, while ReadAll needs a decoder that has given no
 * rows yet. A libpng error jumps back into the method that was running, which turns the saved
 * message into its error text. WritePngTo shares no state with the decoder.
 */
#include "engine/pictures/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace pd::engine {

namespace {
// libpng reports trouble through longjmp; its message is kept for the error text.
void KeepMessage(png_structp png, png_const_charp message) {
  // Start hands libpng the address of Libpng::message; that object sits on the heap behind png_,
  // so the address stays good as long as the png struct does.
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text) *text = message;
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

constexpr png_uint_32 kLargestSide = 8192;
}  // namespace

bool ReadPngSize(std::FILE* in, std::uint32_t& width, std::uint32_t& height, std::string& error) {
  unsigned char head[24] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, in);
  if (got < sizeof head || png_sig_cmp(head, 0, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
    error = "is not a PNG picture";
    return false;
  }
  auto word = [&](int at) {
    // Big-endian: bytes 00 00 02 80 give 2 × 256 + 128 = 640. The casts keep a first byte of 0x80
    // or more out of an int's sign bit.
    return (static_cast<std::uint32_t>(head[at]) << 24) | (static_cast<std::uint32_t>(head[at + 1]) << 16) |
           (static_cast<std::uint32_t>(head[at + 2]) << 8) | head[at + 3];
  };
  width = word(16);
  height = word(20);
  return true;
}

// ---- reading -------------------------------------------------------------------------------

// libpng's state. Everything a read needs is sized before its jump point, so that libpng's
// longjmp skips no destructor.
struct PngDecoder::Libpng {
  ~Libpng() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
  std::string message;  // libpng's last error
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;  // where ReadAll puts each row
};

PngDecoder::PngDecoder(std::FILE* file, std::string name)
    : file_(file), name_(std::move(name)), png_(std::make_unique<Libpng>()) {}

PngDecoder::~PngDecoder() = default;

bool PngDecoder::Start(std::string& error, int smallestSide) {
  // The header chunk comes first in a PNG; libpng itself would skip unknown chunks before it,
  // and the size a listing reads from the first 24 bytes would not be the size decoded.
  std::uint32_t headerWidth = 0, headerHeight = 0;
  if (!file_ || !ReadPngSize(file_, headerWidth, headerHeight, error) || std::fseek(file_, 8, SEEK_SET) != 0) {
    error = name_ + " is not a PNG picture";
    return false;
  }
  Libpng& p = *png_;
  p.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &p.message, &KeepMessage, &IgnoreWarning);
  p.info = p.png ? png_create_info_struct(p.png) : nullptr;
  if (!p.png || !p.info) {
    error = "cannot read " + name_ + ": libpng could not start";
    return false;
  }
  if (setjmp(png_jmpbuf(p.png))) {
    error = name_ + " is damaged: " + p.message;
    return false;
  }
  png_init_io(p.png, file_);
  // The seek above left the file just past the 8 signature bytes, so libpng must be told not to
  // look for them again.
  png_set_sig_bytes(p.png, 8);
  png_read_info(p.png, p.info);
  const png_uint_32 w = png_get_image_width(p.png, p.info), h = png_get_image_height(p.png, p.info);
  // Any colour type and depth comes out as 8-bit RGBA.
  png_set_expand(p.png);
  png_set_strip_16(p.png);
  png_set_gray_to_rgb(p.png);
  png_set_add_alpha(p.png, 0xff, PNG_FILLER_AFTER);
  passes_ = png_set_interlace_handling(p.png);
  png_read_update_info(p.png, p.info);
  const auto least = static_cast<png_uint_32>(std::max(smallestSide, 1));
  // The side limits are tested before w * 4, which therefore stays at 32768 or less. The row size
  // must match because callers size their buffers for four bytes a pixel.
  if (w < least || h < least || w > kLargestSide || h > kLargestSide || png_get_rowbytes(p.png, p.info) != w * 4) {
    error = name_ + " has a size or format a painting cannot have";
    return false;
  }
  // Set only after every check has passed, so a width_ of 0 tells ReadRows and ReadAll that no
  // header was accepted.
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
  return true;
}

int PngDecoder::ReadRows(std::uint8_t* rgba, int count, std::string& error) {
  if (width_ == 0 || Interlaced()) {
    error = "cannot read " + name_ + " row by row: " + (width_ == 0 ? "its header is not read" : "it is interlaced");
    return -1;
  }
  Libpng& p = *png_;
  // With height 100, 96 rows read and count 8, this gives 4. A negative count becomes 0, as clamp
  // needs an upper bound not below its lower one.
  const int rows = std::clamp(height_ - nextRow_, 0, std::max(count, 0));
  const auto rowBytes = static_cast<std::size_t>(width_) * 4;
  // The jump point set in Start ended when Start returned, so each reading method must set its own
  // before it calls libpng.
  if (setjmp(png_jmpbuf(p.png))) {
    error = name_ + " is damaged: " + p.message;
    return -1;
  }
  for (int n = 0; n < rows; ++n) png_read_row(p.png, rgba + static_cast<std::size_t>(n) * rowBytes, nullptr);
  nextRow_ += rows;
  // Reads what follows the pixels, once: a later call has rows == 0 and skips it. Damage found
  // here still returns -1, though the last rows have arrived.
  if (rows > 0 && nextRow_ == height_) png_read_end(p.png, nullptr);
  return rows;
}

bool PngDecoder::ReadAll(std::uint8_t* rgba, std::string& error) {
  if (width_ == 0 || nextRow_ != 0) {
    error = "cannot read " + name_ + " whole: " + (width_ == 0 ? "its header is not read" : "rows were read already");
    return false;
  }
  Libpng& p = *png_;
  const auto rowBytes = static_cast<std::size_t>(width_) * 4;
  p.rows.resize(static_cast<std::size_t>(height_));
  for (std::size_t y = 0; y < p.rows.size(); ++y) p.rows[y] = rgba + y * rowBytes;
  if (setjmp(png_jmpbuf(p.png))) {
    error = name_ + " is damaged: " + p.message;
    return false;
  }
  png_read_image(p.png, p.rows.data());
  png_read_end(p.png, nullptr);
  nextRow_ = height_;
  return true;
}

// ---- writing -------------------------------------------------------------------------------

bool WritePngTo(std::FILE* file, std::span<const std::uint8_t> rgba, int width, int height, std::string& error,
                bool fast) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = std::to_string(rgba.size()) + " bytes are not " + std::to_string(width) + "x" + std::to_string(height) +
            " RGBA pixels";
    return false;
  }
  // libpng's simplified writer over 8-bit RGBA rows, top row first.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  if (fast) image.flags |= PNG_IMAGE_FLAG_FAST;
  if (!png_image_write_to_stdio(&image, file, 0, rgba.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  // Bytes may still wait in stdio's buffer, so a full disk can show up only here.
  if (std::fflush(file) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace pd::engine
