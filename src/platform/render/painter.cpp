#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace vials {

namespace {

// [SECTION] helpers


cairo_matrix_t ToCairo(const Affine& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

// Sets `m` as the pattern space of a cached picture of width × height pixels. A picture shown
// upright at its own size (within a pixel: its size was rounded to whole pixels) is snapped to
// whole pixels and copied as it is: no resampling blur, and pixman's fastest path.
void SetPictureSource(cairo_t* cr, const Affine& m, cairo_surface_t* surface, int width, int height) {
  const bool upright = std::abs(m.xy) < 1e-9 && std::abs(m.yx) < 1e-9 && m.xx > 0 && m.yy > 0;
  const bool oneToOne = upright && std::abs(m.xx - 1.0) * width <= 1.0 && std::abs(m.yy - 1.0) * height <= 1.0;
  if (oneToOne) {
    // Round the centre, so a picture a fraction of a pixel too small or large stays centred.
    const double cx = m.x0 + m.xx * width * 0.5;
    const double cy = m.y0 + m.yy * height * 0.5;
    const cairo_matrix_t matrix = ToCairo(Affine::Translation(std::round(cx - width * 0.5), std::round(cy - height * 0.5)));
    cairo_set_matrix(cr, &matrix);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    return;
  }
  const cairo_matrix_t matrix = ToCairo(m);
  cairo_set_matrix(cr, &matrix);
  cairo_set_source_surface(cr, surface, 0, 0);
  // Bilinear is right for rotation and small scaling; a picture squeezed to less than half
  // its size needs the averaging filter to stay smooth.
  const double shrink = std::min(m.ScaleX(), m.ScaleY());
  cairo_pattern_set_filter(cairo_get_source(cr), shrink < 0.5 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
}

// Paints the source; a plain paint when opaque, which takes pixman's faster path.
void PaintWithAlpha(cairo_t* cr, double alpha) {
  if (alpha >= 1.0) {
    cairo_paint(cr);
  } else {
    cairo_paint_with_alpha(cr, alpha);
  }
}

// A size from a geometric ladder at or above `pixels`, so that sizes that keep changing share
// a few rasterisations. `steps` rungs per doubling.
int BucketSize(double pixels, int steps) {
  if (!(pixels > 4.0)) return 4;
  const double rung = std::ceil(std::log2(pixels) * steps - 1e-9);
  return static_cast<int>(std::ceil(std::exp2(rung / steps) - 1e-9));
}

int PixelSize(double pixels) {
  if (!(pixels >= 1.0)) return 1;
  return static_cast<int>(std::min(std::lround(pixels), static_cast<long>(SpriteCache::MAX_PIXEL_SIZE)));
}

// Particles up to this many pixels across are rasterised at their own whole-pixel size.
constexpr double SMALL_PARTICLE = 48.0;

bool SameClip(const std::optional<ClipRect>& a, const std::optional<ClipRect>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  const Affine& m = a->transform;
  const Affine& n = b->transform;
  return m.xx == n.xx && m.yx == n.yx && m.xy == n.xy && m.yy == n.yy && m.x0 == n.x0 && m.y0 == n.y0 &&
         a->width == b->width && a->height == b->height && a->bottomCornerRadius == b->bottomCornerRadius;
}

bool ClipDrawable(const ClipRect& clip) {
  return clip.transform.IsDrawable() && clip.width > 0.0 && clip.height > 0.0 && std::isfinite(clip.width) &&
         std::isfinite(clip.height);
}

// The clip outline in the clip's local space (its transform already set). A corner radius given
// in pixels becomes an ellipse in local units, which the transform turns back into a circle.
void ClipPath(cairo_t* cr, const ClipRect& clip) {
  const double hw = clip.width * 0.5;
  const double hh = clip.height * 0.5;
  if (!(clip.bottomCornerRadius > 0.0)) {
    cairo_rectangle(cr, -hw, -hh, clip.width, clip.height);
    return;
  }
  const double rx = std::min(clip.bottomCornerRadius / clip.transform.ScaleX(), hw);
  const double ry = std::min(clip.bottomCornerRadius / clip.transform.ScaleY(), clip.height);
  cairo_move_to(cr, -hw, hh);
  cairo_line_to(cr, -hw, -hh + ry);
  for (int corner = 0; corner < 2; ++corner) {
    // Left corner centred at (-hw + rx, -hh + ry) sweeping from 180° to 270°, then the right one.
    const double cx = corner == 0 ? -hw + rx : hw - rx;
    const double start = corner == 0 ? std::numbers::pi : 1.5 * std::numbers::pi;
    cairo_save(cr);
    cairo_translate(cr, cx, -hh + ry);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, start, start + 0.5 * std::numbers::pi);
    cairo_restore(cr);
  }
  cairo_line_to(cr, hw, hh);
  cairo_close_path(cr);
}

SpriteRef MakeSoftDisc() {
  return Sprite::Vector("soft_disc", 64, 64, [](cairo_t* cr, double w, double h, const Color&) {
    const double r = std::min(w, h) * 0.5;
    cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.5, h * 0.5, 0.0, w * 0.5, h * 0.5, r);
    // A smooth shoulder rather than a linear cone: reads as a round spark, not a dot.
    const double stops[][2] = {{0.0, 1.0}, {0.35, 0.85}, {0.65, 0.4}, {0.85, 0.12}, {1.0, 0.0}};
    for (const auto& stop : stops) cairo_pattern_add_color_stop_rgba(glow, stop[0], 1, 1, 1, stop[1]);
    cairo_set_source(cr, glow);
    cairo_arc(cr, w * 0.5, h * 0.5, r, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  });
}

}  // namespace

// [SECTION] frame

Painter::Painter(std::size_t spriteCacheBytes, std::size_t textCacheBytes)
    : m_sprites(spriteCacheBytes), m_text(textCacheBytes), m_softDisc(MakeSoftDisc()) {}

void Painter::Paint(FrameSurface& frame, std::span<const DrawCommand> commands, const Color& background) {
  Paint(frame.Surface(), commands, background);
}

bool Painter::OnFrame(const Affine& transform, double x, double y, double w, double h) const {
  const Point2 corners[] = {transform.Apply({x, y}), transform.Apply({x + w, y}), transform.Apply({x, y + h}),
                            transform.Apply({x + w, y + h})};
  double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const Point2& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  // A pixel of slack for anti-aliased edges.
  return right > -1.0 && bottom > -1.0 && left < m_frameWidth + 1.0 && top < m_frameHeight + 1.0;
}

void Painter::Paint(cairo_surface_t* target, std::span<const DrawCommand> commands, const Color& background) {
  m_frameWidth = cairo_image_surface_get_width(target);
  m_frameHeight = cairo_image_surface_get_height(target);
  cairo_t* cr = cairo_create(target);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

  SortDrawOrder(commands, m_order);

  // Neighbouring commands under one mask (the layers of one tube) share one clip.
  std::optional<ClipRect> active;
  for (std::size_t index : m_order) {
    const DrawCommand& command = commands[index];
    if (!SameClip(active, command.clip)) {
      if (active) cairo_restore(cr);
      active.reset();
      if (command.clip) {
        if (!ClipDrawable(*command.clip)) continue;  // a mask squashed flat shows nothing
        cairo_save(cr);
        const cairo_matrix_t matrix = ToCairo(command.clip->transform);
        cairo_set_matrix(cr, &matrix);
        ClipPath(cr, *command.clip);
        cairo_identity_matrix(cr);
        cairo_clip(cr);
        active = command.clip;
      }
    }
    cairo_save(cr);
    std::visit([&](const auto& shape) { Draw(cr, shape); }, command.shape);
    cairo_restore(cr);
  }
  if (active) cairo_restore(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
}

// [SECTION] sprites

void Painter::Draw(cairo_t* cr, const SpriteDraw& draw) {
  if (!draw.sprite || !draw.transform.IsDrawable() || !(draw.color.a > 0.0F)) return;
  if (!(draw.width > 0.0) || !(draw.height > 0.0) || !std::isfinite(draw.width) || !std::isfinite(draw.height)) {
    return;
  }
  double w = draw.width;
  double h = draw.height;
  double left = -draw.pivot.x * draw.width;
  double bottom = -draw.pivot.y * draw.height;
  if (draw.preserveAspect) {
    const double aspect = draw.sprite->Aspect();
    if (w / h > aspect) {
      w = h * aspect;
    } else {
      h = w / aspect;
    }
    left += (draw.width - w) * 0.5;
    bottom += (draw.height - h) * 0.5;
  }
  const Affine& t = draw.transform;
  // Off the frame: not worth a rasterisation (a dialog parked off screen, a far scroll).
  if (!OnFrame(t, left, bottom, w, h)) return;
  if (!draw.sizeAnimated && std::abs(t.xy) < 1e-9 && std::abs(t.yx) < 1e-9 && t.xx > 0 && t.yy < 0) {
    // Upright and not mirrored: round the picture's edges (not its size) to the pixel grid, so
    // sprites that abut in local space (stacked liquid layers) abut on screen without a seam.
    const Point2 topLeft = t.Apply({left, bottom + h});
    const Point2 bottomRight = t.Apply({left + w, bottom});
    const double x0 = std::round(topLeft.x);
    const double y0 = std::round(topLeft.y);
    const int rw = std::max(1, static_cast<int>(std::round(bottomRight.x) - x0));
    const int rh = std::max(1, static_cast<int>(std::round(bottomRight.y) - y0));
    if (rw <= SpriteCache::MAX_PIXEL_SIZE && rh <= SpriteCache::MAX_PIXEL_SIZE) {
      const CairoSurface picture = m_sprites.Get(*draw.sprite, rw, rh, draw.color);
      if (!picture.Ok()) return;
      const cairo_matrix_t matrix = ToCairo(Affine::Translation(x0, y0));
      cairo_set_matrix(cr, &matrix);
      cairo_set_source_surface(cr, picture.Get(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      PaintWithAlpha(cr, draw.color.a);
      return;
    }
  }
  const double pw = w * t.ScaleX();
  const double ph = h * t.ScaleY();
  const int rw = draw.sizeAnimated ? std::min(BucketSize(pw, 8), SpriteCache::MAX_PIXEL_SIZE) : PixelSize(pw);
  const int rh = draw.sizeAnimated ? std::min(BucketSize(ph, 8), SpriteCache::MAX_PIXEL_SIZE) : PixelSize(ph);
  const CairoSurface picture = m_sprites.Get(*draw.sprite, rw, rh, draw.color);
  if (!picture.Ok()) return;
  // Picture row 0 is the rectangle's top edge, at local y = bottom + h.
  const Affine m = t * Affine::Translation(left, bottom + h) * Affine::Scaling(w / rw, -h / rh);
  SetPictureSource(cr, m, picture.Get(), rw, rh);
  PaintWithAlpha(cr, draw.color.a);
}

// [SECTION] lines

void Painter::Draw(cairo_t* cr, const LineDraw& line) {
  if (!line.transform.IsDrawable() || !(line.width > 0.0) || !std::isfinite(line.width)) return;
  const bool point = line.from.x == line.to.x && line.from.y == line.to.y;
  if (point && !line.roundCaps) return;
  const cairo_matrix_t matrix = ToCairo(line.transform);
  cairo_set_matrix(cr, &matrix);
  cairo_move_to(cr, line.from.x, line.from.y);
  cairo_line_to(cr, line.to.x, line.to.y);
  cairo_set_line_width(cr, line.width);
  cairo_set_line_cap(cr, line.roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  if (point) {
    cairo_set_source_rgba(cr, line.fromColor.r, line.fromColor.g, line.fromColor.b, line.fromColor.a);
    cairo_stroke(cr);
    return;
  }
  cairo_pattern_t* gradient = cairo_pattern_create_linear(line.from.x, line.from.y, line.to.x, line.to.y);
  cairo_pattern_add_color_stop_rgba(gradient, 0, line.fromColor.r, line.fromColor.g, line.fromColor.b,
                                    line.fromColor.a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, line.toColor.r, line.toColor.g, line.toColor.b, line.toColor.a);
  cairo_set_source(cr, gradient);
  cairo_stroke(cr);
  cairo_pattern_destroy(gradient);
}

// [SECTION] particles

void Painter::Draw(cairo_t* cr, const ParticlesDraw& draw) {
  if (!draw.transform.IsDrawable() || draw.particles.empty()) return;
  const Sprite& sprite = draw.sprite ? *draw.sprite : *m_softDisc;
  const double scale = std::sqrt(std::abs(draw.transform.Determinant()));
  const double aspect = sprite.Aspect();
  for (const Particle& particle : draw.particles) {
    if (!(particle.color.a > 0.0F) || !(particle.size > 0.0) || !std::isfinite(particle.size)) continue;
    if (!std::isfinite(particle.position.x) || !std::isfinite(particle.position.y) ||
        !std::isfinite(particle.rotation)) {
      continue;
    }
    const double w = particle.size;
    const double h = particle.size / aspect;
    const double reach = std::max(w, h);  // covers any rotation
    if (!OnFrame(draw.transform, particle.position.x - reach * 0.5, particle.position.y - reach * 0.5, reach, reach)) {
      continue;
    }
    // Particles grow and shrink over their life. Small ones are rasterised at their whole pixel
    // size, so they blit without resampling; larger ones share four rungs per doubling.
    const double pixels = w * scale;
    const int rw = pixels <= SMALL_PARTICLE ? PixelSize(pixels) : std::min(BucketSize(pixels, 4), SpriteCache::MAX_PIXEL_SIZE);
    const int rh = std::max(1, std::min(static_cast<int>(std::lround(rw / aspect)), SpriteCache::MAX_PIXEL_SIZE));
    const CairoSurface picture = m_sprites.Get(sprite, rw, rh, particle.color);
    if (!picture.Ok()) continue;
    const Affine m = draw.transform * Affine::Translation(particle.position.x, particle.position.y) *
                     Affine::Rotation(particle.rotation) * Affine::Translation(-w * 0.5, h * 0.5) *
                     Affine::Scaling(w / rw, -h / rh);
    SetPictureSource(cr, m, picture.Get(), rw, rh);
    PaintWithAlpha(cr, particle.color.a);
  }
}

// [SECTION] text

void Painter::Draw(cairo_t* cr, const TextDraw& draw) {
  if (draw.text.empty() || !draw.transform.IsDrawable() || !(draw.style.color.a > 0.0F)) return;
  if (!(draw.width >= 0.0) || !(draw.height >= 0.0)) return;
  const double left = -draw.pivot.x * draw.width;
  const double top = (1.0 - draw.pivot.y) * draw.height;
  // Lines may overflow the box; a margin of two em sizes keeps them from being culled.
  const double margin = 2.0 * draw.style.size + draw.style.outlineWidth + std::abs(draw.style.shadowOffset.x) +
                        std::abs(draw.style.shadowOffset.y);
  if (!OnFrame(draw.transform, left - margin, top - draw.height - margin, draw.width + 2 * margin,
               draw.height + 2 * margin)) {
    return;
  }
  const double scale = std::sqrt(std::abs(draw.transform.Determinant()));
  const TextRenderer::Block block = m_text.Render(draw.text, draw.style, draw.width, draw.height, scale);
  if (!block.surface.Ok()) return;
  const Affine m = draw.transform * Affine::Translation(left, top) * Affine::Scaling(1.0 / scale, -1.0 / scale) *
                   Affine::Translation(block.x, block.y);
  SetPictureSource(cr, m, block.surface.Get(), block.surface.Width(), block.surface.Height());
  PaintWithAlpha(cr, draw.style.color.a);
}

}  // namespace vials
