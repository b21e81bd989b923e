#include "art/art_preview.h"

#include <cmath>

#include "art/art.h"
#include "art/art_paint.h"
#include "platform/base/random.h"
#include "platform/render/camera.h"

namespace vials::art {

namespace {

// World layout, in world units: a camera 16 units tall.
constexpr double VIEW_HALF_HEIGHT = 8.0;
constexpr double TUBE_WIDTH = 0.92;
constexpr double SEGMENT = 0.66;
constexpr double EXTRA_HEIGHT = 0.5;  // glass above the slots: the rim and some air
constexpr double COLUMN = 1.28;
constexpr double ROW_GAP = 1.2;

// z: larger is farther. The background far behind, then each tube's back, contents, front.
constexpr float Z_BACKGROUND = 10.0F;
constexpr float Z_GLASS_BACK = 2.0F;
constexpr float Z_CONTENTS = 1.0F;
constexpr float Z_GLASS = 0.0F;
constexpr float Z_EFFECTS = -1.0F;

class Builder {
 public:
  Builder(const SpriteLibrary& library, const PreviewOptions& options)
      : m_library(library),
        m_camera{{0, 0}, VIEW_HALF_HEIGHT, options.width, options.height},
        m_canvas(CanvasScale::Fit(options.width, options.height)) {}

  Affine World(const Affine& node) const { return m_camera.WorldToScreenTransform() * node; }
  Affine Canvas(double x, double y) const { return m_canvas.canvasToScreen * Affine::Translation(x, y); }
  double CanvasWidth() const { return m_canvas.width; }
  double CanvasHeight() const { return m_canvas.height; }
  double PixelsPerUnit() const { return m_camera.PixelsPerUnit(); }

  void Sprite(const char* name, const Affine& transform, double w, double h, Color color, SortKey key,
              std::optional<ClipRect> clip = std::nullopt, Point2 pivot = {0.5, 0.5}) {
    m_commands.push_back({key, clip, SpriteDraw{m_library.Get(name), transform, w, h, pivot, color}});
  }
  void Add(DrawCommand command) { m_commands.push_back(std::move(command)); }
  std::int64_t NextHierarchy() { return m_hierarchy++; }
  std::vector<DrawCommand> Take() { return std::move(m_commands); }

 private:
  const SpriteLibrary& m_library;
  OrthographicCamera m_camera;
  CanvasScale m_canvas;
  std::vector<DrawCommand> m_commands;
  std::int64_t m_hierarchy = 0;
};

// One tube standing with its bottom at the node's origin, turned by `degrees` about it.
struct TubePlacement {
  Point2 base;
  double degrees = 0.0;
};

void AddTube(Builder& b, const TubePlacement& at, int slots, const std::vector<Color>& segments, bool liquid) {
  const std::int64_t order = b.NextHierarchy();
  const Affine node = Affine::Translation(at.base.x, at.base.y) * Affine::RotationDegrees(at.degrees);
  const double inner = SEGMENT * slots;
  const double glassHeight = inner + EXTRA_HEIGHT;
  const Affine glass = node * Affine::Translation(0, glassHeight * 0.5);
  b.Sprite(GLASS_BACK, b.World(glass), TUBE_WIDTH, glassHeight, Color::White(), {0, Z_GLASS_BACK, 0, order});
  b.Sprite(GLASS, b.World(glass), TUBE_WIDTH, glassHeight, Color::White(), {0, Z_GLASS, 0, order});

  const double innerWidth = TUBE_WIDTH * GLASS_INNER_WIDTH;
  // The slots start a little above the glass's outer bottom, where its wall ends.
  const double floor = TUBE_WIDTH * 0.035;
  if (liquid) {
    // The mask covers the slots, its bottom corners rounded like the glass.
    const Affine mask = node * Affine::Translation(0, floor + inner * 0.5) * Affine::Scaling(innerWidth, inner);
    const ClipRect clip{b.World(mask), 1, 1, innerWidth * 0.5 * b.PixelsPerUnit()};
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const Affine layer = node * Affine::Translation(0, floor + SEGMENT * (i + 0.5));
      b.Sprite(LIQUID, b.World(layer), innerWidth, SEGMENT + 0.002, segments[i],
               {0, Z_CONTENTS, static_cast<int>(slots - i), order}, clip);
    }
  } else {
    const double ball = std::min(innerWidth * 0.98, SEGMENT * 0.98);
    for (std::size_t i = 0; i < segments.size(); ++i) {
      // The bottom ball rests in the round bottom, centred where the glass's arc is.
      const Affine slot = node * Affine::Translation(0, floor + innerWidth * 0.5 + SEGMENT * i);
      b.Sprite(BALL, b.World(slot), ball, ball, segments[i], {0, Z_CONTENTS, 0, order});
    }
  }
}

}  // namespace

const std::vector<Color>& PreviewPalette() {
  static const std::vector<Color> palette = {Hex(0xE63946), Hex(0xF4A261), Hex(0xE9C46A), Hex(0x2A9D8F),
                                             Hex(0x457B9D), Hex(0x9B5DE5), Hex(0xF15BB5), Hex(0x80ED99)};
  return palette;
}

std::vector<DrawCommand> PreviewFrame(const SpriteLibrary& library, const PreviewOptions& options) {
  Builder b(library, options);
  const std::vector<Color>& palette = PreviewPalette();
  RandomStream random(7);

  b.Sprite(options.background.c_str(), b.Canvas(b.CanvasWidth() * 0.5, b.CanvasHeight() * 0.5), b.CanvasWidth(),
           b.CanvasHeight(), Color::White(), {0, Z_BACKGROUND, 0, b.NextHierarchy()});

  // Two rows of tubes; the top row holds balls, the bottom row liquid (or balls).
  const int perRow = (options.tubes + 1) / 2;
  const double glassHeight = SEGMENT * options.segments + EXTRA_HEIGHT;
  const double rowTop = ROW_GAP * 0.5 + 0.6;
  const double rowBottom = rowTop - glassHeight - ROW_GAP;
  Point2 burstAt;
  Point2 streamFrom;
  Point2 streamTo;
  Color streamColor;
  for (int t = 0; t < options.tubes; ++t) {
    const int row = t / perRow;
    const int column = t % perRow;
    const int inRow = std::min(perRow, options.tubes - row * perRow);
    TubePlacement at{{(column - (inRow - 1) * 0.5) * COLUMN, row == 0 ? rowTop : rowBottom}, 0.0};
    const bool liquid = options.liquid && row == 1;
    // Mostly shuffled colours; the first tube of each row sorted, the second lifted and short.
    std::vector<Color> segments;
    int count = options.segments;
    if (column == 1) count = std::max(0, count - 2);
    if (column == perRow - 1) count = 0;
    for (int i = 0; i < count; ++i) {
      segments.push_back(column == 0 ? palette[row * 3 % palette.size()]
                                     : palette[static_cast<std::size_t>(random.Below(static_cast<int>(palette.size())))]);
    }
    if (column == 1 && row == 0) at.base.y += 0.5;  // the selected tube, lifted
    if (column == perRow - 2 && row == 1 && liquid) {
      // This tube has been carried over its right-hand neighbour and tilted to pour into it;
      // its layers stay clipped to its own turned glass.
      const Point2 targetMouth{at.base.x + COLUMN, at.base.y + glassHeight};
      at.degrees = -72;
      const Affine turn = Affine::RotationDegrees(at.degrees);
      const Point2 mouth = turn.Apply({0, glassHeight});
      const Point2 lip{targetMouth.x - 0.12, targetMouth.y + 0.55};
      at.base = {lip.x - mouth.x, lip.y - mouth.y};
      segments.resize(std::min<std::size_t>(segments.size(), 2));
      streamColor = segments.empty() ? palette[0] : segments.back();
      streamFrom = {lip.x + 0.1, lip.y - 0.05};
      streamTo = {streamFrom.x, rowBottom + 0.25};
    }
    if (column == 0 && row == 0) burstAt = {at.base.x, at.base.y + glassHeight + 0.3};
    AddTube(b, at, options.segments, segments, liquid);
  }

  // The pour stream: a line from the tilted tube's mouth down into its target.
  if (options.liquid && options.tubes >= 6) {
    b.Add({{0, Z_EFFECTS, 0, b.NextHierarchy()},
           std::nullopt,
           LineDraw{b.World(Affine::Identity()), streamFrom, streamTo, streamColor, streamColor.WithAlpha(0.85F), 0.16,
                    true}});
  }

  // The burst of a filled tube: soft sparks in the tube's colour and a few glints, then confetti.
  const int sparks = options.particles * 2 / 3;
  const int confetti = options.particles - sparks;
  ParticlesDraw burst{b.World(Affine::Identity()), library.Get(PARTICLE), {}};
  ParticlesDraw glints{b.World(Affine::Identity()), library.Get(SPARKLE), {}};
  for (int i = 0; i < sparks; ++i) {
    // An expanding shell: older sparks are farther out, smaller and fainter.
    const double angle = random.Value() * 2 * PI;
    const double life = random.Value();
    const double distance = 0.25 + 1.3 * std::sqrt(life) * (0.8 + 0.2 * random.Value());
    Particle p{{burstAt.x + std::cos(angle) * distance, burstAt.y + std::sin(angle) * distance * 0.85},
               0.08 + 0.2 * (1 - life),
               0.0,
               Lighter(palette[0], 0.15 + 0.3 * random.Value()).WithAlpha(static_cast<float>(0.3 + 0.7 * (1 - life)))};
    if (i % 12 == 0) {
      p.size *= 1.6;
      p.color = Lighter(palette[0], 0.7).WithAlpha(p.color.a);
      glints.particles.push_back(p);
    } else {
      burst.particles.push_back(p);
    }
  }
  b.Add({{0, Z_EFFECTS, 1, b.NextHierarchy()}, std::nullopt, burst});
  b.Add({{0, Z_EFFECTS, 2, b.NextHierarchy()}, std::nullopt, glints});
  ParticlesDraw paper{b.World(Affine::Identity()), library.Get(CONFETTI), {}};
  for (int i = 0; i < confetti; ++i) {
    const double x = (random.Value() - 0.5) * 8.6;
    const double y = 4.5 + random.Value() * 3.2;
    paper.particles.push_back({{x, y}, 0.22 + 0.1 * random.Value(), random.Value() * 2 * PI,
                               palette[static_cast<std::size_t>(random.Below(static_cast<int>(palette.size())))]});
  }
  b.Add({{0, Z_EFFECTS, 3, b.NextHierarchy()}, std::nullopt, paper});

  // The interface canvas, in reference units (1080 wide), y up from the bottom.
  const double top = b.CanvasHeight();
  const double width = b.CanvasWidth();
  auto ui = [&](int order) { return SortKey{1, 0.0F, order, b.NextHierarchy()}; };
  const char* icons[] = {ICON_MENU, ICON_REPLAY, ICON_ADD};
  const double buttonX[] = {110, width - 250, width - 110};
  for (int i = 0; i < 3; ++i) {
    b.Sprite(BUTTON_ROUND, b.Canvas(buttonX[i], top - 130), 150, 150, Color::White(), ui(0));
    b.Sprite(icons[i], b.Canvas(buttonX[i], top - 133), 96, 96, Hex(0x4A4E9C), ui(1));
  }
  TextStyle title;
  title.font = ScriptFont();
  title.size = 104;
  title.color = Color::White();
  title.shadowOffset = {0, -6};
  title.shadowColor = Hex(0x1B1B3A, 0.35F);
  int labels = 0;
  if (labels++ < options.labels) {
    b.Add({ui(0), std::nullopt, TextDraw{b.Canvas(width * 0.5, top - 135), "Level 12", title, 560, 170}});
  }

  // The hint: a hand pointing at the lifted tube, with a panel of text above the tubes.
  const double handX = width * 0.5 - 1.5 * COLUMN * b.PixelsPerUnit() + 70;
  b.Sprite(HAND, b.Canvas(handX, 520) * Affine::RotationDegrees(14), 150, 202, Color::White(), ui(2));
  TextStyle hint;
  hint.font = RoundedFont();
  hint.size = 50;
  hint.color = Hex(0x3A3A6A);
  b.Sprite(PANEL, b.Canvas(width * 0.5, 330), 760, 190, Color::White(), ui(0));
  if (labels++ < options.labels) {
    b.Add({ui(1), std::nullopt, TextDraw{b.Canvas(width * 0.5, 340), "Tap a tube to lift it", hint, 680, 150}});
  }
  TextStyle small;
  small.font = RoundedFont();
  small.size = 30;
  small.color = Color::White().WithAlpha(0.8F);
  small.horizontal = TextAlignH::Right;
  small.vertical = TextAlignV::Bottom;
  small.outlineWidth = 1.5;
  small.outlineColor = Hex(0x1B1B3A, 0.5F);
  if (labels++ < options.labels) {
    b.Add({ui(0), std::nullopt, TextDraw{b.Canvas(width - 30, 30), "1.0 (57)", small, 300, 50, {1, 0}}});
  }
  small.horizontal = TextAlignH::Left;
  small.font = PlainFont();
  for (int i = 0; labels < options.labels; ++i, ++labels) {
    const std::string text = i == 0 ? "FPS: 60\r\nR(T)FPS: 60" : "label " + std::to_string(i);
    b.Add({ui(0), std::nullopt, TextDraw{b.Canvas(30, 30 + 110.0 * i), text, small, 400, 100, {0, 0}}});
  }
  return b.Take();
}

}  // namespace vials::art
