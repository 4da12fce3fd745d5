/*
 * Turns text runs into one-channel coverage textures and caches them by string, pixel size,
 * boldness, wrap width and alignment. Find answers from the cache or has Rasterise break the
 * decoded text into lines, measure them and merge the glyphs into a byte image, which Find then
 * uploads. Each image Find returns is stamped with the current frame number; EndFrame advances
 * that number and drops images whose stamp is too old, so a pointer from Find should not be held
 * past EndFrame. Find, EndFrame and the destructor need the renderer's GL context current.
 */
#include "backends/web/WebText.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/render/TextCache.h"

namespace pd::web {
namespace {

// The code points of a UTF-8 string; a broken sequence is a replacement character.
std::vector<int> CodePoints(const std::string& text) {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of bytes that follow: 0xC3 >> 5 is 6, so one. A
    // stray continuation byte gives -1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text counts as broken; only the lead byte is skipped,
    // and decoding resumes at the next one.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x1F is 3, then 3 << 6 | 0x29
    // gives 0xE9.
    int code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

// info points into data's buffer, so a Font may be moved (the buffer goes along) but not copied.
struct WebText::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
};

WebText::WebText(const std::string& regularFontPath, const std::string& boldFontPath) {
  for (const std::string& path : {regularFontPath, boldFontPath}) {
    Font font;
    std::ifstream in(path, std::ios::binary);
    font.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font.ok = !font.data.empty() && stbtt_InitFont(&font.info, font.data.data(), 0) != 0;
    if (!font.ok) std::fprintf(stderr, "renderer: cannot read the font %s; its text will not be drawn\n", path.c_str());
    // A font that failed is stored too, so that index 0 stays regular and 1 bold.
    fonts_.push_back(std::move(font));
  }
}

WebText::~WebText() {
  for (const auto& [key, image] : images_)
    if (image.texture != 0) glDeleteTextures(1, &image.texture);
}

// Lines broken at "\n" and, with a wrap width, between words; each line aligned in the
// widest; line height ascent to descent, lines a line-skip apart.
std::vector<std::uint8_t> WebText::Rasterise(const Font& font, const std::string& text, int pixelSize, int wrapWidth,
                                             engine::TextAlign align, int& width, int& height) const {
  const float scale = stbtt_ScaleForMappingEmToPixels(&font.info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
  // descent is negative below the baseline, so subtracting it adds its depth.
  const int lineHeight = static_cast<int>(std::ceil((ascent - descent) * scale));
  const int lineSkip = static_cast<int>(std::ceil((ascent - descent + gap) * scale));
  auto advance = [&](int code, int next) {
    int adv = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font.info, code, &adv, &bearing);
    return (adv + (next ? stbtt_GetCodepointKernAdvance(&font.info, code, next) : 0)) * scale;
  };
  auto lineWidth = [&](const std::vector<int>& line) {
    float w = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) w += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
    return w;
  };
  std::vector<std::vector<int>> lines(1);
  for (const int code : CodePoints(text)) {
    if (code == '\n') {
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(code);
    // A space never triggers a break, so blanks may hang past the wrap width until the next word's
    // letters overflow.
    if (wrapWidth > 0 && code != ' ' && lineWidth(lines.back()) > static_cast<float>(wrapWidth)) {
      std::vector<int>& line = lines.back();
      const auto space = std::find(line.rbegin(), line.rend(), ' ');
      if (space == line.rend()) continue;  // one long word stays whole
      // base() is the position just after the last space: "ab cd" overflowing at "d" leaves "ab",
      // moves "cd" down and drops the space between.
      std::vector<int> rest(space.base(), line.end());
      line.erase(space.base() - 1, line.end());
      // May reallocate lines, so the reference `line` must not be used after this.
      lines.push_back(std::move(rest));
    }
  }
  float widest = 0.0f;
  for (const auto& line : lines) widest = std::max(widest, lineWidth(line));
  width = static_cast<int>(std::ceil(widest));
  height = lineHeight + lineSkip * static_cast<int>(lines.size() - 1);
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  int top = 0;
  for (const auto& line : lines) {
    const float free = static_cast<float>(width) - lineWidth(line);
    float x = align == engine::TextAlign::Left ? 0.0f : align == engine::TextAlign::Right ? free : free * 0.5f;
    const int baseline = top + static_cast<int>(std::lround(ascent * scale));
    for (std::size_t i = 0; i < line.size(); ++i) {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      // The fraction of x goes to the rasteriser and the whole part to the pixel column: 10.25
      // draws at column 10, shifted by 0.25.
      const float shift = x - std::floor(x);
      stbtt_GetCodepointBitmapBoxSubpixel(&font.info, line[i], scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
      const int left = static_cast<int>(std::floor(x)) + x0;
      const int glyphTop = baseline + y0;
      const int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0) {
        std::vector<std::uint8_t> glyph(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh));
        stbtt_MakeCodepointBitmapSubpixel(&font.info, glyph.data(), gw, gh, gw, scale, scale, shift, 0.0f, line[i]);
        for (int gy = 0; gy < gh; ++gy) {
          const int py = glyphTop + gy;
          // Glyph boxes can reach past the measured image; the row and column checks keep writes
          // inside pixels.
          if (py < 0 || py >= height) continue;
          for (int gx = 0; gx < gw; ++gx) {
            const int px = left + gx;
            if (px < 0 || px >= width) continue;
            std::uint8_t& to = pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + px];
            // Neighbouring glyph boxes may overlap; taking the larger coverage keeps one from
            // erasing the other.
            to = std::max(to, glyph[static_cast<std::size_t>(gy) * static_cast<std::size_t>(gw) + gx]);
          }
        }
      }
      x += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
    }
    top += lineSkip;
  }
  return pixels;
}

const TextImage* WebText::Find(const engine::TextRun& run, int pixelSize, float scale) {
  // At least 1, because Rasterise takes 0 as no wrapping. A box 300 wide at scale 2 wraps at 150.
  const int wrapWidth = run.wrap ? std::max(1, static_cast<int>((run.boxMax.x - run.boxMin.x) / scale)) : 0;
  auto key = std::make_tuple(std::string(run.text), pixelSize, run.bold, wrapWidth, static_cast<int>(run.align));
  if (const auto found = images_.find(key); found != images_.end()) {
    found->second.lastUsed = frame_;
    return &found->second;
  }
  // Bold text falls back to the regular font when the bold one failed to load.
  const Font& font = fonts_[run.bold && fonts_[1].ok ? 1 : 0];
  if (!font.ok) return nullptr;
  TextImage image;
  image.lastUsed = frame_;
  const std::vector<std::uint8_t> pixels =
      Rasterise(font, std::get<0>(key), pixelSize, wrapWidth, run.align, image.width, image.height);
  if (!pixels.empty()) {
    glGenTextures(1, &image.texture);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    // Rows are tightly packed bytes; with the default alignment of 4, a 5-pixel row would be read
    // as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // There are no mipmaps, and the default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // A string that draws nothing (only blanks) is remembered too, so it is not retried.
  return &images_.emplace(std::move(key), image).first->second;
}

void WebText::EndFrame() {
  // Images used in the frame just ended now carry frame_ - 1.
  ++frame_;
  if (!engine::TextSweepDue(frame_, images_.size())) return;
  const std::uint64_t keepFrom = engine::TextKeptFrom(frame_, images_.size());
  std::erase_if(images_, [&](auto& entry) {
    if (entry.second.lastUsed >= keepFrom) return false;
    // TextImage does not free its texture, so it must be deleted before the entry goes.
    if (entry.second.texture != 0) glDeleteTextures(1, &entry.second.texture);
    return true;
  });
}

}  // namespace pd::web
