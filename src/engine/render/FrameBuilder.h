#pragma once
// Turns a DrawList into what any backend can draw: one mesh of coloured triangles in output
// pixels and text runs, interleaved in drawing order. Text is shaped by the backend's fonts.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Mesh.h"
#include "engine/render/TrailStrip.h"
#include "engine/render/Viewport.h"

namespace pd::engine {

/// A piece of text to draw, placed in output pixels.
struct TextRun {
  std::string_view text;   ///< points into the DrawList: valid until it changes
  float pixelSize = 0.0f;  ///< line height (pixels)
  bool bold = false;
  TextAlign align = TextAlign::Center;
  Vec2 boxMin{};      ///< pixels; a box of no width anchors the text at a point
  Vec2 boxMax{};      ///< pixels; the text is centred between boxMin.y and boxMax.y
  bool wrap = false;  ///< break lines at the box's width
  Color color{};
  bool dropShadow = false;
};

/// A picture to draw, placed in output pixels.
struct PictureRun {
  const Picture* picture = nullptr;  ///< points into the DrawList: valid until it changes
  Vec2 boxMin{};                     ///< pixels, top left
  Vec2 boxMax{};                     ///< pixels, bottom right
  Color tint{};
};

/// A round particle for a backend that fills discs itself: opaque out to `inner` pixels from
/// its centre, fading to nothing at `outer`, as a circle's triangles with their soft edge.
struct Disc {
  Vec2 center{};  ///< output pixels
  float inner = 0.0f;
  float outer = 0.0f;
  Color color{};
};

/// One step of a frame: a range of the mesh's indices, or one text run.
struct FrameCommand {
  /// Backdrop is opaque geometry covering the viewport that changes only with the list's
  /// backdrop fields and the viewport's size: a backend may draw it once and reuse the picture.
  enum class Kind { Backdrop, Geometry, Text, Picture, Discs };
  Kind kind = Kind::Geometry;
  std::size_t first = 0;  ///< Backdrop, Geometry: first index into Mesh::indices; Text: index into Texts(); Picture:
                          ///< into Pictures(); Discs: first of Discs()
  std::size_t count = 0;  ///< Backdrop, Geometry: number of indices (a multiple of three); Text: 1; Discs: how many
};

/// The words in the bars of a portrait screen.
inline constexpr std::string_view kTurnHint = "turn your device";

/// The rectangle the backdrop covers: the whole drawn view, not only the 16:9 frame.
Viewport BackdropArea(const Viewport& viewport);

/// Width of the soft edge on every shape (output pixels).
inline constexpr float kEdgeFeather = 1.1f;

class FrameBuilder {
 public:
  FrameBuilder() = default;
  FrameBuilder(const FrameBuilder&) = delete;
  FrameBuilder& operator=(const FrameBuilder&) = delete;

  /// With true, round particles come as Discs commands instead of triangles (for a backend
  /// that fills discs itself, at a fraction of a circle's triangles' cost). Off at first.
  void SetDiscs(bool discs) { useDiscs_ = discs; }
  /// Rebuilds the frame for a list drawn into a viewport (output pixels); reuses its buffers.
  void Build(const DrawList& list, const Viewport& viewport);

  /// Every triangle of the last frame built (output pixels).
  const Mesh& GetMesh() const { return mesh_; }
  /// The last frame's steps, back to front; the first is the backdrop.
  std::span<const FrameCommand> Commands() const { return commands_; }
  /// The last frame's text runs, indexed by Text commands.
  std::span<const TextRun> Texts() const { return texts_; }
  /// The last frame's pictures, indexed by Picture commands.
  std::span<const PictureRun> Pictures() const { return pictures_; }
  /// The last frame's discs, indexed by Discs commands.
  std::span<const Disc> Discs() const { return discs_; }
  /// Text drawn in the bars, outside the drawn view, after everything else: the hint to turn a
  /// portrait screen; nullptr when there is none.
  const TextRun* BarText() const { return barText_ ? &*barText_ : nullptr; }

 private:
  struct ShapeRequest {
    SpriteShape shape = SpriteShape::Circle;
    ShapeStyle style{};
    float cornerRadius = -1.0f;  // pixels; 0 or more draws a rect with that corner instead
    Vec2 center{};               // pixels
    Vec2 halfSize{};             // pixels
    float rotation = 0.0f;       // degrees, counter-clockwise on screen
    Color color{};
    Color outlineColor{};
    float outlineWidth = 0.0f;  // pixels
    FillMode fill = FillMode::None;
    float fillAmount = 1.0f;
    bool dropShadow = false;
  };

  void AddSprite(const SpriteDraw& sprite);
  void AddTrail(const DrawList& list, const TrailDraw& trail);
  void AddParticle(const ParticleDraw& particle);
  void AddDisc(Vec2 center, float radius, Color color);
  void AddWorldText(const WorldTextDraw& text);
  void AddUi(const UiRectDraw& rect);
  void AddUi(const UiImageDraw& image);
  void AddUi(const UiTextDraw& text);
  void AddUi(const UiPictureDraw& picture);
  /// A UI rect's or image's box, colours, fill and shadow, from canvas units to the screen.
  template <class UiBox>
  ShapeRequest UiBoxRequest(const UiBox& box) const;
  void AddShape(const ShapeRequest& request);
  void AddText(const TextRun& run);
  void CloseGeometry(FrameCommand::Kind kind = FrameCommand::Kind::Geometry);

  Mesh mesh_;
  std::vector<FrameCommand> commands_;
  std::vector<TextRun> texts_;
  std::vector<PictureRun> pictures_;
  std::vector<Disc> discs_;
  bool useDiscs_ = false;
  std::optional<TextRun> barText_;
  std::size_t geometryStart_ = 0;
  Viewport viewport_{};
  Camera2D camera_{};
  float pixelsPerUnit_ = 1.0f;
  float canvasScale_ = 1.0f;
  // Scratch space kept between frames.
  std::vector<LayeredItem> order_;
  std::vector<Vec2> local_;
  std::vector<Vec2> clipped_;
  std::vector<Vec2> screen_;
  std::vector<Vec2> shadow_;
  std::vector<TrailSample> samples_;
  std::vector<TrailSample> thinned_;
  MeshBuilder builder_{mesh_};
};

}  // namespace pd::engine
