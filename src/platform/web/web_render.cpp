// The browser's drawing: the painter's display list goes to the page's Canvas 2D context, one
// call a command, in the painter's order. Sprites come from the atlases the desktop build
// painted (the page picks the nearest size and tint), text is laid out by the canvas with the
// same fonts as web fonts. The picture lives in the canvas, so a frame surface here holds only
// its size.

#include <string>
#include <unordered_map>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/render/frame_surface.h"
#include "platform/render/image_file.h"
#include "platform/render/painter.h"
#include "platform/render/text_renderer.h"
#include "platform/web/web_canvas.h"

namespace vials {

namespace {

struct Rgba {
  float v[4];
  explicit Rgba(const Color& c) : v{c.r, c.g, c.b, c.a} {}
};

struct Matrix {
  double v[6];
  explicit Matrix(const Affine& m) : v{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0} {}
};

// The page's number for a sprite, asked once per sprite.
int CanvasSprite(const Sprite& sprite) {
  static std::unordered_map<std::uint64_t, int> ids;
  auto found = ids.find(sprite.Id());
  if (found != ids.end()) return found->second;
  const int id = vials_canvas_sprite_id(sprite.Name().c_str());
  ids.emplace(sprite.Id(), id);
  return id;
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

void DrawShape(const ParticlesDraw& draw, const SpriteRef& softDisc) {
  const Sprite& sprite = draw.sprite ? *draw.sprite : *softDisc;
  const int id = CanvasSprite(sprite);
  for (const Particle& p : draw.particles) {
    if (p.size <= 0 || p.color.a <= 0) continue;
    const Matrix m(draw.transform * Affine::Translation(p.position.x, p.position.y) * Affine::Rotation(p.rotation));
    const Rgba color(p.color);
    vials_canvas_sprite(id, m.v, p.size, p.size, 0.5, 0.5, color.v, 0);
  }
}

void DrawShape(const TextDraw& draw) {
  if (draw.text.empty()) return;
  const TextStyle& style = draw.style;
  const Matrix m(draw.transform);
  const Rgba color(style.color), outline(style.outlineColor), shadow(style.shadowColor);
  const std::string family = style.font.family.empty() ? TextRenderer::FALLBACK_FAMILY : style.font.family;
  vials_canvas_text(draw.text.c_str(), family.c_str(), style.font.weight, style.font.italic ? 1 : 0, style.size, m.v,
                    draw.width, draw.height, draw.pivot.x, draw.pivot.y, color.v, static_cast<int>(style.horizontal),
                    static_cast<int>(style.vertical), style.wrap ? 1 : 0, style.outlineWidth, outline.v,
                    style.shadowOffset.x, style.shadowOffset.y, shadow.v);
}

// The particles' sprite when they name none; the atlas holds its picture under this name.
SpriteRef MakeSoftDisc() {
  return Sprite::Vector("soft_disc", 64, 64, [](cairo_t*, double, double, const Color&) {});
}

}  // namespace

Painter::Painter(std::size_t spriteCacheBytes, std::size_t textCacheBytes)
    : m_sprites(spriteCacheBytes), m_text(textCacheBytes), m_softDisc(MakeSoftDisc()) {}

void Painter::Paint(FrameSurface& frame, std::span<const DrawCommand> commands, const Color& background) {
  m_frameWidth = frame.Width();
  m_frameHeight = frame.Height();
  vials_canvas_begin(m_frameWidth, m_frameHeight, background.r, background.g, background.b, background.a);
  SortDrawOrder(commands, m_order);
  for (std::size_t index : m_order) {
    const DrawCommand& command = commands[index];
    if (command.clip) {
      const Matrix m(command.clip->transform);
      vials_canvas_clip(m.v, command.clip->width, command.clip->height, command.clip->bottomCornerRadius);
    }
    std::visit(
        [this](const auto& shape) {
          using T = std::decay_t<decltype(shape)>;
          if constexpr (std::is_same_v<T, ParticlesDraw>) {
            DrawShape(shape, m_softDisc);
          } else {
            DrawShape(shape);
          }
        },
        command.shape);
    if (command.clip) vials_canvas_unclip();
  }
  vials_canvas_end();
}

void Painter::Paint(cairo_surface_t*, std::span<const DrawCommand>, const Color&) {
  Log::Warning("the browser paints only onto its canvas");
}

// Text is laid out by the canvas as it draws; nothing is rendered or cached here.
TextRenderer::TextRenderer(std::size_t maxBytes) : m_store(maxBytes) {}
TextRenderer::~TextRenderer() = default;

// The canvas lays text out only as it draws it, so nothing here can tell its ink: a text is
// reported as drawn at its style's size, fitting its box.
TextFit TextRenderer::Fit(std::string_view, const TextStyle& style, double boxWidth, double boxHeight) {
  return {.size = style.size, .inkWidth = boxWidth, .inkHeight = boxHeight};
}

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
