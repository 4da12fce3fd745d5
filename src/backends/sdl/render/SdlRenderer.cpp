#include "backends/sdl/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <thread>

#include "backends/sdl/render/DiscRaster.h"
#include "backends/sdl/render/DisplayGpu.h"
#include "backends/sdl/render/FrameRaster.h"
#include "backends/sdl/render/RasterBands.h"
#include "backends/sdl/render/SdlBackdrop.h"
#include "backends/sdl/render/SdlColor.h"
#include "backends/sdl/render/SdlText.h"
#include "backends/sdl/render/TriangleRaster.h"
#include "engine/render/Downsample.h"
#include "engine/render/FrameBuilder.h"

namespace pd::sdl {
namespace {

#ifdef PINDRELLE_FONT_DIR
constexpr const char* kFontDir = PINDRELLE_FONT_DIR;
#else
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu";
#endif

// SDL's software renderer cuts geometry vertices down to whole pixels; half a pixel more
// turns the cut into rounding, so shapes land where they are meant to, not up and left.
constexpr float kSoftwareVertexBias = 0.5f;
constexpr int kMaxSupersample = 4;
// Threads filling a software window's frame, at most (Level2 with 100 balls at 1280×720
// holds 60 frames a second with six on a busy 15-core machine, 55–57 with four).
constexpr unsigned kMostBands = 6;
// A window without vsync shows at most this many frames a second, and sleeps out the rest.
constexpr double kPacedFramesPerSecond = 60.0;

// SDL's software renderer for a window whose display draws OpenGL only in software: it draws
// into shared memory that the X server shows, with no OpenGL loaded at all. A player's own
// choice of SDL_RENDER_DRIVER is left to SDL.
SDL_Renderer* CreateSoftwareForDisplay(SDL_Window* window) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr || DisplayHasGpu(window)) return nullptr;
  // Else SDL tries an OpenGL context to decide how to show the software renderer's frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The cores this process may run on: on a machine of many cores the game may be held to a
// few (taskset, a container's quota of CPUs), and band threads beyond those only take turns
// with the main thread and the X server on the same cores.
unsigned UsableCores() {
  const unsigned machine = std::max(1u, std::thread::hardware_concurrency());
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
    return std::clamp(static_cast<unsigned>(CPU_COUNT(&allowed)), 1u, machine);
  }
#endif
  return machine;
}

// True when a copy into `area`, clipped to `drawn`, reaches every pixel of the output.
bool CoversOutput(SDL_Renderer* renderer, const engine::PixelRect& drawn, const engine::Viewport& area) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return false;
  const auto covers = [width, height](int x, int y, int w, int h) {
    return x <= 0 && y <= 0 && x + w >= width && y + h >= height;
  };
  return covers(drawn.x, drawn.y, drawn.width, drawn.height) && covers(area.x, area.y, area.width, area.height);
}

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Sleeps until `due` (none yet: no frame shown) and returns when the next frame is due. A
// frame late by more than one period starts the pace afresh rather than hurrying to catch up.
std::chrono::steady_clock::time_point WaitForNextFrame(std::optional<std::chrono::steady_clock::time_point> due) {
  using Clock = std::chrono::steady_clock;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kPacedFramesPerSecond));
  const Clock::time_point now = Clock::now();
  if (!due || now > *due + period) return now + period;
  std::this_thread::sleep_until(*due);
  return *due + period;
}

}  // namespace

std::string DefaultFontPath(bool bold) {
  return std::string(kFontDir) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

struct SdlRenderer::Impl {
  SDL_Window* window = nullptr;    // not owned
  SDL_Surface* surface = nullptr;  // offscreen target, owned
  SDL_Renderer* renderer = nullptr;
  int supersample = 1;      // offscreen: surface pixels per picture pixel, each way
  float vertexBias = 0.0f;  // added to vertex positions: kSoftwareVertexBias in software
  bool ttfStarted = false;
  std::unique_ptr<SdlText> text;
  std::vector<engine::DrawnText> drawnTexts;  // the last frame's, for the automation protocol
  std::unique_ptr<SdlBackdrop> backdrop;
  engine::FrameBuilder frame;
  std::vector<SDL_Vertex> vertices;      // kept between frames
  std::vector<std::uint8_t> readBuffer;  // supersampled pixels, kept between reads
  engine::Camera2D camera{};
  engine::SafeInset safeInset{};       // window points (offscreen: picture pixels)
  bool geometryFailed = false;         // logged once
  int drawCalls = 0;                   // of the last frame
  bool paced = false;                  // a window without vsync: Present keeps the frame rate
  engine::PixelRect drawnArea{};       // of this frame: what the software pass may fill
  bool ownRaster = false;              // a software window: its mesh, discs and text filled by FillFrame
  std::unique_ptr<RasterBands> bands;  // the threads that fill it
  std::vector<RasterDisc> discs;       // the frame's, in window pixels, kept between frames
  // A software window's pass: what it fills since the last thing SDL drew, kept between frames.
  RasterFrame pass;
  std::vector<SdlText::Stamp> stamps;
  std::vector<std::vector<RasterFrame::Item>> passBins;
  std::optional<std::chrono::steady_clock::time_point> nextPresent;
  // Textures of the pictures drawn, by picture id; one not drawn in a frame is let go after it.
  struct PictureTexture {
    SDL_Texture* texture = nullptr;
    bool used = false;
  };
  std::map<std::uint64_t, PictureTexture> pictures;

  // The order matters: textures go before the renderer that made them, the renderer before the
  // surface it draws into, and the text cache before TTF_Quit ends the library its fonts come
  // from.
  ~Impl() {
    for (auto& [id, entry] : pictures) SDL_DestroyTexture(entry.texture);
    text.reset();
    backdrop.reset();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
    if (ttfStarted) TTF_Quit();
  }

  // Text is optional: without SDL_ttf the game still draws, wordless after one log line.
  void Start(const SdlRendererDef& def) {
    backdrop = std::make_unique<SdlBackdrop>(renderer);
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "renderer: cannot start SDL_ttf: %s; text will not be drawn\n", TTF_GetError());
      return;
    }
    ttfStarted = true;
    text = std::make_unique<SdlText>(renderer, def.regularFont, def.boldFont);
  }

  // Uploads a picture the first time its id is seen and reuses the texture while it is drawn in
  // each frame. The pixels are not compared, so a picture whose content changes needs a new id to
  // show the change.
  void DrawPicture(const engine::PictureRun& run) {
    PictureTexture& entry = pictures[run.picture->id];
    if (entry.texture == nullptr) {
      entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                        run.picture->width, run.picture->height);
      if (entry.texture == nullptr) {
        std::fprintf(stderr, "renderer: cannot make a %dx%d picture texture: %s\n", run.picture->width,
                     run.picture->height, SDL_GetError());
        // Without this the map would keep an entry with no texture. The next frame that draws the
        // picture tries again, and logs again if that fails too.
        pictures.erase(run.picture->id);
        return;
      }
      // The pitch is in bytes: rows are tightly packed at 4 bytes a pixel, so a picture 100 wide
      // has 400 to a row.
      SDL_UpdateTexture(entry.texture, nullptr, run.picture->rgba.data(), run.picture->width * 4);
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    entry.used = true;
    // The tint stays on the texture, which several runs in a frame may share, so it is set before
    // each copy.
    const SDL_Color tint = ToSdl(run.tint);
    SDL_SetTextureColorMod(entry.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(entry.texture, tint.a);
    const SDL_FRect place{run.boxMin.x + vertexBias, run.boxMin.y + vertexBias, run.boxMax.x - run.boxMin.x,
                          run.boxMax.y - run.boxMin.y};
    SDL_RenderCopyF(renderer, entry.texture, nullptr, &place);
  }

  // Sweeps the textures not marked since the last call and clears the marks of the rest. It must
  // run once per frame, after the last DrawPicture; a second call in a row would drop every
  // picture.
  void ForgetUnusedPictures() {
    for (auto it = pictures.begin(); it != pictures.end();) {
      if (!it->second.used) {
        SDL_DestroyTexture(it->second.texture);
        it = pictures.erase(it);
      } else {
        it->second.used = false;
        ++it;
      }
    }
  }

  // A view into the frame's mesh, not a copy, so it is to be used before the next Build changes
  // that mesh.
  std::span<const int> IndicesOf(const engine::FrameCommand& command) const {
    return std::span<const int>(frame.GetMesh().indices).subspan(command.first, command.count);
  }

  // fill(target) straight into the window's pixels, once SDL has drawn what it was given before.
  template <typename Fill>
  bool FillIntoWindow(const engine::Viewport& viewport, Fill&& fill) {
    SDL_RenderFlush(renderer);
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    const SDL_Rect clip{viewport.x, viewport.y, viewport.width, viewport.height};
    RasterTarget target;
    if (pixels == nullptr || (SDL_MUSTLOCK(pixels) && SDL_LockSurface(pixels) != 0)) return false;
    const bool drawn = TargetOf(pixels, clip, target);
    if (drawn) fill(target);
    if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
    return drawn;
  }

  // The software window's pass: triangles, discs and text gathered in order and filled at
  // once, before anything SDL draws itself (the backdrop, a picture) and at the frame's end.
  void Gather(RasterFrame::Kind kind, std::size_t first, std::size_t count) {
    if (count == 0) return;
    if (!pass.items.empty() && pass.items.back().kind == kind &&
        pass.items.back().first + pass.items.back().count == first) {
      pass.items.back().count += count;
    } else {
      pass.items.push_back({kind, first, count});
    }
  }

  void GatherDiscs(const engine::FrameCommand& command) {
    const std::size_t first = discs.size();
    for (const engine::Disc& disc : frame.Discs().subspan(command.first, command.count)) {
      discs.push_back(
          {{disc.center.x + vertexBias, disc.center.y + vertexBias}, disc.inner, disc.outer, ToSdl(disc.color)});
    }
    Gather(RasterFrame::Kind::Discs, first, command.count);
  }

  // A text goes into the pass when its coverage is at hand; else it is drawn by SDL after
  // what was gathered before it.
  void GatherText(const engine::TextRun& run) {
    const std::size_t first = stamps.size();
    if (text->Stamps(run, stamps)) {
      Gather(RasterFrame::Kind::Stamps, first, stamps.size() - first);
      return;
    }
    FillPass(drawnArea);
    drawCalls += text->Draw(run);
  }

  // Should the window's pixels become unreachable, what was gathered goes to SDL as it can
  // (triangles) and later frames are drawn by SDL alone.
  void FillPass(const engine::PixelRect& area) {
    if (pass.items.empty()) return;
    pass.vertices = vertices;
    pass.indices = frame.GetMesh().indices;
    pass.discs = discs;
    pass.stamps = stamps;
    const engine::Viewport clip{area.x, area.y, area.width, area.height};
    ++drawCalls;
    const bool drawn = FillIntoWindow(
        clip, [&](const RasterTarget& target) { FillFrame(target, pass, 0.5f + vertexBias, *bands, passBins); });
    if (!drawn) {
      std::fprintf(stderr, "renderer: the window's pixels cannot be reached; SDL draws from now on\n");
      ownRaster = false;
      frame.SetDiscs(false);
      for (const RasterFrame::Item& item : pass.items) {
        if (item.kind != RasterFrame::Kind::Triangles) continue;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           pass.indices.data() + item.first, static_cast<int>(item.count));
      }
    }
    pass.items.clear();
  }

  // A command's indices count from the start of the whole mesh, which is why all vertices are
  // passed with each slice of indices. The blend mode is set each time because the backdrop leaves
  // blending off.
  void DrawGeometry(const engine::FrameCommand& command) {
    const std::span<const int> indices = IndicesOf(command);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const int result = SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                          indices.data(), static_cast<int>(indices.size()));
    // A failure is likely to repeat every frame, so only the first is logged.
    if (result != 0 && !geometryFailed) {
      geometryFailed = true;
      std::fprintf(stderr, "renderer: SDL_RenderGeometry failed: %s\n", SDL_GetError());
    }
  }

  // Converts the whole mesh at once, before any command uses it. With the software bias of 0.5, x
  // = 10.7 becomes 11.2 and is cut to 11, while 10.2 becomes 10.7 and is cut to 10.
  void ConvertVertices() {
    const engine::Mesh& mesh = frame.GetMesh();
    vertices.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
      const engine::MeshVertex& v = mesh.vertices[i];
      vertices[i] = SDL_Vertex{{v.position.x + vertexBias, v.position.y + vertexBias}, ToSdl(v.color), {0.0f, 0.0f}};
    }
  }
};

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, const SdlRendererDef& def,
                                                          std::string& error) {
  if (window == nullptr) {
    error = "cannot create a renderer: no window";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->window = window;
  const Uint32 flags = SDL_RENDERER_ACCELERATED | (def.vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : Uint32{0});
  impl->renderer = CreateSoftwareForDisplay(window);
  if (impl->renderer == nullptr) impl->renderer = SDL_CreateRenderer(window, -1, flags);
  if (impl->renderer == nullptr) {
    std::fprintf(stderr, "renderer: no accelerated renderer (%s); drawing in software\n", SDL_GetError());
    impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (impl->renderer == nullptr) {
    error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  impl->safeInset = def.safeInset;
  impl->Start(def);
  auto made = std::make_unique<SdlRenderer>(Token{}, std::move(impl));
  made->impl_->vertexBias = made->IsSoftware() ? kSoftwareVertexBias : 0.0f;
  made->impl_->ownRaster = made->IsSoftware();
  if (made->impl_->ownRaster) {
    const unsigned cores = UsableCores();
    made->impl_->bands = std::make_unique<RasterBands>(static_cast<int>(std::min(kMostBands, cores)));
    made->impl_->frame.SetDiscs(true);
    if (made->impl_->text) made->impl_->text->KeepCoverage(true);
  }
  // SDL's software renderer reports vsync but shows its frame at once.
  SDL_RendererInfo info{};
  made->impl_->paced = def.vsync && (made->IsSoftware() || SDL_GetRendererInfo(made->impl_->renderer, &info) != 0 ||
                                     (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0);
  return made;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(const SdlRendererDef& def, std::string& error) {
  if (def.width <= 0 || def.height <= 0 || def.supersample < 1 || def.supersample > kMaxSupersample) {
    error = "cannot create an offscreen renderer of " + std::to_string(def.width) + "x" + std::to_string(def.height) +
            " pixels at supersample " + std::to_string(def.supersample) + " (sizes above 0, supersample 1.." +
            std::to_string(kMaxSupersample) + ")";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->supersample = def.supersample;
  impl->vertexBias = kSoftwareVertexBias;
  // ARGB8888 is the format SDL's software blitters are fastest on.
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, def.width * def.supersample, def.height * def.supersample, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
  if (impl->surface == nullptr) {
    error = std::string("cannot create an offscreen surface: ") + SDL_GetError();
    return nullptr;
  }
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (impl->renderer == nullptr) {
    error = std::string("cannot create a software renderer: ") + SDL_GetError();
    return nullptr;
  }
  impl->safeInset = def.safeInset;
  impl->Start(def);
  return std::make_unique<SdlRenderer>(Token{}, std::move(impl));
}

// Public so that std::make_unique can call it, while the private Token keeps construction to the
// two creators.
SdlRenderer::SdlRenderer(Token, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Draw(const engine::DrawList& list) {
  Impl& m = *impl_;
  const engine::Viewport viewport = GetViewport();
  m.camera = list.camera;
  m.frame.Build(list, viewport);
  m.ConvertVertices();
  const engine::Viewport backdrop = engine::BackdropArea(viewport);
  bool hasBackdrop = false;
  for (const engine::FrameCommand& command : m.frame.Commands()) {
    if (command.kind == engine::FrameCommand::Kind::Backdrop) {
      m.backdrop->Prepare(list, backdrop, m.vertices, m.IndicesOf(command));
      hasBackdrop = true;
    }
  }

  const engine::PixelRect drawn = viewport.Drawn();
  SDL_RenderSetClipRect(m.renderer, nullptr);
  m.drawCalls = 0;
  // The bars' colour is seen only where the backdrop's opaque copy leaves the output bare;
  // in software, clearing a whole window that the copy then covers costs a frame's pass a
  // full write of its pixels.
  if (!hasBackdrop || !m.backdrop->CopiesCache() || !CoversOutput(m.renderer, drawn, backdrop)) {
    const SDL_Color bars = ToSdl(list.letterbox);
    SDL_SetRenderDrawColor(m.renderer, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(m.renderer);
    m.drawCalls = 1;
  }
  const SDL_Rect view{drawn.x, drawn.y, drawn.width, drawn.height};
  SDL_RenderSetClipRect(m.renderer, &view);
  m.drawnArea = drawn;
  m.discs.clear();
  m.stamps.clear();
  m.pass.items.clear();
  for (const engine::FrameCommand& command : m.frame.Commands()) {
    if (m.ownRaster) {
      switch (command.kind) {
        case engine::FrameCommand::Kind::Geometry:
          m.Gather(RasterFrame::Kind::Triangles, command.first, command.count);
          continue;
        case engine::FrameCommand::Kind::Discs:
          m.GatherDiscs(command);
          continue;
        case engine::FrameCommand::Kind::Text:
          if (m.text) m.GatherText(m.frame.Texts()[command.first]);
          continue;
        default:
          m.FillPass(drawn);  // SDL draws this one, over what came before
          break;
      }
    }
    switch (command.kind) {
      case engine::FrameCommand::Kind::Backdrop:
        m.backdrop->Draw(backdrop, m.vertices, m.IndicesOf(command));
        ++m.drawCalls;
        break;
      case engine::FrameCommand::Kind::Geometry:
        m.DrawGeometry(command);
        ++m.drawCalls;
        break;
      case engine::FrameCommand::Kind::Text:
        if (m.text) m.drawCalls += m.text->Draw(m.frame.Texts()[command.first]);
        break;
      case engine::FrameCommand::Kind::Picture:
        m.DrawPicture(m.frame.Pictures()[command.first]);
        ++m.drawCalls;
        break;
      case engine::FrameCommand::Kind::Discs:  // only asked for while the pass fills them
        break;
    }
  }
  m.FillPass(drawn);
  m.ForgetUnusedPictures();
  SDL_RenderSetClipRect(m.renderer, nullptr);
  if (m.text && m.frame.BarText()) m.drawCalls += m.text->Draw(*m.frame.BarText());
  m.drawnTexts.clear();
  if (m.text) {
    const auto canvas = [&viewport](Vec2 pixels) { return engine::ScreenToCanvas(pixels, viewport); };
    for (const SdlText::Placed& placed : m.text->PlacedThisFrame()) {
      // Pixels run down, canvas units up: a box's top-left corner is its minimum x, maximum y.
      const Vec2 boxA = canvas(placed.boxMin), boxB = canvas(placed.boxMax);
      const Vec2 inkA = canvas(placed.inkMin), inkB = canvas(placed.inkMax);
      m.drawnTexts.push_back(
          {std::string(placed.text), {boxA.x, boxB.y}, {boxB.x, boxA.y}, {inkA.x, inkB.y}, {inkB.x, inkA.y}});
    }
    m.text->EndFrame();
  }
}

std::vector<engine::DrawnText> SdlRenderer::DrawnTexts() const { return impl_->drawnTexts; }

// Fills `rgba` with 4 bytes a pixel and no padding between rows. On failure it returns false, but
// `width`, `height` and `rgba` may already have changed, so callers must not use them then.
bool SdlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  if (SDL_GetRendererOutputSize(m.renderer, &width, &height) != 0) {
    std::fprintf(stderr, "renderer: cannot read the output size: %s\n", SDL_GetError());
    return false;
  }
  if (m.surface == nullptr) {
    // A window: read the back buffer, before it is presented.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
      std::fprintf(stderr, "renderer: cannot read the window's pixels: %s\n", SDL_GetError());
      return false;
    }
    return true;
  }
  // SDL may still hold queued drawing commands; the surface is read directly below, so they have
  // to be carried out first.
  SDL_RenderFlush(m.renderer);
  // A supersampled picture needs a stop in between before it is averaged; at supersample 1 the
  // pixels go straight to the caller.
  std::vector<std::uint8_t>& target = m.supersample > 1 ? m.readBuffer : rgba;
  target.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (SDL_LockSurface(m.surface) != 0) {
    std::fprintf(stderr, "renderer: cannot lock the offscreen surface: %s\n", SDL_GetError());
    return false;
  }
  // Surface rows can be padded, hence its own pitch on the way in and width * 4 on the way out.
  const int result = SDL_ConvertPixels(width, height, m.surface->format->format, m.surface->pixels, m.surface->pitch,
                                       SDL_PIXELFORMAT_RGBA32, target.data(), width * 4);
  SDL_UnlockSurface(m.surface);
  if (result != 0) {
    std::fprintf(stderr, "renderer: cannot convert the offscreen pixels: %s\n", SDL_GetError());
    return false;
  }
  if (m.supersample > 1) {
    engine::DownsampleBox(m.readBuffer, width, height, m.supersample, rgba);
    // The size read above was the surface's; the caller gets that of the averaged picture,
    // 2560x1440 at 2 becoming 1280x720.
    width /= m.supersample;
    height /= m.supersample;
  }
  return true;
}

void SdlRenderer::Present() {
  Impl& m = *impl_;
  if (m.window == nullptr) return;
  SDL_RenderPresent(m.renderer);
  if (m.paced) m.nextPresent = WaitForNextFrame(m.nextPresent);
}

engine::Viewport SdlRenderer::GetViewport() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &width, &height);
  // The inset is in window points; the output may have more pixels than the window has points.
  const Vec2 topLeft =
      ToOutputPixels({static_cast<float>(impl_->safeInset.left), static_cast<float>(impl_->safeInset.top)});
  const Vec2 bottomRight =
      ToOutputPixels({static_cast<float>(impl_->safeInset.right), static_cast<float>(impl_->safeInset.bottom)});
  const engine::SafeInset inset{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                                static_cast<int>(std::lround(bottomRight.x)),
                                static_cast<int>(std::lround(bottomRight.y))};
  return engine::FitViewport(width, height, inset);
}

engine::Viewport SdlRenderer::GetWindowViewport() const {
  int width = 0;
  int height = 0;
  if (impl_->window != nullptr) {
    SDL_GetWindowSize(impl_->window, &width, &height);
  } else {
    width = impl_->surface->w / impl_->supersample;
    height = impl_->surface->h / impl_->supersample;
  }
  return engine::FitViewport(width, height, impl_->safeInset);
}

// Brings a point to the scale GetViewport uses. Offscreen that is the supersample; in a window it
// is the ratio of output to window size, so with 1280 points across 2560 pixels, x = 100 becomes
// 200.
Vec2 SdlRenderer::ToOutputPixels(Vec2 windowPoint) const {
  if (impl_->window == nullptr) return windowPoint * static_cast<float>(impl_->supersample);
  int windowWidth = 0;
  int windowHeight = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetWindowSize(impl_->window, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(impl_->renderer, &outputWidth, &outputHeight);
  // Guards the divisions below against a window without size.
  if (windowWidth <= 0 || windowHeight <= 0) return windowPoint;
  // On high-density displays the output has more pixels than the window has points.
  return {windowPoint.x * static_cast<float>(outputWidth) / static_cast<float>(windowWidth),
          windowPoint.y * static_cast<float>(outputHeight) / static_cast<float>(windowHeight)};
}

// Uses the camera of the last Draw but the viewport of this moment; before the first Draw the
// camera is a default one.
Vec2 SdlRenderer::ScreenToWorld(Vec2 windowPoint) const {
  return engine::ScreenToWorld(impl_->camera, ToOutputPixels(windowPoint), GetViewport());
}

Vec2 SdlRenderer::ScreenToCanvas(Vec2 windowPoint) const {
  return engine::ScreenToCanvas(ToOutputPixels(windowPoint), GetViewport());
}

// When SDL cannot describe the renderer the answer is false, and a window then draws without the
// vertex bias.
bool SdlRenderer::IsSoftware() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

int SdlRenderer::DrawCallsLastFrame() const { return impl_->drawCalls; }

std::size_t SdlRenderer::CachedTextCount() const { return impl_->text ? impl_->text->CachedCount() : 0; }

}  // namespace pd::sdl
