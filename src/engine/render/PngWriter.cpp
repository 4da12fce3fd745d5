#include "engine/render/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/render/Checksums.h"
#include "engine/render/Deflate.h"

namespace pd::engine {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kFilterSub = 1;
constexpr std::uint8_t kFilterUp = 2;

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian32(out, Crc32(std::span(out).subspan(typeStart)));
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

int Magnitude(std::uint8_t filtered) { return std::abs(static_cast<int>(static_cast<std::int8_t>(filtered))); }

// Each row takes the Sub or the Up filter, whichever leaves smaller values: flat areas and
// gradients then become long runs of zeros that the compressor folds away.
std::vector<std::uint8_t> FilterRows(std::span<const std::uint8_t> rgba, int width, int height) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> filtered;
  filtered.reserve((stride + 1) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> sub(stride);
  std::vector<std::uint8_t> up(stride);
  for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
    const std::uint8_t* line = &rgba[row * stride];
    const std::uint8_t* above = row > 0 ? line - stride : nullptr;
    int subCost = 0;
    int upCost = 0;
    for (std::size_t i = 0; i < stride; ++i) {
      sub[i] = static_cast<std::uint8_t>(line[i] - (i >= 4 ? line[i - 4] : 0));
      up[i] = static_cast<std::uint8_t>(line[i] - (above ? above[i] : 0));
      subCost += Magnitude(sub[i]);
      upCost += Magnitude(up[i]);
    }
    const bool useUp = upCost < subCost;
    filtered.push_back(useUp ? kFilterUp : kFilterSub);
    const std::vector<std::uint8_t>& chosen = useUp ? up : sub;
    filtered.insert(filtered.end(), chosen.begin(), chosen.end());
  }
  return filtered;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(std::span<const std::uint8_t> rgba, int width, int height) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return {};
  }
  std::vector<std::uint8_t> header;
  PutBigEndian32(header, static_cast<std::uint32_t>(width));
  PutBigEndian32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace

  std::vector<std::uint8_t> png(std::begin(kSignature), std::end(kSignature));
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", ZlibCompress(FilterRows(rgba, width, height)));
  PutChunk(png, "IEND", {});
  return png;
}

bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, int width, int height, std::string& error) {
  const std::vector<std::uint8_t> png = EncodePng(rgba, width, height);
  if (png.empty()) {
    error = "cannot write " + path + ": " + std::to_string(rgba.size()) + " bytes are not " + std::to_string(width) +
            "x" + std::to_string(height) + " RGBA pixels";
    return false;
  }
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot open " + path + " for writing: " + std::strerror(errno);
    return false;
  }
  if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() || std::fflush(file.get()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace pd::engine
