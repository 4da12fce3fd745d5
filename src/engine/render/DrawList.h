#pragma once
// One frame's picture as plain data: the engine fills it from its components each frame and
// a Renderer draws it. World items are in world units, UI items in canvas units (1920×1080,
// origin at the centre, y up). Clear() keeps the buffers, so a reused list allocates little.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/render/Camera2D.h"
#include "engine/render/Palette.h"
#include "engine/render/Picture.h"
#include "engine/render/TrailPart.h"
#include "platform/Math.h"
#include "platform/UiCanvas.h"

namespace pd::engine {

/// The procedural shapes sprites, particles and UI images are drawn with.
enum class SpriteShape {
  Circle,      ///< ellipse filling the size
  Box,         ///< rectangle
  RoundedBox,  ///< rectangle with round corners (ShapeStyle::roundness)
  Ring,        ///< circle outline band (ShapeStyle::thickness)
  Star,        ///< star, first tip up (ShapeStyle::points, innerRatio)
  Spikes,      ///< saw-blade disc of many short spikes (ShapeStyle::points, innerRatio)
  Triangle,    ///< tip up, base down
  Capsule,     ///< stadium along the longer side
  Diamond,     ///< rhombus touching the middle of each side
  Hexagon,     ///< six sides, pointy top
};

/// Extra parameters of the shapes that take them; 0 picks the shape's own default.
struct ShapeStyle {
  float roundness = 0.0f;   ///< RoundedBox: corner radius over the smaller half-size, 0..1 (0 → 0.35)
  float thickness = 0.0f;   ///< Ring: band width over the smaller half-size, 0..1 (0 → 0.3)
  int points = 0;           ///< Star, Spikes: number of tips (0 → 5 for Star, 14 for Spikes)
  float innerRatio = 0.0f;  ///< Star, Spikes: inner over outer radius, 0..1 (0 → 0.45 / 0.78)
};

/// How much of a UI image is drawn, for progress bars and timers. A Ring, in either mode,
/// fills along its band from 12 o'clock, clockwise.
enum class FillMode {
  None,        ///< all of it
  Horizontal,  ///< from the left edge up to fillAmount of the width
  Radial,      ///< a pie from 12 o'clock, clockwise, fillAmount of a turn
};

/// Where text sits against its anchor: the anchor point (world text) or the rect (UI text).
enum class TextAlign { Left, Center, Right };

/// The soft backdrop behind the world.
enum class BackgroundStyle {
  Flat,      ///< one colour
  Gradient,  ///< the colour at the top, shaded towards the bottom
  Vignette,  ///< the colour in the middle, shaded towards the corners
};

/// A shape in the world.
struct SpriteDraw {
  SpriteShape shape = SpriteShape::Circle;
  Vec2 position{};                ///< centre (world units)
  float rotation = 0.0f;          ///< degrees, counter-clockwise
  Vec2 size{1.0f, 1.0f};          ///< full width and height (world units): world scale × sprite size
  Color color = palette::kCoral;  ///< fill; alpha 0 draws only the outline
  int sortingOrder = 0;           ///< higher draws later (on top); sprites and trails share it
  Color outlineColor = palette::kInk;
  float outlineWidth = 0.0f;  ///< world units, inside the edge; 0 draws no outline
  ShapeStyle style{};
  UiAnchor screenAnchor = UiAnchor::Center;  ///< drawn moved with that edge of a screen of another shape
};

/// A fading ribbon behind a moving object: a smooth strip with round caps. Its points are
/// either its own, in DrawList::trailPoints, or a part of a trail component's kept points.
struct TrailDraw {
  std::size_t firstPoint = 0;  ///< into DrawList::trailPoints; set by DrawList::AddTrail
  std::size_t pointCount = 0;  ///< set by DrawList::AddTrail
  bool viewsTrail = false;     ///< its points are `part`'s; set by DrawList::AddTrailPart
  TrailPart part{};
  float width = 0.5f;                                 ///< world units, width multiplier already applied
  float tailWidthScale = 1.0f;                        ///< width at age 1 over width at age 0 (1: even; 0: pointed)
  Color headColor = palette::kCoral;                  ///< at age 0
  Color tailColor = palette::kCoral.WithAlpha(0.0f);  ///< at age 1
  int sortingOrder = 0;                               ///< shared with sprites
};

/// One particle of an effect; drawn above sprites and trails.
struct ParticleDraw {
  Vec2 position{};                ///< world units
  float size = 0.2f;              ///< diameter (world units)
  Color color = palette::kWhite;  ///< alpha fades it
  float rotation = 0.0f;          ///< degrees, counter-clockwise
  SpriteShape shape = SpriteShape::Circle;
};

/// The particles of one effect, read where the effect keeps them (valid, like a trail part,
/// until the world moves on): each is drawn as DrawList::DrawOf makes it.
struct ParticleRun {
  std::span<const RenderAccess::Particle> particles;
  float endSizeScale = 1.0f;  ///< size at the end of a life over the size at birth
  bool fadeOut = true;        ///< alpha falls to 0 over a life
  SpriteShape shape = SpriteShape::Circle;
};

/// Text placed in the world; drawn above particles.
struct WorldTextDraw {
  std::string text;       ///< UTF-8; "\n" breaks lines
  Vec2 position{};        ///< anchor (world units), vertically the middle of the text
  float fontSize = 1.0f;  ///< height of a line (world units)
  Color color = palette::kInk;
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool dropShadow = false;  ///< soft dark copy below right
};

/// A UI rectangle: panels, buttons, progress bars.
struct UiRectDraw {
  Vec2 center{};              ///< canvas units
  Vec2 size{100.0f, 100.0f};  ///< canvas units
  Color color = palette::kWhite;
  float rotation = 0.0f;      ///< degrees, counter-clockwise
  float cornerRadius = 0.0f;  ///< canvas units; clamped to half the smaller side
  FillMode fill = FillMode::None;
  float fillAmount = 1.0f;  ///< 0..1, with fill
  Color outlineColor = palette::kInk;
  float outlineWidth = 0.0f;  ///< canvas units, inside the edge; 0 draws none
  bool dropShadow = false;    ///< soft shadow below
};

/// A UI image drawn with one of the procedural shapes: icons, badges, timer rings.
struct UiImageDraw {
  SpriteShape shape = SpriteShape::Circle;
  Vec2 center{};              ///< canvas units
  Vec2 size{100.0f, 100.0f};  ///< canvas units
  Color color = palette::kWhite;
  float rotation = 0.0f;  ///< degrees, counter-clockwise
  ShapeStyle style{};
  FillMode fill = FillMode::None;
  float fillAmount = 1.0f;  ///< 0..1, with fill
  Color outlineColor = palette::kInk;
  float outlineWidth = 0.0f;  ///< canvas units, inside the edge; 0 draws none
  bool dropShadow = false;
};

/// UI text in a rect, vertically centred in it.
struct UiTextDraw {
  std::string text;           ///< UTF-8; "\n" breaks lines
  Vec2 center{};              ///< canvas units
  Vec2 size{400.0f, 100.0f};  ///< canvas units; the wrap width when wrap is set
  float fontSize = 48.0f;     ///< canvas units
  Color color = palette::kInk;
  TextAlign align = TextAlign::Center;
  bool wrap = false;  ///< break lines at the rect's width
  bool bold = false;
  bool dropShadow = false;  ///< soft dark copy below right
};

/// A picture stretched over a UI rect: gallery thumbnails and the large view of a painting.
struct UiPictureDraw {
  std::shared_ptr<const Picture> picture;
  Vec2 center{};              ///< canvas units
  Vec2 size{100.0f, 100.0f};  ///< canvas units
  Color tint = palette::kWhite;
};

/// One UI item; UI items draw after every world item, in the order given.
using UiDraw = std::variant<UiRectDraw, UiImageDraw, UiTextDraw, UiPictureDraw>;

/// Everything one frame shows. A trail item drawn from a trail's kept points sees them where
/// they are: the list is drawn before the world moves on (a list kept past the frame's end
/// may see a trail that went).
struct DrawList {
  Camera2D camera{};
  Color background = palette::kPaper;
  BackgroundStyle backgroundStyle = BackgroundStyle::Vignette;
  float backgroundShade = 0.10f;  ///< how much darker the shaded end of the backdrop is, 0..1
  Color letterbox = palette::kLetterbox;

  std::vector<SpriteDraw> sprites;
  std::vector<TrailDraw> trails;
  std::vector<TrailPoint> trailPoints;  ///< the points of every trail, trail after trail
  std::vector<ParticleDraw> particles;  ///< particles of their own, drawn before the runs
  std::vector<ParticleRun> particleRuns;
  std::vector<WorldTextDraw> texts;
  std::vector<UiDraw> ui;

  /// Empties every item list, keeping their storage; camera and backdrop stay.
  void Clear();
  /// Adds a trail with its points (oldest first, newest last), filling its point range.
  void AddTrail(TrailDraw trail, std::span<const TrailPoint> points);
  /// Adds a trail drawn from a part of a trail component's kept points, copying none of them.
  void AddTrailPart(TrailDraw trail, const TrailPart& part);
  /// Calls visit(TrailPoint) on a trail item's points, oldest first; none when its range is
  /// out of bounds.
  template <class Visit>
  void VisitPointsOf(const TrailDraw& trail, Visit&& visit) const {
    if (trail.viewsTrail) {
      VisitTrailPart(trail.part, visit);
      return;
    }
    for (const TrailPoint& point : OwnPointsOf(trail)) visit(point);
  }
  /// A particle of a run as it is drawn: its size and fade at its age.
  static ParticleDraw DrawOf(const ParticleRun& run, const RenderAccess::Particle& particle);
  /// Calls visit(ParticleDraw) on every particle, its own ones first, then the runs in order.
  template <class Visit>
  void VisitParticles(Visit&& visit) const {
    for (const ParticleDraw& particle : particles) visit(particle);
    for (const ParticleRun& run : particleRuns)
      for (const RenderAccess::Particle& particle : run.particles) visit(DrawOf(run, particle));
  }
  /// Every particle as drawn, in drawing order (a copy: for checks and tools, not the frame).
  std::vector<ParticleDraw> AllParticles() const;
  /// A trail item's points, oldest first (a copy: for checks and tools, not the frame).
  std::vector<TrailPoint> PointsOf(const TrailDraw& trail) const;

 private:
  std::span<const TrailPoint> OwnPointsOf(const TrailDraw& trail) const;
};

}  // namespace pd::engine
