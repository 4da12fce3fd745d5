#include "engine/pictures/ShrinkingPngReader.h"

#include <png.h>

#include <vector>

#include "engine/pictures/PngFiles.h"

namespace pd::engine {

namespace {
// libpng reports trouble through longjmp; its message is kept here for the error text.
void KeepReadMessage(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text) *text = message;
  png_longjmp(png, 1);
}
void IgnoreReadWarning(png_structp, png_const_charp) {}
}  // namespace

struct ShrinkingPngReader::Impl {
  Impl(File opened, std::string named, int by) : file(std::move(opened)), name(std::move(named)), factor(by) {}
  ~Impl() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }

  bool Start(std::string& error);
  bool Rows(int count, std::string& error);
  void Add(const std::uint8_t* row);

  File file;
  std::string name;
  int factor;
  std::string message;  // libpng's last error
  png_structp png = nullptr;
  png_infop info = nullptr;
  bool started = false, failed = false;
  int width = 0, height = 0, passes = 1;
  int outWidth = 0, outHeight = 0;
  int nextRow = 0;                  // rows read so far
  std::vector<std::uint8_t> row;    // one row of RGBA pixels
  std::vector<std::uint8_t> all;    // an interlaced picture's pixels, read at once
  std::vector<png_bytep> allRows;   // and its rows
  std::vector<std::uint32_t> sums;  // the block row being summed
  std::vector<std::uint8_t> out;    // the shrunk picture's rows
};

bool ShrinkingPngReader::Impl::Start(std::string& error) {
  std::uint32_t headerWidth = 0, headerHeight = 0;
  if (!file || !ReadPngSize(file.get(), headerWidth, headerHeight, error) || std::fseek(file.get(), 8, SEEK_SET) != 0) {
    error = name + " is not a PNG picture";
    return false;
  }
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, &KeepReadMessage, &IgnoreReadWarning);
  info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    error = "cannot read " + name + ": libpng could not start";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    error = name + " is damaged: " + message;
    return false;
  }
  png_init_io(png, file.get());
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // Any colour type and depth comes out as 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (w == 0 || h == 0 || w > 8192 || h > 8192 || png_get_rowbytes(png, info) != w * 4 ||
      w < static_cast<png_uint_32>(factor) || h < static_cast<png_uint_32>(factor)) {
    error = name + " has a size or format a painting cannot have";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  outWidth = width / factor;
  outHeight = height / factor;
  sums.assign(static_cast<std::size_t>(outWidth) * 4, 0);
  out.reserve(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
  return true;
}

void ShrinkingPngReader::Impl::Add(const std::uint8_t* pixels) {
  if (nextRow >= outHeight * factor) return;  // below the last whole block row
  for (int x = 0; x < outWidth * factor; ++x)
    for (int c = 0; c < 4; ++c) sums[static_cast<std::size_t>(x / factor) * 4 + c] += pixels[x * 4 + c];
  if ((nextRow + 1) % factor != 0) return;
  for (const std::uint32_t sum : sums) out.push_back(static_cast<std::uint8_t>(sum / (factor * factor)));
  std::fill(sums.begin(), sums.end(), 0u);
}

bool ShrinkingPngReader::Impl::Rows(int count, std::string& error) {
  // Buffers are members, sized before the jump point: libpng's longjmp skips no destructor then.
  if (passes > 1) {
    all.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    allRows.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      allRows[static_cast<std::size_t>(y)] =
          all.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
  } else {
    row.resize(static_cast<std::size_t>(width) * 4);
  }
  if (setjmp(png_jmpbuf(png))) {
    error = name + " is damaged: " + message;
    return false;
  }
  if (passes > 1) {  // interlaced: its rows come whole only after every pass, so all at once
    png_read_image(png, allRows.data());
    for (; nextRow < height; ++nextRow) Add(allRows[static_cast<std::size_t>(nextRow)]);
  } else {
    for (int n = 0; n < count && nextRow < height; ++n, ++nextRow) {
      png_read_row(png, row.data(), nullptr);
      Add(row.data());
    }
  }
  if (nextRow == height) png_read_end(png, nullptr);
  return true;
}

ShrinkingPngReader::ShrinkingPngReader(File file, std::string name, int factor)
    : impl_(std::make_unique<Impl>(std::move(file), std::move(name), factor < 1 ? 1 : factor)) {}

ShrinkingPngReader::~ShrinkingPngReader() = default;

bool ShrinkingPngReader::Read(int rows, std::string& error) {
  Impl& r = *impl_;
  if (r.failed) return false;
  const bool ok = r.started ? (r.nextRow < r.height ? r.Rows(rows, error) : true) : r.Start(error);
  r.started = true;
  r.failed = !ok;
  return ok;
}

bool ShrinkingPngReader::Done() const { return impl_->failed || (impl_->started && impl_->nextRow >= impl_->height); }
int ShrinkingPngReader::Width() const { return impl_->width; }
int ShrinkingPngReader::Height() const { return impl_->height; }

std::shared_ptr<const Picture> ShrinkingPngReader::Result() const {
  if (!Done() || impl_->failed) return nullptr;
  return MakePicture(impl_->outWidth, impl_->outHeight, impl_->out);
}

}  // namespace pd::engine
