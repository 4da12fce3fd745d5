/*
 * A picture is averaged down while it is being read, so that only one source row and one row of
 * block sums are needed at a time, unless it is interlaced. The first Read takes the header alone;
 * later ones pass rows through Rows to Add, which appends a finished output row after every factor
 * source rows. Callers repeat Read until Done and then take Result. A failure is final.
 */
#include "engine/pictures/ShrinkingPngReader.h"

#include <vector>

#include "engine/pictures/PngCodec.h"

namespace pd::engine {

struct ShrinkingPngReader::Impl {
  Impl(File opened, std::string named, int by)
      : file(std::move(opened)), name(std::move(named)), factor(by), png(file.get(), name) {}

  bool Start(std::string& error);
  bool Rows(int count, std::string& error);
  void Add(const std::uint8_t* row);

  File file;  // before the decoder, which reads it
  std::string name;
  int factor;
  // Members are initialised in declaration order, so file and name must stay above png, whose
  // constructor uses both.
  PngDecoder png;
  bool started = false, failed = false;
  int width = 0, height = 0;
  int outWidth = 0, outHeight = 0;
  int nextRow = 0;                  // rows read so far
  std::vector<std::uint8_t> row;    // one row of RGBA pixels
  std::vector<std::uint8_t> all;    // an interlaced picture's pixels, read at once
  std::vector<std::uint32_t> sums;  // the block row being summed
  std::vector<std::uint8_t> out;    // the shrunk picture's rows
};

bool ShrinkingPngReader::Impl::Start(std::string& error) {
  if (!file) {
    error = name + " is not a PNG picture";
    return false;
  }
  if (!png.Start(error, factor)) return false;  // smaller than one block: no thumbnail
  width = png.Width();
  height = png.Height();
  outWidth = width / factor;
  outHeight = height / factor;
  sums.assign(static_cast<std::size_t>(outWidth) * 4, 0);
  out.reserve(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
  return true;
}

void ShrinkingPngReader::Impl::Add(const std::uint8_t* pixels) {
  if (nextRow >= outHeight * factor) return;  // below the last whole block row
  // With factor 4 and width 10, outWidth is 2: columns 0 to 3 go to block 0, 4 to 7 to block 1,
  // and columns 8 and 9 are left out.
  for (int x = 0; x < outWidth * factor; ++x)
    for (int c = 0; c < 4; ++c) sums[static_cast<std::size_t>(x / factor) * 4 + c] += pixels[x * 4 + c];
  // nextRow is still the index of the row just added, as Rows raises it afterwards. With factor 4,
  // rows 3, 7 and 11 complete a block row.
  if ((nextRow + 1) % factor != 0) return;
  for (const std::uint32_t sum : sums) out.push_back(static_cast<std::uint8_t>(sum / (factor * factor)));
  std::fill(sums.begin(), sums.end(), 0u);
}

bool ShrinkingPngReader::Impl::Rows(int count, std::string& error) {
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  if (png.Interlaced()) {  // its rows come whole only after every pass, so all at once
    all.resize(rowBytes * static_cast<std::size_t>(height));
    if (!png.ReadAll(all.data(), error)) return false;
    for (; nextRow < height; ++nextRow) Add(all.data() + static_cast<std::size_t>(nextRow) * rowBytes);
    return true;
  }
  row.resize(rowBytes);
  for (int n = 0; n < count && nextRow < height; ++n, ++nextRow) {
    if (png.ReadRows(row.data(), 1, error) != 1) return false;
    Add(row.data());
  }
  return true;
}

ShrinkingPngReader::ShrinkingPngReader(File file, std::string name, int factor)
    : impl_(std::make_unique<Impl>(std::move(file), std::move(name), factor < 1 ? 1 : factor)) {}

ShrinkingPngReader::~ShrinkingPngReader() = default;

bool ShrinkingPngReader::Read(int rows, std::string& error) {
  Impl& r = *impl_;
  if (r.failed) return false;
  // A call after the last row succeeds and changes nothing. For a picture that is not interlaced,
  // rows must be at least 1 or reading makes no progress.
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
