/*
 * Draws the engine's draw lists with WebGL 2, into a page canvas or a hidden one of its own. Draw
 * has a FrameBuilder turn the list into one mesh plus ordered commands, uploads the mesh once,
 * then runs the commands as triangles, text or pictures. Textures are kept between frames, and a
 * picture not drawn in a frame loses its texture at that frame's end. Offscreen renderers draw
 * enlarged by the supersample factor, and ReadPixels averages the result back down. All GL state
 * lives in Impl, whose context must be current before any GL call.
 */
#include "backends/web/WebGlRenderer.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>

#include "backends/web/WebText.h"
#include "engine/render/Downsample.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/TextCache.h"
#include "engine/render/Viewport.h"

namespace pd::web {
namespace {

// The cost grows with the square: a factor of 4 means 16 times the pixels.
constexpr int kMaxSupersample = 4;
constexpr Color kShadowTint{0.05f, 0.05f, 0.12f, 0.35f};
constexpr const char* kRegularFont = "/fonts/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/fonts/DejaVuSans-Bold.ttf";

// A hidden canvas of its own for each offscreen renderer; returns its CSS selector.
// JavaScript bodies: kept as written (clang-format would break their operators).
// clang-format off
EM_JS(void, MakeHiddenCanvas, (const char* id, int width, int height), {
  const canvas = document.createElement('canvas');
  canvas.id = UTF8ToString(id);
  canvas.width = width;
  canvas.height = height;
  canvas.style.display = 'none';
  document.body.appendChild(canvas);
});
EM_JS(void, RemoveHiddenCanvas, (const char* id), {
  const canvas = document.getElementById(UTF8ToString(id));
  if (canvas) canvas.remove();
});
// clang-format on

// What both vertex shaders begin with: output pixels (y down) to clip space.
constexpr const char* kVertexHead = R"(#version 300 es
uniform vec2 u_size;
vec4 PixelsToClip(vec2 p) { return vec4(p.x / u_size.x * 2.0 - 1.0, 1.0 - p.y / u_size.y * 2.0, 0.0, 1.0); }
)";
// Colours per vertex, straight alpha.
constexpr const char* kShapeVertex = R"(
in vec2 a_position;
in vec4 a_color;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = PixelsToClip(a_position);
})";
constexpr const char* kShapeFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; })";
// A texture over a rectangle, tinted: pictures (RGBA) and text (coverage in red).
constexpr const char* kImageVertex = R"(
uniform vec4 u_box;
in vec2 a_corner;
out vec2 v_uv;
void main() {
  v_uv = a_corner;
  gl_Position = PixelsToClip(mix(u_box.xy, u_box.zw, a_corner));
})";
// For text only the red channel counts, as coverage: 0.5 under a tint alpha of 0.8 gives alpha
// 0.4, with the tint's own colour. Pictures multiply all four channels by the tint.
constexpr const char* kImageFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_image;
uniform vec4 u_tint;
uniform bool u_coverage;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec4 t = texture(u_image, v_uv);
  o_color = u_coverage ? vec4(u_tint.rgb, u_tint.a * t.r) : t * u_tint;
})";

// Compiles the parts of a shader's source as one text, in order.
GLuint Compile(GLenum kind, std::initializer_list<const char*> parts, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  // The null lengths mean each part ends at its terminator. The part holding the #version line has
  // to come first, as GLSL ES 3.00 allows nothing before it.
  glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.begin(), nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    // The shader is returned even so; failure is told through the error text alone.
    error = std::string("a shader does not compile: ") + log;
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error) {
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, {kVertexHead, vertex}, error));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, {fragment}, error));
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  // A compile message already in the error is kept, since it says more than the failed link that
  // follows from it.
  if (!ok && error.empty()) error = "a shader program does not link";
  return program;
}

}  // namespace

// Owns the context and what is drawn with it. It may be destroyed half started: a context of 0
// means there is no GL state to release.
struct WebGlRenderer::Impl {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::string selector;
  bool offscreen = false;
  int supersample = 1;
  int width = 0, height = 0;      // drawing size (offscreen: supersampled)
  engine::SafeInset safeInset{};  // pixels, not supersampled
  GLuint shapes = 0, images = 0;
  GLint shapeSize = -1, imageSize = -1, imageBox = -1, imageTint = -1, imageCoverage = -1;
  GLuint vertexBuffer = 0, indexBuffer = 0, cornerBuffer = 0;
  GLuint shapeArray = 0, imageArray = 0;
  engine::FrameBuilder frame;
  std::vector<float> vertexData;  // x, y, r, g, b, a per vertex; kept between frames
  std::unique_ptr<WebText> text;
  struct PictureTexture {
    GLuint texture = 0;
    bool used = false;
  };
  // Keyed by picture id, with a mark for whether the current frame drew it.
  std::map<std::uint64_t, PictureTexture> pictures;

  ~Impl() {
    if (context != 0) {
      emscripten_webgl_make_context_current(context);
      // The text goes now, while its context is current; as a plain member it would be destroyed
      // only after the context was.
      text.reset();
      for (auto& [id, entry] : pictures) glDeleteTextures(1, &entry.texture);
      emscripten_webgl_destroy_context(context);
    }
    // The selector without its leading '#' is the element's id.
    if (offscreen) RemoveHiddenCanvas(selector.c_str() + 1);
  }

  // Needs the canvas to exist already and the error to come in empty, because any text in it after
  // linking counts as failure.
  bool Start(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = false;
    attributes.antialias = false;  // the shapes' edges are feathered already, as in the window
    attributes.depth = false;
    attributes.stencil = false;
    attributes.preserveDrawingBuffer = true;  // a screenshot reads the frame after it was shown
    context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (context <= 0) {
      error = "no WebGL 2 context on " + selector + " (error " + std::to_string(context) + ")";
      // Failure codes can be negative, so the handle is reset to keep the destructor from using
      // it.
      context = 0;
      return false;
    }
    emscripten_webgl_make_context_current(context);
    shapes = Link(kShapeVertex, kShapeFragment, error);
    images = Link(kImageVertex, kImageFragment, error);
    if (!error.empty()) return false;
    shapeSize = glGetUniformLocation(shapes, "u_size");
    imageSize = glGetUniformLocation(images, "u_size");
    imageBox = glGetUniformLocation(images, "u_box");
    imageTint = glGetUniformLocation(images, "u_tint");
    imageCoverage = glGetUniformLocation(images, "u_coverage");

    glGenVertexArrays(1, &shapeArray);
    glBindVertexArray(shapeArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The index buffer binding is stored in the bound vertex array, so shapeArray must be bound by
    // now.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const GLint position = glGetAttribLocation(shapes, "a_position");
    const GLint color = glGetAttribLocation(shapes, "a_color");
    glEnableVertexAttribArray(position);
    // A vertex is 6 floats, 24 bytes apart: position at byte 0, colour at byte 8.
    glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(color);
    glVertexAttribPointer(color, 4, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));

    glGenVertexArrays(1, &imageArray);
    glBindVertexArray(imageArray);
    glGenBuffers(1, &cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    // In strip order the four corners make two triangles. The shader mixes them into the box, so
    // 0,0 lands on its top left and 1,1 on its bottom right.
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    const GLint corner = glGetAttribLocation(images, "a_corner");
    glEnableVertexAttribArray(corner);
    glVertexAttribPointer(corner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    text = std::make_unique<WebText>(kRegularFont, kBoldFont);
    return true;
  }

  // Flattens the frame's mesh into 6 floats per vertex, so 100 vertices fill 600 floats or 2400
  // bytes. It has to run after the frame is built and before its triangles are drawn.
  void UploadMesh() {
    const engine::Mesh& mesh = frame.GetMesh();
    vertexData.resize(mesh.vertices.size() * 6);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
      const engine::MeshVertex& v = mesh.vertices[i];
      float* out = &vertexData[i * 6];
      out[0] = v.position.x;
      out[1] = v.position.y;
      out[2] = v.color.r;
      out[3] = v.color.g;
      out[4] = v.color.b;
      out[5] = v.color.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Allocates the storage anew each time, so the mesh may grow or shrink from frame to frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData.size() * sizeof(float)), vertexData.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::int32_t)),
                 mesh.indices.data(), GL_STREAM_DRAW);
  }

  void DrawTriangles(const engine::FrameCommand& command, bool blend) {
    if (blend) {
      glEnable(GL_BLEND);
    } else {
      // A backdrop replaces what is beneath it, whatever its alpha.
      glDisable(GL_BLEND);
    }
    glUseProgram(shapes);
    glUniform2f(shapeSize, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(shapeArray);
    // The offset is in bytes: a command whose first index is 30 starts at byte 120.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(command.first * sizeof(std::int32_t)));
  }

  // Shared by text and pictures. Position and size are in output pixels with y down, and the
  // caller picks with the last flag how the texture is read.
  void DrawImage(GLuint texture, Vec2 topLeft, Vec2 size, Color tint, bool coverage) {
    glEnable(GL_BLEND);
    glUseProgram(images);
    glUniform2f(imageSize, static_cast<float>(width), static_cast<float>(height));
    glUniform4f(imageBox, topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y);
    glUniform4f(imageTint, tint.r, tint.g, tint.b, tint.a);
    glUniform1i(imageCoverage, coverage ? 1 : 0);
    glBindVertexArray(imageArray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  void DrawText(const engine::TextRun& run) {
    // Glyphs are drawn at a quantized size and stretched to the wanted one. Were 33 pixels
    // quantized to 32, the scale would be 1.03125 and an image 200 wide would cover 206.25.
    const int pixelSize = engine::QuantizedTextSize(run.pixelSize);
    const float scale = run.pixelSize / static_cast<float>(pixelSize);
    const TextImage* image = text->Find(run, pixelSize, scale);
    // Without an image or a texture the run is skipped and the rest of the frame goes on.
    if (image == nullptr || image->texture == 0) return;
    const Vec2 size{static_cast<float>(image->width) * scale, static_cast<float>(image->height) * scale};
    // Centred unless the alignment says otherwise: in a box from 100 to 300, an image 80 wide
    // starts at 160, at 100 for Left and at 220 for Right.
    float x = (run.boxMin.x + run.boxMax.x - size.x) * 0.5f;
    if (run.align == engine::TextAlign::Left) x = run.boxMin.x;
    if (run.align == engine::TextAlign::Right) x = run.boxMax.x - size.x;
    const float y = (run.boxMin.y + run.boxMax.y - size.y) * 0.5f;
    const Vec2 place{std::round(x), std::round(y)};  // whole pixels keep unscaled glyphs crisp
    if (run.dropShadow) {
      // The offset follows the text size but is at least one pixel: 40 gives 2.4, rounded to 2,
      // and 10 gives 0.6, rounded to 1. The shadow is drawn first so the text covers it, and it
      // fades with the text's alpha.
      const float offset = std::max(1.0f, std::round(run.pixelSize * 0.06f));
      DrawImage(image->texture, place + Vec2{offset, offset}, size, kShadowTint.WithAlpha(kShadowTint.a * run.color.a),
                true);
    }
    DrawImage(image->texture, place, size, run.color, true);
  }

  void DrawPicture(const engine::PictureRun& run) {
    // An id seen for the first time gets an entry with texture 0, which triggers the upload below.
    // While the entry lives its pixels are not sent again, so changed pixels need a new id.
    PictureTexture& entry = pictures[run.picture->id];
    if (entry.texture == 0) {
      glGenTextures(1, &entry.texture);
      glBindTexture(GL_TEXTURE_2D, entry.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, run.picture->width, run.picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   run.picture->rgba.data());
      // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture
      // would be incomplete and sample as black.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    entry.used = true;
    DrawImage(entry.texture, run.boxMin, run.boxMax - run.boxMin, run.tint, false);
  }

  // Deletes what this frame did not draw and clears the mark on the rest for the next frame. A
  // picture that returns later is uploaded again.
  void ForgetUnusedPictures() {
    for (auto it = pictures.begin(); it != pictures.end();) {
      if (!it->second.used) {
        glDeleteTextures(1, &it->second.texture);
        // erase gives the next valid iterator, so this branch must not advance it as well.
        it = pictures.erase(it);
      } else {
        it->second.used = false;
        ++it;
      }
    }
  }
};

std::unique_ptr<WebGlRenderer> WebGlRenderer::CreateForCanvas(const std::string& selector, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->selector = selector;
  if (!impl->Start(error)) return nullptr;
  auto made = std::make_unique<WebGlRenderer>(Token{}, std::move(impl));
  // The size is still 0 by 0 until this call gives it the canvas's real one.
  made->FitToCanvas();
  return made;
}

std::unique_ptr<WebGlRenderer> WebGlRenderer::CreateOffscreen(int width, int height, int supersample,
                                                              std::string& error) {
  if (width <= 0 || height <= 0 || supersample < 1 || supersample > kMaxSupersample) {
    error = "cannot create an offscreen renderer of " + std::to_string(width) + "x" + std::to_string(height) +
            " pixels at supersample " + std::to_string(supersample) + " (sizes above 0, supersample 1.." +
            std::to_string(kMaxSupersample) + ")";
    return nullptr;
  }
  // Counts up for the whole run, so no two hidden canvases share an id, even after one is removed.
  static int made = 0;
  auto impl = std::make_unique<Impl>();
  impl->offscreen = true;
  impl->supersample = supersample;
  // 400x300 at supersample 2 makes an 800x600 canvas.
  impl->width = width * supersample;
  impl->height = height * supersample;
  impl->selector = "#pindrelle-offscreen-" + std::to_string(++made);
  MakeHiddenCanvas(impl->selector.c_str() + 1, impl->width, impl->height);
  // On failure the Impl's destructor removes the hidden canvas again.
  if (!impl->Start(error)) return nullptr;
  return std::make_unique<WebGlRenderer>(Token{}, std::move(impl));
}

WebGlRenderer::WebGlRenderer(Token, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the unique_ptr can only delete Impl where its type is complete.
WebGlRenderer::~WebGlRenderer() = default;

void WebGlRenderer::FitToCanvas() {
  Impl& m = *impl_;
  if (m.offscreen) return;
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(m.selector.c_str(), &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  // CSS sizes are not device pixels: 411.4 at a ratio of 2.625 is 1079.925, rounded to 1080. A
  // canvas without layout size still gets one pixel.
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  // Setting a canvas's size clears it, so this is done only when the size changed.
  if (width != m.width || height != m.height) emscripten_set_canvas_element_size(m.selector.c_str(), width, height);
  m.width = width;
  m.height = height;
}

// Both sizes are given without supersampling; the division is exact, as the stored ones were
// multiplied by the same factor.
int WebGlRenderer::Width() const { return impl_->width / impl_->supersample; }
int WebGlRenderer::Height() const { return impl_->height / impl_->supersample; }

void WebGlRenderer::SetSafeInset(const engine::SafeInset& inset) { impl_->safeInset = inset; }

// In the caller's pixels, unlike the enlarged viewport Draw makes for itself.
engine::Viewport WebGlRenderer::GetViewport() const { return engine::FitViewport(Width(), Height(), impl_->safeInset); }

void WebGlRenderer::Draw(const engine::DrawList& list) {
  Impl& m = *impl_;
  emscripten_webgl_make_context_current(m.context);
  const int k = m.supersample;
  const engine::SafeInset& in = m.safeInset;
  // The inset is kept in unscaled pixels, so it grows with the drawing: 20 at supersample 2
  // becomes 40.
  const engine::Viewport viewport =
      engine::FitViewport(m.width, m.height, {in.left * k, in.top * k, in.right * k, in.bottom * k});
  m.frame.Build(list, viewport);
  m.UploadMesh();

  glViewport(0, 0, m.width, m.height);
  // A clear obeys the scissor, so it is off here to let the letterbox colour reach the whole
  // canvas.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(list.letterbox.r, list.letterbox.g, list.letterbox.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);  // GL's rows count from the bottom
  const engine::PixelRect drawn = viewport.Drawn();
  // With a height of 1080, an area at y 100 that is 800 high starts at row 180 from the bottom.
  glScissor(drawn.x, m.height - drawn.y - drawn.height, drawn.width, drawn.height);
  // Colours have straight alpha and are weighted by it. The alpha channel uses a factor of one
  // instead, so drawing at 0.5 over an opaque pixel gives 0.5 + 0.5 = 1 and it stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // There is no depth buffer, so the order of the commands alone decides what covers what.
  for (const engine::FrameCommand& command : m.frame.Commands()) {
    switch (command.kind) {
      case engine::FrameCommand::Kind::Backdrop:
        m.DrawTriangles(command, false);
        break;
      case engine::FrameCommand::Kind::Geometry:
        m.DrawTriangles(command, true);
        break;
      case engine::FrameCommand::Kind::Text:
        // For text and pictures, first is a position in their own lists, not in the mesh's
        // indices.
        m.DrawText(m.frame.Texts()[command.first]);
        break;
      case engine::FrameCommand::Kind::Picture:
        m.DrawPicture(m.frame.Pictures()[command.first]);
        break;
      case engine::FrameCommand::Kind::Discs:  // not asked for: particles come as triangles
        break;
    }
  }
  // Must follow the last command, when every picture drawn has been marked.
  m.ForgetUnusedPictures();
  m.text->EndFrame();
  glDisable(GL_SCISSOR_TEST);
}

bool WebGlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  emscripten_webgl_make_context_current(m.context);
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, m.width, m.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // The outputs are still untouched here, so a failed read leaves the caller's values as they
  // were.
  if (glGetError() != GL_NO_ERROR) {
    std::fprintf(stderr, "renderer: cannot read the frame's pixels back\n");
    return false;
  }
  // GL's first row is the bottom one.
  const std::size_t stride = static_cast<std::size_t>(m.width) * 4;
  std::vector<std::uint8_t> flipped(rows.size());
  for (int y = 0; y < m.height; ++y)
    std::copy_n(&rows[static_cast<std::size_t>(m.height - 1 - y) * stride], stride, &flipped[y * stride]);
  width = m.width;
  height = m.height;
  if (m.supersample == 1) {
    rgba = std::move(flipped);
    return true;
  }
  // Works from the enlarged size, so width and height are divided only afterwards.
  engine::DownsampleBox(flipped, width, height, m.supersample, rgba);
  width /= m.supersample;
  height /= m.supersample;
  return true;
}

}  // namespace pd::web
