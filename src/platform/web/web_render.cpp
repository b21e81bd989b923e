// The browser's drawing: the painter's display list goes to the page's Canvas 2D context, one
// call a command, in the painter's order. Sprites come from the atlases the desktop build
// painted (the page picks the nearest size and tint), text is laid out by the page with the
// same fonts as web fonts and the desktop's fitting rule. The picture lives in the canvas, so a
// frame surface here holds only its size, and a frame that changes a little repaints only the
// rectangles it changes (damage.h), each clipped, over what the canvas already shows.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/render/damage.h"
#include "platform/render/frame_surface.h"
#include "platform/render/image_file.h"
#include "platform/render/painter.h"
#include "platform/render/text_fit.h"
#include "platform/render/text_renderer.h"
#include "platform/web/web_canvas.h"

namespace vials {

// What the canvas shows: the last frame's commands in draw order (copies) with their bounds,
// and the frame they were painted for.
struct BackendState {
  const FrameSurface* frame = nullptr;
  int width = 0;
  int height = 0;
  Color background;
  std::vector<DrawCommand> last;
  std::vector<const DrawCommand*> lastDrawn;
  std::vector<PixelRect> lastBounds;
  // This frame's, reused from frame to frame.
  std::vector<const DrawCommand*> drawn;
  std::vector<PixelRect> bounds;
  std::vector<std::size_t> twins;
  std::vector<bool> kept;
  DamageRegion region;
  std::vector<PixelRect> damage;
};

namespace {

struct Rgba {
  float v[4];
  explicit Rgba(const Color& c) : v{c.r, c.g, c.b, c.a} {}
};

struct Matrix {
  double v[6];
  explicit Matrix(const Affine& m) : v{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0} {}
};

// Lists longer apart than this are not worth matching: the frame is painted whole.
constexpr std::size_t MAX_EDITS = 160;
// Damage above this share of the frame is painted as one pass over the whole frame.
constexpr double WHOLE_FRAME_SHARE = 0.6;
// Slack around a drawing's bounds, in pixels: filtering and anti-aliasing bleed past the exact
// edge, and the page rounds an upright picture's edges to whole pixels.
constexpr double BOUNDS_SLACK = 2.0;

// The whole pixels the rectangle (x, y, w, h) of a local space may touch, grown by the slack.
PixelRect QuadBounds(const Affine& t, double x, double y, double w, double h) {
  return vials::QuadBounds(t, x, y, w, h, BOUNDS_SLACK);
}

// The page's number for a sprite, asked once per sprite.
int CanvasSprite(const Sprite& sprite) {
  static std::unordered_map<std::uint64_t, int> ids;
  auto found = ids.find(sprite.Id());
  if (found != ids.end()) return found->second;
  const int id = vials_canvas_sprite_id(sprite.Name().c_str());
  ids.emplace(sprite.Id(), id);
  return id;
}

const std::string& Family(const TextStyle& style) {
  static const std::string fallback = TextRenderer::FALLBACK_FAMILY;
  return style.font.family.empty() ? fallback : style.font.family;
}

// The page's layout of a text at an em size in a box (box units from its top-left, y down;
// the ink without outline). `words`: lines break only between words.
struct PageLayout {
  double inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0, width = 0;
  int lines = 0;
  bool wordBroken = false;
};

PageLayout LayOut(std::string_view text, const TextStyle& style, double size, double boxWidth, double boxHeight) {
  const std::string copy(text);
  std::array<double, 7> out{};
  vials_canvas_text_layout(copy.c_str(), Family(style).c_str(), style.font.weight, style.font.italic ? 1 : 0, size,
                           boxWidth, boxHeight, static_cast<int>(style.horizontal), static_cast<int>(style.vertical),
                           style.wrap ? 1 : 0, style.minSize > 0.0 ? 1 : 0, out.data());
  return {out[0], out[1], out[2], out[3], out[4], static_cast<int>(out[5]), out[6] != 0.0};
}

void DrawShape(const SpriteDraw& draw) {
  if (!draw.sprite || draw.width <= 0 || draw.height <= 0) return;
  const Matrix m(draw.transform);
  const Rgba color(draw.color);
  vials_canvas_sprite(CanvasSprite(*draw.sprite), m.v, draw.width, draw.height, draw.pivot.x, draw.pivot.y, color.v,
                      draw.preserveAspect ? 1 : 0);
}

void DrawShape(const LineDraw& draw) {
  const Matrix m(draw.transform);
  const Rgba from(draw.fromColor), to(draw.toColor);
  vials_canvas_line(m.v, draw.from.x, draw.from.y, draw.to.x, draw.to.y, from.v, to.v, draw.width,
                    draw.roundCaps ? 1 : 0);
}

void DrawShape(const PathDraw& draw) {
  if (!PathBounds(draw, 0.0)) return;
  const Matrix m(draw.transform);
  const Rgba color(draw.color);
  // The stops as offset, r, g, b, a; the points as x, y.
  std::vector<double> stops;
  stops.reserve(draw.stops.size() * 5);
  for (const GradientStop& stop : draw.stops) {
    stops.insert(stops.end(), {stop.offset, stop.color.r, stop.color.g, stop.color.b, stop.color.a});
  }
  vials_canvas_path(m.v, &draw.points[0].x, static_cast<int>(draw.points.size()), color.v, draw.gradientFrom.x,
                    draw.gradientFrom.y, draw.gradientTo.x, draw.gradientTo.y, stops.data(),
                    static_cast<int>(draw.stops.size()));
}

void DrawShape(const ParticlesDraw& draw, const SpriteRef& softDisc) {
  const Sprite& sprite = draw.sprite ? *draw.sprite : *softDisc;
  const int id = CanvasSprite(sprite);
  for (const Particle& p : draw.particles) {
    if (p.size <= 0 || p.color.a <= 0) continue;
    const Matrix m(draw.transform * Affine::Translation(p.position.x, p.position.y) * Affine::Rotation(p.rotation));
    const Rgba color(p.color);
    // As wide as its size, in the sprite's own shape (a strip of confetti, a round spark).
    vials_canvas_sprite(id, m.v, p.size, p.size / sprite.Aspect(), 0.5, 0.5, color.v, 0);
  }
}

void DrawShape(const TextDraw& draw, TextRenderer& text) {
  if (draw.text.empty()) return;
  const TextStyle& style = draw.style;
  const double size = text.Fit(draw.text, style, draw.width, draw.height).size;
  const Matrix m(draw.transform);
  const Rgba color(style.color), outline(style.outlineColor), shadow(style.shadowColor);
  vials_canvas_text(draw.text.c_str(), Family(style).c_str(), style.font.weight, style.font.italic ? 1 : 0, size, m.v,
                    draw.width, draw.height, draw.pivot.x, draw.pivot.y, color.v, static_cast<int>(style.horizontal),
                    static_cast<int>(style.vertical), style.wrap ? 1 : 0, style.minSize > 0.0 ? 1 : 0,
                    style.outlineWidth, outline.v, style.shadowOffset.x, style.shadowOffset.y, shadow.v);
}

bool ClipDrawable(const ClipRect& clip) {
  return clip.transform.IsDrawable() && clip.width > 0.0 && clip.height > 0.0 && std::isfinite(clip.width) &&
         std::isfinite(clip.height);
}

// The particles' sprite when they name none; the atlas holds its picture under this name.
SpriteRef MakeSoftDisc() {
  return Sprite::Vector("soft_disc", 64, 64, [](cairo_t*, double, double, const Color&) {});
}

// Draws this frame's commands that meet `area`, every one without it; the page has filled the
// background.
void DrawList(Painter& painter, const BackendState& state, const PixelRect* area) {
  for (std::size_t i = 0; i < state.drawn.size(); ++i) {
    if (area != nullptr && !state.bounds[i].Intersects(*area)) continue;
    const DrawCommand& command = *state.drawn[i];
    if (command.clip) {
      if (!ClipDrawable(*command.clip)) continue;  // a mask squashed flat shows nothing
      const Matrix m(command.clip->transform);
      vials_canvas_clip(m.v, command.clip->width, command.clip->height, command.clip->bottomCornerRadius);
    }
    std::visit(
        [&painter](const auto& shape) {
          using T = std::decay_t<decltype(shape)>;
          if constexpr (std::is_same_v<T, ParticlesDraw>) {
            DrawShape(shape, painter.SoftDisc());
          } else if constexpr (std::is_same_v<T, TextDraw>) {
            DrawShape(shape, painter.Text());
          } else {
            DrawShape(shape);
          }
        },
        command.shape);
    if (command.clip) vials_canvas_unclip();
  }
}

bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

Painter::Painter(std::size_t spriteCacheBytes, std::size_t textCacheBytes)
    : m_sprites(spriteCacheBytes), m_text(textCacheBytes), m_softDisc(MakeSoftDisc()),
      m_backend(std::make_shared<BackendState>()) {}

// [SECTION] bounds

Painter::Reach Painter::Bounds(const DrawCommand& command) {
  const PixelRect frame{0, 0, m_frameWidth, m_frameHeight};
  PixelRect rect = std::visit(
      [this](const auto& shape) -> PixelRect {
        using T = std::decay_t<decltype(shape)>;
        const Affine& t = shape.transform;
        if (!t.IsDrawable()) return {};
        if constexpr (std::is_same_v<T, SpriteDraw>) {
          if (!shape.sprite || !(shape.color.a > 0.0F) || !(shape.width > 0.0) || !(shape.height > 0.0)) return {};
          return QuadBounds(t, -shape.pivot.x * shape.width, -shape.pivot.y * shape.height, shape.width, shape.height);
        } else if constexpr (std::is_same_v<T, LineDraw>) {
          if (!(shape.width > 0.0) || !std::isfinite(shape.width)) return {};
          // Half the width on every side of both ends holds the stroke and either cap.
          const double half = shape.width * 0.5;
          return QuadBounds(t, std::min(shape.from.x, shape.to.x) - half, std::min(shape.from.y, shape.to.y) - half,
                            std::abs(shape.to.x - shape.from.x) + shape.width,
                            std::abs(shape.to.y - shape.from.y) + shape.width);
        } else if constexpr (std::is_same_v<T, PathDraw>) {
          return PathBounds(shape, BOUNDS_SLACK).value_or(PixelRect{});
        } else if constexpr (std::is_same_v<T, ParticlesDraw>) {
          PixelRect all;
          const Sprite& sprite = shape.sprite ? *shape.sprite : *m_softDisc;
          for (const Particle& p : shape.particles) {
            if (!(p.size > 0.0) || !(p.color.a > 0.0F)) continue;
            // A rectangle turned any way stays inside the circle round it.
            const double r = std::hypot(p.size, p.size / sprite.Aspect()) * 0.5 + 0.01;
            const PixelRect one = QuadBounds(t, p.position.x - r, p.position.y - r, 2 * r, 2 * r);
            all = all.Empty() ? one : all.Union(one);
          }
          return all;
        } else {
          if (shape.text.empty() || !(shape.style.size > 0.0)) return {};
          const TextStyle& style = shape.style;
          const TextFit fit = m_text.Fit(shape.text, style, shape.width, shape.height);
          // The ink from the box's top-left corner (y down) into local units (y up).
          const double left = -shape.pivot.x * shape.width + fit.inkX;
          const double top = -shape.pivot.y * shape.height + shape.height - fit.inkY;
          const PixelRect ink = QuadBounds(t, left, top - fit.inkHeight, fit.inkWidth, fit.inkHeight);
          if (!(style.shadowColor.a > 0.0F)) return ink;
          return ink.Union(QuadBounds(t, left + style.shadowOffset.x, top - fit.inkHeight + style.shadowOffset.y,
                                      fit.inkWidth, fit.inkHeight));
        }
      },
      command.shape);
  if (command.clip) {
    const ClipRect& clip = *command.clip;
    if (!ClipDrawable(clip)) return {};
    rect = rect.Intersection(QuadBounds(clip.transform, -clip.width * 0.5, -clip.height * 0.5, clip.width, clip.height));
  }
  return {rect.Intersection(frame), false};
}

// [SECTION] frames

void Painter::Paint(FrameSurface& frame, std::span<const DrawCommand> commands, const Color& background) {
  m_frameWidth = frame.Width();
  m_frameHeight = frame.Height();
  SortDrawOrder(commands, m_order);
  BackendState& state = *m_backend;
  state.drawn.resize(m_order.size());
  for (std::size_t i = 0; i < m_order.size(); ++i) state.drawn[i] = &commands[m_order[i]];
  vials_canvas_begin(m_frameWidth, m_frameHeight, background.r, background.g, background.b, background.a);
  DrawList(*this, state, nullptr);
  vials_canvas_end();
  m_damage.assign(1, PixelRect{0, 0, m_frameWidth, m_frameHeight});
  m_retained = false;  // only a frame painted through PaintChanges is remembered
}

void Painter::Paint(cairo_surface_t*, std::span<const DrawCommand>, const Color&) {
  Log::Warning("the browser paints only onto its canvas");
}

std::span<const PixelRect> Painter::PaintChanges(cairo_surface_t*, std::span<const DrawCommand>, const Color&) {
  Log::Warning("the browser paints only onto its canvas");
  return {};
}

std::span<const PixelRect> Painter::PaintChanges(FrameSurface& frame, std::span<const DrawCommand> commands,
                                                 const Color& background) {
  BackendState& state = *m_backend;
  m_frameWidth = frame.Width();
  m_frameHeight = frame.Height();
  const PixelRect whole{0, 0, m_frameWidth, m_frameHeight};
  SortDrawOrder(commands, m_order);
  state.drawn.resize(m_order.size());
  for (std::size_t i = 0; i < m_order.size(); ++i) state.drawn[i] = &commands[m_order[i]];
  state.bounds.assign(state.drawn.size(), PixelRect{});

  bool all = !m_retained || &frame != state.frame || m_frameWidth != state.width || m_frameHeight != state.height ||
             !Same(background, state.background) ||
             !MatchInOrder(state.lastDrawn, state.drawn, MAX_EDITS, state.twins);
  if (!all) {
    state.region.Clear();
    state.kept.assign(state.lastDrawn.size(), false);
    for (std::size_t i = 0; i < state.drawn.size(); ++i) {
      if (state.twins[i] != NONE) {
        state.bounds[i] = state.lastBounds[state.twins[i]];
        state.kept[state.twins[i]] = true;
      } else {
        state.bounds[i] = Bounds(*state.drawn[i]).rect;
        state.region.Add(state.bounds[i]);
      }
    }
    for (std::size_t i = 0; i < state.lastDrawn.size(); ++i) {
      if (!state.kept[i]) state.region.Add(state.lastBounds[i]);
    }
    state.region.Merge();
    all = static_cast<double>(state.region.Area()) > WHOLE_FRAME_SHARE * static_cast<double>(whole.Area());
  }
  if (all) {
    for (std::size_t i = 0; i < state.drawn.size(); ++i) state.bounds[i] = Bounds(*state.drawn[i]).rect;
    state.damage.assign(1, whole);
    vials_canvas_begin(m_frameWidth, m_frameHeight, background.r, background.g, background.b, background.a);
    DrawList(*this, state, nullptr);
    vials_canvas_end();
  } else {
    state.damage.assign(state.region.Rects().begin(), state.region.Rects().end());
    for (const PixelRect& area : state.damage) {
      vials_canvas_area(area.x0, area.y0, area.x1, area.y1, background.r, background.g, background.b, background.a);
      DrawList(*this, state, &area);
      vials_canvas_end();
    }
  }
  m_damage = state.damage;

  // What the canvas holds now. Assigning element by element reuses the copies' storage.
  state.last.resize(state.drawn.size());
  for (std::size_t i = 0; i < state.drawn.size(); ++i) state.last[i] = *state.drawn[i];
  state.lastDrawn.resize(state.last.size());
  for (std::size_t i = 0; i < state.last.size(); ++i) state.lastDrawn[i] = &state.last[i];
  state.lastBounds = state.bounds;
  state.frame = &frame;
  state.width = m_frameWidth;
  state.height = m_frameHeight;
  state.background = background;
  m_retained = true;
  return m_damage;
}

// [SECTION] text

// Nothing is rendered or cached as pictures here: the canvas draws text as it goes.
TextRenderer::TextRenderer(std::size_t maxBytes) : m_store(maxBytes) {}
TextRenderer::~TextRenderer() = default;

// As on the desktop: a text that fits its box (a minimum size) shrinks until its ink lies inside
// the box, lines breaking only between words (text_fit.h).
TextFit TextRenderer::Fit(std::string_view text, const TextStyle& style, double boxWidth, double boxHeight) {
  if (text.empty() || !(style.size > 0)) return {.size = style.size};
  const double outline = std::max(0.0, style.outlineWidth);
  auto examine = [&](double size) {
    const PageLayout laid = LayOut(text, style, size, boxWidth, boxHeight);
    TextFit fit{.size = size,
                .inkX = laid.inkX - outline,
                .inkY = laid.inkY - outline,
                .inkWidth = laid.inkWidth + 2.0 * outline,
                .inkHeight = laid.inkHeight + 2.0 * outline,
                .wordBroken = laid.wordBroken,
                .lines = laid.lines};
    // Half a unit of slack: anti-aliasing and rounding of the extents, never a visible overrun.
    constexpr double SLACK = 0.5;
    fit.fits = fit.inkX >= -SLACK && fit.inkY >= -SLACK && fit.inkX + fit.inkWidth <= boxWidth + SLACK &&
               fit.inkY + fit.inkHeight <= boxHeight + SLACK;
    return std::pair{fit, laid.width <= boxWidth + SLACK};
  };
  if (!(style.minSize > 0.0)) return examine(style.size).first;

  char box[96];
  std::snprintf(box, sizeof box, "|%.3f|%.3f|%.3f|%.3f|%.3f|%d%d%c", style.size, style.minSize, boxWidth, boxHeight,
                outline, style.font.weight, style.font.italic ? 1 : 0, style.wrap ? 'w' : 'n');
  std::string key = std::to_string(text.size()) + ':' + std::string(text) + Family(style) + box;
  if (auto found = m_fittedSizes.find(key); found != m_fittedSizes.end()) return examine(found->second).first;
  auto fitsAt = [&](double size) {
    const auto [fit, wide] = examine(size);
    return wide && fit.fits;
  };
  const double size = FittedSize(style.size, style.minSize, fitsAt);
  if (m_fittedSizes.size() > 4096) m_fittedSizes.clear();
  m_fittedSizes.emplace(std::move(key), size);
  return examine(size).first;
}

// [SECTION] surfaces and files

FrameSurface::FrameSurface(int width, int height) : m_width(width), m_height(height) {
  if (width < 1 || width > MAX_SIDE) throw ArgumentOutOfRangeError("width");
  if (height < 1 || height > MAX_SIDE) throw ArgumentOutOfRangeError("height");
}

void FrameSurface::Fill(const Color& color) {
  vials_canvas_begin(m_width, m_height, color.r, color.g, color.b, color.a);
  vials_canvas_end();
}

Color FrameSurface::PixelAt(int x, int y) const {
  if (x < 0 || x >= m_width) throw IndexOutOfRange("x");
  if (y < 0 || y >= m_height) throw IndexOutOfRange("y");
  const std::uint32_t p = vials_canvas_pixel(x, y);
  auto channel = [&](int shift) { return static_cast<float>((p >> shift) & 0xFF) / 255.0F; };
  return {channel(16), channel(8), channel(0), channel(24)};
}

void FrameSurface::WritePng(const std::string& path) const {
  throw ImageFileError(path, "the browser shows its pictures on the page; it writes no files");
}

CairoSurface ReadPngFile(const std::string& path) {
  throw ImageFileError(path, "the browser build takes its pictures from the atlases");
}

CairoSurface ReadPngData(std::span<const unsigned char>, const std::string& origin) {
  throw ImageFileError(origin, "the browser build takes its pictures from the atlases");
}

void WritePngFile(cairo_surface_t*, const std::string& path) {
  throw ImageFileError(path, "the browser shows its pictures on the page; it writes no files");
}

}  // namespace vials
