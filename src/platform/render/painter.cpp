#include "platform/render/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vials {

namespace {

// [SECTION] helpers


cairo_matrix_t ToCairo(const Affine& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

// Where a cached picture of width × height pixels goes, for the transform `m` of its pixels to
// the frame's. A picture shown upright at its own size (within a pixel: its size was rounded to
// whole pixels) is snapped to whole pixels, to be copied as it is: no resampling blur, pixman's
// fastest path, and the same pixels whatever part of it a pass paints.
PicturePlacement PlacePicture(const Affine& m, int width, int height) {
  const bool upright = std::abs(m.xy) < 1e-9 && std::abs(m.yx) < 1e-9 && m.xx > 0 && m.yy > 0;
  const bool oneToOne = upright && std::abs(m.xx - 1.0) * width <= 1.0 && std::abs(m.yy - 1.0) * height <= 1.0;
  if (!oneToOne) return {m, width, height, false};
  // Round the centre, so a picture a fraction of a pixel too small or large stays centred.
  const double cx = m.x0 + m.xx * width * 0.5;
  const double cy = m.y0 + m.yy * height * 0.5;
  return {Affine::Translation(std::round(cx - width * 0.5), std::round(cy - height * 0.5)), width, height, true};
}

// Sets the placed picture as the source.
void SetPictureSource(cairo_t* cr, const PicturePlacement& place, cairo_surface_t* surface) {
  const cairo_matrix_t matrix = ToCairo(place.matrix);
  cairo_set_matrix(cr, &matrix);
  cairo_set_source_surface(cr, surface, 0, 0);
  if (place.snapped) {
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    return;
  }
  // Bilinear is right for rotation and small scaling; a picture squeezed to less than half
  // its size needs the averaging filter to stay smooth.
  const double shrink = std::min(place.matrix.ScaleX(), place.matrix.ScaleY());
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

// Slack around a drawing's bounds, in pixels: filtering and anti-aliasing bleed up to a pixel
// past the exact edge, and a picture snapped to the grid moves by up to half of one.
constexpr double BOUNDS_SLACK = 2.0;

// The frame-space box around the rectangle (x, y, w, h) of a local space: left, top, right, bottom.
std::array<double, 4> Extent(const Affine& t, double x, double y, double w, double h) {
  const Point2 corners[] = {t.Apply({x, y}), t.Apply({x + w, y}), t.Apply({x, y + h}), t.Apply({x + w, y + h})};
  double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const Point2& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  return {left, top, right, bottom};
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

// The rectangle a sprite's picture fills in its local space: left, bottom, width, height.
struct LocalRect {
  double left, bottom, w, h;
};

std::optional<LocalRect> SpriteRect(const SpriteDraw& draw) {
  if (!draw.sprite || !draw.transform.IsDrawable() || !(draw.color.a > 0.0F)) return std::nullopt;
  if (!(draw.width > 0.0) || !(draw.height > 0.0) || !std::isfinite(draw.width) || !std::isfinite(draw.height)) {
    return std::nullopt;
  }
  LocalRect r{-draw.pivot.x * draw.width, -draw.pivot.y * draw.height, draw.width, draw.height};
  if (draw.preserveAspect) {
    const double aspect = draw.sprite->Aspect();
    if (r.w / r.h > aspect) {
      r.w = r.h * aspect;
    } else {
      r.h = r.w / aspect;
    }
    r.left += (draw.width - r.w) * 0.5;
    r.bottom += (draw.height - r.h) * 0.5;
  }
  return r;
}

// Transforms within this share of their scale of one turn count as turned alike (world
// matrices are floats): over a picture 1000 pixels across the error stays a hundredth of a pixel.
constexpr double TURN_TOLERANCE = 1e-5;
// Pixels around a turned group's scratch picture: snapping and anti-aliasing bleed, and the
// turned picture's filter reads one pixel past what it shows.
constexpr double SCRATCH_MARGIN = 2.0;
// A larger scratch picture is not worth its memory: the group's members are drawn one by one.
constexpr long long MAX_SCRATCH_PIXELS = 1LL << 22;

// The turn (radians, frame pixels) of a command that may join a turned group: a sprite turned
// neither upright nor mirrored, with a drawable clip if it has one.
std::optional<double> TurnOf(const DrawCommand& command) {
  const auto* draw = std::get_if<SpriteDraw>(&command.shape);
  if (draw == nullptr || !draw->sprite || !draw->transform.IsDrawable()) return std::nullopt;
  const Affine& t = draw->transform;
  if (!(t.Determinant() < 0.0)) return std::nullopt;  // local y up lands y down unless mirrored
  if (std::abs(t.xy) < 1e-9 && std::abs(t.yx) < 1e-9) return std::nullopt;
  if (command.clip && !ClipDrawable(*command.clip)) return std::nullopt;
  return std::atan2(t.yx, t.xx);
}

// `t` turned back by `back`, when that leaves a plain upright scaling (the tolerance's
// leftovers dropped): the same turn as the group's.
std::optional<Affine> Unturned(const Affine& back, const Affine& t) {
  Affine u = back * t;
  const double tolerance = TURN_TOLERANCE * (std::abs(u.xx) + std::abs(u.yy));
  if (!(u.xx > 0.0) || !(u.yy < 0.0) || !(std::abs(u.xy) <= tolerance) || !(std::abs(u.yx) <= tolerance)) {
    return std::nullopt;
  }
  u.xy = 0.0;
  u.yx = 0.0;
  return u;
}

// [SECTION] turned pictures

// Pixels of an ARGB32 image (premultiplied), rows `stride` pixels apart.
struct Pixels {
  std::uint32_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

std::optional<Pixels> PixelsOf(cairo_surface_t* surface) {
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    return std::nullopt;
  }
  cairo_surface_flush(surface);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  if (data == nullptr) return std::nullopt;
  return Pixels{data, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                cairo_image_surface_get_stride(surface) / 4};
}

// One target pixel: the picture sampled bilinearly between the texels (iu, iv) and (iu + 1,
// iv + 1) with weights wx, wy in 0..255 (texels beyond the picture are transparent), scaled by
// alpha256 (256: opaque) and composited over `out`.
#if defined(__SSE2__)
inline void BlendSample(const Pixels& picture, std::int64_t iu, std::int64_t iv, int wx, int wy, int alpha256,
                        std::uint32_t& out) {
  __m128i top;
  __m128i bottom;
  if (iu >= 0 && iv >= 0 && iu + 1 < picture.width && iv + 1 < picture.height) {
    const std::uint32_t* texel = picture.data + iv * picture.stride + iu;
    top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel));
    bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel + picture.stride));
  } else {
    auto at = [&picture](std::int64_t u, std::int64_t v) {
      const bool inside = u >= 0 && v >= 0 && u < picture.width && v < picture.height;
      return static_cast<int>(inside ? picture.data[v * picture.stride + u] : 0U);
    };
    top = _mm_set_epi32(0, 0, at(iu + 1, iv), at(iu, iv));
    bottom = _mm_set_epi32(0, 0, at(iu + 1, iv + 1), at(iu, iv + 1));
  }
  const __m128i zero = _mm_setzero_si128();
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(top, bottom), zero)) == 0xFFFF) return;
  // Down the column, then across: 16-bit lanes hold a texel channel times a weight of 256.
  const __m128i down = _mm_set1_epi16(static_cast<short>(wy));
  __m128i mix = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), _mm_sub_epi16(_mm_set1_epi16(256), down)),
                              _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), down));
  const __m128i across = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - wx)), _mm_set1_epi16(static_cast<short>(wx)));
  mix = _mm_mullo_epi16(_mm_srli_epi16(mix, 8), across);
  __m128i source = _mm_srli_epi16(_mm_add_epi16(mix, _mm_srli_si128(mix, 8)), 8);
  if (alpha256 < 256) source = _mm_srli_epi16(_mm_mullo_epi16(source, _mm_set1_epi16(static_cast<short>(alpha256))), 8);
  const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(source, zero)));
  if (packed >= 0xFF000000U) {  // opaque: covers what is below
    out = packed;
    return;
  }
  const __m128i sourceAlpha = _mm_shufflelo_epi16(source, 0xFF);
  // Over: the target times (255 - alpha) / 255, rounded, plus the source.
  __m128i below = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(out)), zero);
  below = _mm_add_epi16(_mm_mullo_epi16(below, _mm_sub_epi16(_mm_set1_epi16(255), sourceAlpha)), _mm_set1_epi16(128));
  below = _mm_srli_epi16(_mm_add_epi16(below, _mm_srli_epi16(below, 8)), 8);
  out = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(source, below), zero)));
}

// Whether all four texels of the sample at (u, v), in 32.32 fixed point, lie inside the picture.
inline bool Inside(const Pixels& picture, std::int64_t u, std::int64_t v) {
  const std::int64_t iu = u >> 32;
  const std::int64_t iv = v >> 32;
  return iu >= 0 && iv >= 0 && iu + 1 < picture.width && iv + 1 < picture.height;
}

// Two neighbouring target pixels at once, at full strength, their texels all inside the
// picture: the sample at (u, v) and the one a step (du, dv) on, in 32.32 fixed point.
inline void BlendPair(const Pixels& picture, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                      std::uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  auto column = [&](std::int64_t su, std::int64_t sv) {
    const std::uint32_t* texel = picture.data + (sv >> 32) * picture.stride + (su >> 32);
    const __m128i down = _mm_set1_epi16(static_cast<short>((sv >> 24) & 0xFF));
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel + picture.stride)), zero);
    const __m128i mix =
        _mm_add_epi16(_mm_mullo_epi16(top, _mm_sub_epi16(_mm_set1_epi16(256), down)), _mm_mullo_epi16(bottom, down));
    const auto wx = static_cast<short>((su >> 24) & 0xFF);
    return _mm_mullo_epi16(_mm_srli_epi16(mix, 8),
                           _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - wx)), _mm_set1_epi16(wx)));
  };
  const __m128i first = column(u, v);
  const __m128i second = column(u + du, v + dv);
  const __m128i source = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second)), 8);
  const __m128i packed = _mm_packus_epi16(source, zero);
  const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(packed));
  if ((both & 0xFF000000FF000000ULL) == 0xFF000000FF000000ULL) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
    return;
  }
  if (both == 0) return;
  const __m128i sourceAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
  __m128i below = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), zero);
  below = _mm_add_epi16(_mm_mullo_epi16(below, _mm_sub_epi16(_mm_set1_epi16(255), sourceAlpha)), _mm_set1_epi16(128));
  below = _mm_srli_epi16(_mm_add_epi16(below, _mm_srli_epi16(below, 8)), 8);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(_mm_add_epi16(source, below), zero));
}
#else
// The four channels spread over 16-bit lanes of one word: 0x00AA00RR00GG00BB.
constexpr std::uint64_t LANES = 0x00FF00FF00FF00FFULL;
inline std::uint64_t Spread(std::uint32_t pixel) {
  std::uint64_t x = pixel;
  x = (x | (x << 16)) & 0x0000FFFF0000FFFFULL;
  return (x | (x << 8)) & LANES;
}
inline std::uint32_t Gather(std::uint64_t x) {
  x &= LANES;
  x = (x | (x >> 8)) & 0x0000FFFF0000FFFFULL;
  return static_cast<std::uint32_t>(x | (x >> 16));
}
inline void BlendSample(const Pixels& picture, std::int64_t iu, std::int64_t iv, int wx, int wy, int alpha256,
                        std::uint32_t& out) {
  auto at = [&picture](std::int64_t u, std::int64_t v) {
    const bool inside = u >= 0 && v >= 0 && u < picture.width && v < picture.height;
    return inside ? picture.data[v * picture.stride + u] : 0U;
  };
  const std::uint32_t t0 = at(iu, iv), t1 = at(iu + 1, iv), b0 = at(iu, iv + 1), b1 = at(iu + 1, iv + 1);
  if ((t0 | t1 | b0 | b1) == 0) return;
  const auto x = static_cast<std::uint64_t>(wx);
  const auto y = static_cast<std::uint64_t>(wy);
  const std::uint64_t top = ((Spread(t0) * (256 - x) + Spread(t1) * x) >> 8) & LANES;
  const std::uint64_t bottom = ((Spread(b0) * (256 - x) + Spread(b1) * x) >> 8) & LANES;
  std::uint64_t source = ((top * (256 - y) + bottom * y) >> 8) & LANES;
  if (alpha256 < 256) source = ((source * static_cast<std::uint64_t>(alpha256)) >> 8) & LANES;
  std::uint64_t below = Spread(out) * (255 - (source >> 48)) + 0x0080008000800080ULL;
  below = ((below + ((below >> 8) & LANES)) >> 8) & LANES;
  out = Gather(source + below);
}
#endif

// A mask in frame pixels: a rectangle of 2 halfWidth × 2 halfHeight about `centre` along the unit
// axes `across` and `up`, its two corners away from `up` rounded by `radius`. A pixel's share is
// reckoned from its centre's distance to the outline, as anti-aliasing an edge gives it.
struct RoundedMask {
  Point2 centre;
  Point2 across;
  Point2 up;
  double halfWidth = 0.0;
  double halfHeight = 0.0;
  double radius = 0.0;

  // 0 (outside) .. 256 (inside) at (qx, qy), the pixel centre along `across` and `up`.
  int Coverage(double qx, double qy) const {
    qx = std::abs(qx);
    const double outX = qx - halfWidth;
    const double outY = std::abs(qy) - halfHeight;
    const bool corner = qy < radius - halfHeight && qx > halfWidth - radius;
    if (outX <= -0.5 && outY <= -0.5 && !corner) return 256;
    if (outX >= 0.5 || outY >= 0.5) return 0;
    double distance = std::sqrt(std::max(outX, 0.0) * std::max(outX, 0.0) + std::max(outY, 0.0) * std::max(outY, 0.0)) +
                      std::min(std::max(outX, outY), 0.0);
    if (corner) {
      const double cx = qx - (halfWidth - radius);
      const double cy = qy - (radius - halfHeight);
      distance = std::max(distance, std::sqrt(cx * cx + cy * cy) - radius);
    }
    return static_cast<int>(std::lround(std::clamp(0.5 - distance, 0.0, 1.0) * 256.0));
  }
};

// The clip as such a mask; none when its transform shears it or its corners are not round in
// pixels (a mask squashed flatter than its corners): ClipPath draws those.
std::optional<RoundedMask> MaskOf(const ClipRect& clip) {
  const Affine& t = clip.transform;
  const Point2 x = t.ApplyVector({1, 0});
  const Point2 y = t.ApplyVector({0, 1});
  const double sx = t.ScaleX();
  const double sy = t.ScaleY();
  if (!(sx > 0.0 && sy > 0.0)) return std::nullopt;
  RoundedMask mask{t.Apply({0, 0}), {x.x / sx, x.y / sx}, {y.x / sy, y.y / sy}, clip.width * 0.5 * sx,
                   clip.height * 0.5 * sy, 0.0};
  if (std::abs(mask.across.x * mask.up.x + mask.across.y * mask.up.y) > 1e-6) return std::nullopt;
  if (clip.bottomCornerRadius > 0.0) {
    // As ClipPath bounds them: no wider than half the rectangle, no taller than all of it.
    const double wide = std::min(clip.bottomCornerRadius, mask.halfWidth);
    const double tall = std::min(clip.bottomCornerRadius, 2.0 * mask.halfHeight);
    if (std::abs(wide - tall) > 1e-9) return std::nullopt;
    mask.radius = wide;
  }
  return mask;
}

// Composites `picture` over `target` within `area` through `matrix` (picture pixels to target
// pixels), sampled bilinearly at each target pixel's centre like Cairo's bilinear filter, with
// `alpha`, and only where `mask` (if any) covers. Cairo takes a general path for a turned
// picture, several times slower per pixel; and here the pixels depend on nothing but the
// matrix, whatever area a pass paints.
void BlendTurned(const Pixels& target, const PixelRect& area, const Pixels& picture, const Affine& matrix,
                 double alpha, const RoundedMask* mask) {
  const std::optional<Affine> inverse = matrix.Inverse();
  if (!inverse) return;
  const Affine& m = *inverse;
  const int alpha256 = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 256.0));
  if (alpha256 == 0) return;
  // Only the rows the picture crosses.
  const auto [left, top, right, bottom] = Extent(matrix, 0, 0, picture.width, picture.height);
  const int y0 = std::max(area.y0, static_cast<int>(std::floor(std::max(top, -1.0))) - 1);
  const int y1 = std::min(area.y1, static_cast<int>(std::ceil(std::min(bottom, 1e9))) + 1);
  // Sample positions in 32.32 fixed point: the top 8 fraction bits are the filter's weights.
  constexpr double ONE = 4294967296.0;
  const auto du = static_cast<std::int64_t>(std::llround(m.xx * ONE));
  const auto dv = static_cast<std::int64_t>(std::llround(m.yx * ONE));
  for (int y = y0; y < y1; ++y) {
    // Texel coordinates of the pixel centre (x + 0.5, y + 0.5): u(x) = u0 + m.xx * x.
    const double u0 = m.xx * 0.5 + m.xy * (y + 0.5) + m.x0 - 0.5;
    const double v0 = m.yx * 0.5 + m.yy * (y + 0.5) + m.y0 - 0.5;
    // Where both stay within (-1, size): the texels of the pixels beyond are all transparent.
    double from = area.x0;
    double to = area.x1;
    auto keep = [&from, &to](double start, double step, double size) {
      if (std::abs(step) < 1e-12) {
        if (!(start > -1.0 && start < size)) to = from;
        return;
      }
      double a = (-1.0 - start) / step;
      double b = (size - start) / step;
      if (a > b) std::swap(a, b);
      from = std::max(from, a);
      to = std::min(to, b);
    };
    keep(u0, m.xx, picture.width);
    keep(v0, m.yx, picture.height);
    if (!(from < to)) continue;
    const int x0 = std::max(area.x0, static_cast<int>(std::floor(from)));
    const int x1 = std::min(area.x1, static_cast<int>(std::ceil(to)));
    auto u = static_cast<std::int64_t>(std::llround((u0 + m.xx * x0) * ONE));
    auto v = static_cast<std::int64_t>(std::llround((v0 + m.yx * x0) * ONE));
    std::uint32_t* row = target.data + static_cast<std::ptrdiff_t>(y) * target.stride;
    // The pixel centre along the mask's axes, stepped like the texel coordinates.
    double qx = 0.0;
    double qy = 0.0;
    if (mask != nullptr) {
      const double dx = x0 + 0.5 - mask->centre.x;
      const double dy = y + 0.5 - mask->centre.y;
      qx = dx * mask->across.x + dy * mask->across.y;
      qy = dx * mask->up.x + dy * mask->up.y;
    }
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
      int share = alpha256;
      if (mask != nullptr) share = share * mask->Coverage(qx, qy) >> 8;
#if defined(__SSE2__)
      if (share == 256 && x + 1 < x1 && Inside(picture, u, v) && Inside(picture, u + du, v + dv) &&
          (mask == nullptr || mask->Coverage(qx + mask->across.x, qy + mask->up.x) == 256)) {
        BlendPair(picture, u, v, du, dv, row + x);
        ++x, u += du, v += dv;
        if (mask != nullptr) qx += 2.0 * mask->across.x, qy += 2.0 * mask->up.x;
        continue;
      }
#endif
      if (mask != nullptr) {
        qx += mask->across.x;
        qy += mask->up.x;
        if (share == 0) continue;
      }
      const std::int64_t iu = u >> 32;
      const std::int64_t iv = v >> 32;
      if (iu < -1 || iv < -1 || iu >= picture.width || iv >= picture.height) continue;
      BlendSample(picture, iu, iv, static_cast<int>((u >> 24) & 0xFF), static_cast<int>((v >> 24) & 0xFF), share,
                  row[x]);
    }
  }
}

}  // namespace

// [SECTION] frame

Painter::Painter(std::size_t spriteCacheBytes, std::size_t textCacheBytes)
    : m_sprites(spriteCacheBytes), m_text(textCacheBytes), m_softDisc(MakeSoftDisc()) {}

void Painter::Paint(FrameSurface& frame, std::span<const DrawCommand> commands, const Color& background) {
  Paint(frame.Surface(), commands, background);
}

void Painter::Paint(cairo_surface_t* target, std::span<const DrawCommand> commands, const Color& background) {
  PaintFrame(target, commands, background, false);
}

std::span<const PixelRect> Painter::PaintChanges(FrameSurface& frame, std::span<const DrawCommand> commands,
                                                 const Color& background) {
  return PaintChanges(frame.Surface(), commands, background);
}

std::span<const PixelRect> Painter::PaintChanges(cairo_surface_t* target, std::span<const DrawCommand> commands,
                                                 const Color& background) {
  PaintFrame(target, commands, background, true);
  return m_damage;
}

bool Painter::OnFrame(const Affine& transform, double x, double y, double w, double h) const {
  const auto [left, top, right, bottom] = Extent(transform, x, y, w, h);
  // A pixel of slack for anti-aliased edges.
  return right > -1.0 && bottom > -1.0 && left < m_frameWidth + 1.0 && top < m_frameHeight + 1.0;
}

namespace {

// Lists longer apart than this are not worth matching: the frame is painted whole.
constexpr std::size_t MAX_EDITS = 160;
// Damage above this share of the frame is painted as one pass over the whole frame.
constexpr double WHOLE_FRAME_SHARE = 0.6;
// Rounds of growing passes around whole drawings before giving up and painting everything.
constexpr int ENCLOSE_ROUNDS = 8;

bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

void Painter::PaintFrame(cairo_surface_t* target, std::span<const DrawCommand> commands, const Color& background,
                         bool changesOnly) {
  m_frameWidth = cairo_image_surface_get_width(target);
  m_frameHeight = cairo_image_surface_get_height(target);
  const PixelRect frame{0, 0, m_frameWidth, m_frameHeight};

  SortDrawOrder(commands, m_order);
  m_drawn.resize(m_order.size());
  for (std::size_t i = 0; i < m_order.size(); ++i) m_drawn[i] = &commands[m_order[i]];
  m_bounds.assign(m_drawn.size(), Reach{});
  FormGroups();

  bool whole = !changesOnly || !m_retained || target != m_target || m_frameWidth != m_targetWidth ||
               m_frameHeight != m_targetHeight || !Same(background, m_background);
  if (!whole) whole = !MatchInOrder(m_lastDrawn, m_drawn, MAX_EDITS, m_twins);
  if (!whole) {
    m_region.Clear();
    m_kept.assign(m_lastDrawn.size(), false);
    for (std::size_t i = 0; i < m_drawn.size(); ++i) {
      if (m_twins[i] != NONE) {
        m_bounds[i] = m_lastBounds[m_twins[i]];
        m_kept[m_twins[i]] = true;
      } else {
        m_bounds[i] = Bounds(*m_drawn[i]);
        m_region.Add(m_bounds[i].rect);
      }
    }
    for (std::size_t i = 0; i < m_lastDrawn.size(); ++i) {
      if (!m_kept[i]) m_region.Add(m_lastBounds[i].rect);
    }
    // A group paints its members' pixels together: unless the same drawings form it as before,
    // all of it changes, where it was and where it is.
    m_lastGroupKept.assign(m_lastGroups.size(), false);
    for (TurnedGroup& group : m_groups) {
      if (const std::size_t before = GroupBefore(group); before != NONE) {
        group.rect = m_lastGroups[before].rect;  // its members kept their shared reach too
        m_lastGroupKept[before] = true;
        continue;
      }
      for (std::size_t k = group.first; k < group.first + group.count; ++k) {
        if (m_twins[k] != NONE) m_bounds[k] = Bounds(*m_drawn[k]);  // not a group's reach of before
      }
      SpanGroup(group);
      m_region.Add(group.rect);
    }
    for (std::size_t g = 0; g < m_lastGroups.size(); ++g) {
      if (!m_lastGroupKept[g]) m_region.Add(m_lastGroups[g].rect);
    }
    for (std::size_t i = 0; i < m_drawn.size(); ++i) {
      if (m_groupOf[i] == NONE && m_twins[i] != NONE && m_lastGroupOf[m_twins[i]] != NONE) m_bounds[i] = Bounds(*m_drawn[i]);
    }
    m_region.Merge();
    bool grown = true;
    for (int round = 0; round < ENCLOSE_ROUNDS && grown; ++round) {
      grown = false;
      for (std::size_t i = 0; i < m_drawn.size(); ++i) {
        if (m_bounds[i].whole) grown = m_region.Enclose(m_bounds[i].rect) || grown;
      }
    }
    whole = grown || static_cast<double>(m_region.Area()) > WHOLE_FRAME_SHARE * static_cast<double>(frame.Area());
  } else if (changesOnly) {
    for (std::size_t i = 0; i < m_drawn.size(); ++i) m_bounds[i] = Bounds(*m_drawn[i]);
    for (TurnedGroup& group : m_groups) SpanGroup(group);
  }

  m_damage.clear();
  if (whole) {
    m_damage.push_back(frame);
  } else {
    m_damage.assign(m_region.Rects().begin(), m_region.Rects().end());
  }
  if (!m_damage.empty()) {
    cairo_t* cr = cairo_create(target);
    if (whole) {
      PaintPass(cr, background, nullptr);
    } else {
      for (const PixelRect& area : m_damage) {
        cairo_save(cr);
        cairo_rectangle(cr, area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
        cairo_clip(cr);
        PaintPass(cr, background, &area);
        cairo_restore(cr);
      }
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
  }

  if (!changesOnly) {
    // Only a frame painted through PaintChanges is remembered (with its bounds).
    m_retained = false;
    return;
  }
  // What the target holds now. Assigning element by element reuses the copies' storage.
  m_last.resize(m_drawn.size());
  for (std::size_t i = 0; i < m_drawn.size(); ++i) m_last[i] = *m_drawn[i];
  m_lastDrawn.resize(m_last.size());
  for (std::size_t i = 0; i < m_last.size(); ++i) m_lastDrawn[i] = &m_last[i];
  m_lastBounds = m_bounds;
  m_lastGroupOf = m_groupOf;
  m_lastGroups = m_groups;
  m_retained = true;
  m_target = target;
  m_targetWidth = m_frameWidth;
  m_targetHeight = m_frameHeight;
  m_background = background;
}

void Painter::PaintPass(cairo_t* cr, const Color& background, const PixelRect* area) {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

  const PixelRect passArea = area != nullptr ? *area : PixelRect{0, 0, m_frameWidth, m_frameHeight};
  // Neighbouring commands under one mask (the layers of one tube) share one clip.
  std::optional<ClipRect> active;
  for (std::size_t i = 0; i < m_drawn.size(); ++i) {
    if (area != nullptr && !m_bounds[i].rect.Intersects(*area)) continue;
    const std::size_t group = m_groupOf[i];
    if (group != NONE && m_groups[group].first != i) continue;  // drawn with the group's first
    const DrawCommand& command = *m_drawn[i];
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
    if (group != NONE) {
      DrawGroup(cr, m_groups[group], passArea);
      continue;
    }
    // A turned picture under no mask: blended straight onto the frame.
    if (!command.clip && TurnOf(command) && DrawTurned(cr, command, passArea)) continue;
    cairo_save(cr);
    std::visit([&](const auto& shape) { Draw(cr, shape); }, command.shape);
    cairo_restore(cr);
  }
  if (active) cairo_restore(cr);
}

// [SECTION] turned groups

void Painter::FormGroups() {
  m_groupOf.assign(m_drawn.size(), NONE);
  m_groups.clear();
  auto turnedAlike = [&](std::size_t i, const Affine& back) {
    return TurnOf(*m_drawn[i]) && Unturned(back, std::get<SpriteDraw>(m_drawn[i]->shape).transform);
  };
  for (std::size_t i = 0; i < m_drawn.size();) {
    std::size_t end = i + 1;
    if (const std::optional<double> angle = TurnOf(*m_drawn[i])) {
      const Affine back = Affine::Rotation(-*angle);
      if (turnedAlike(i, back)) {
        while (end < m_drawn.size() && SameClip(m_drawn[i]->clip, m_drawn[end]->clip) && turnedAlike(end, back)) ++end;
      }
    }
    if (end - i >= 2) {
      std::fill(m_groupOf.begin() + static_cast<std::ptrdiff_t>(i), m_groupOf.begin() + static_cast<std::ptrdiff_t>(end),
                m_groups.size());
      m_groups.push_back({i, end - i, {}});
    }
    i = end;
  }
}

void Painter::SpanGroup(TurnedGroup& group) {
  group.rect = {};
  for (std::size_t k = group.first; k < group.first + group.count; ++k) group.rect = group.rect.Union(m_bounds[k].rect);
  for (std::size_t k = group.first; k < group.first + group.count; ++k) m_bounds[k] = {group.rect, true};
}

std::size_t Painter::GroupBefore(const TurnedGroup& group) const {
  const std::size_t first = m_twins[group.first];
  if (first == NONE || m_lastGroupOf[first] == NONE) return NONE;
  const std::size_t before = m_lastGroupOf[first];
  if (m_lastGroups[before].count != group.count) return NONE;
  // Twins keep their order, so the same count of twins in one group is all of it.
  for (std::size_t k = group.first; k < group.first + group.count; ++k) {
    if (m_twins[k] == NONE || m_lastGroupOf[m_twins[k]] != before) return NONE;
  }
  return before;
}

void Painter::DrawGroup(cairo_t* cr, const TurnedGroup& group, const PixelRect& area) {
  const std::span<const DrawCommand* const> members(m_drawn.data() + group.first, group.count);
  auto sprite = [](const DrawCommand* command) -> const SpriteDraw& { return std::get<SpriteDraw>(command->shape); };
  auto oneByOne = [&] {
    for (const DrawCommand* member : members) {
      cairo_save(cr);
      Draw(cr, sprite(member));
      cairo_restore(cr);
    }
  };
  const std::optional<Pixels> target = PixelsOf(cairo_get_target(cr));
  if (!target) return oneByOne();
  const double angle = std::atan2(sprite(members[0]).transform.yx, sprite(members[0]).transform.xx);
  const Affine back = Affine::Rotation(-angle);

  // The upright box the members fill, cut to the frame and the clip; and where on the frame
  // the group may paint, the reach its damage reckons with.
  constexpr double INF = std::numeric_limits<double>::infinity();
  std::array<double, 4> box{INF, INF, -INF, -INF};
  PixelRect reach;
  for (const DrawCommand* member : members) {
    const std::optional<LocalRect> rect = SpriteRect(sprite(member));
    if (!rect) continue;
    const auto [left, top, right, bottom] =
        Extent(*Unturned(back, sprite(member).transform), rect->left, rect->bottom, rect->w, rect->h);
    box = {std::min(box[0], left), std::min(box[1], top), std::max(box[2], right), std::max(box[3], bottom)};
    reach = reach.Union(Bounds(*member).rect);
  }
  reach = reach.Intersection(area);
  auto cut = [&box](const std::array<double, 4>& limit) {
    box = {std::max(box[0], limit[0] - SCRATCH_MARGIN), std::max(box[1], limit[1] - SCRATCH_MARGIN),
           std::min(box[2], limit[2] + SCRATCH_MARGIN), std::min(box[3], limit[3] + SCRATCH_MARGIN)};
  };
  cut(Extent(back, 0, 0, m_frameWidth, m_frameHeight));
  const std::optional<ClipRect>& clip = members[0]->clip;
  if (clip) cut(Extent(back * clip->transform, -clip->width * 0.5, -clip->height * 0.5, clip->width, clip->height));
  if (!(box[0] < box[2] && box[1] < box[3]) || reach.Empty()) return;  // nothing on the frame
  const double x0 = std::floor(box[0] - SCRATCH_MARGIN);
  const double y0 = std::floor(box[1] - SCRATCH_MARGIN);
  const double width = std::ceil(box[2] + SCRATCH_MARGIN) - x0;
  const double height = std::ceil(box[3] + SCRATCH_MARGIN) - y0;
  if (width > SpriteCache::MAX_PIXEL_SIZE || height > SpriteCache::MAX_PIXEL_SIZE ||
      width * height > static_cast<double>(MAX_SCRATCH_PIXELS)) {
    return oneByOne();
  }
  const Pixels scratch{nullptr, static_cast<int>(width), static_cast<int>(height), static_cast<int>(width)};
  m_scratch.assign(static_cast<std::size_t>(scratch.width) * static_cast<std::size_t>(scratch.height), 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_scratch.data()),
                                                                 CAIRO_FORMAT_ARGB32, scratch.width, scratch.height,
                                                                 scratch.stride * 4);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return oneByOne();
  }

  // Culling and snapping reckon with the surface being drawn on: the scratch picture for now.
  const int frameWidth = m_frameWidth;
  const int frameHeight = m_frameHeight;
  m_frameWidth = scratch.width;
  m_frameHeight = scratch.height;
  cairo_t* upright = cairo_create(surface);
  const Affine toScratch = Affine::Translation(-x0, -y0);
  for (const DrawCommand* member : members) {
    SpriteDraw draw = sprite(member);
    draw.transform = toScratch * *Unturned(back, draw.transform);
    cairo_save(upright);
    Draw(upright, draw);
    cairo_restore(upright);
  }
  // The mask is reckoned pixel by pixel on the frame; one it cannot reckon is laid into the
  // upright picture, once for the whole group.
  const std::optional<RoundedMask> mask = clip ? MaskOf(*clip) : std::nullopt;
  if (clip && !mask) {
    const cairo_matrix_t matrix = ToCairo(toScratch * back * clip->transform);
    cairo_set_matrix(upright, &matrix);
    ClipPath(upright, *clip);
    cairo_identity_matrix(upright);
    cairo_set_operator(upright, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_rgba(upright, 0, 0, 0, 1);
    cairo_fill(upright);
  }
  cairo_destroy(upright);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  m_frameWidth = frameWidth;
  m_frameHeight = frameHeight;

  const Pixels picture{m_scratch.data(), scratch.width, scratch.height, scratch.stride};
  BlendTurned(*target, reach, picture, Affine::Rotation(angle) * Affine::Translation(x0, y0), 1.0,
              mask ? &*mask : nullptr);
  cairo_surface_mark_dirty_rectangle(cairo_get_target(cr), reach.x0, reach.y0, reach.x1 - reach.x0, reach.y1 - reach.y0);
}

bool Painter::DrawTurned(cairo_t* cr, const DrawCommand& command, const PixelRect& area) {
  const auto& draw = std::get<SpriteDraw>(command.shape);
  const std::optional<PicturePlacement> place = PlaceSprite(draw);
  if (!place) return true;
  // A picture shrunk to less than half needs the averaging filter: Cairo's.
  if (std::min(place->matrix.ScaleX(), place->matrix.ScaleY()) < 0.5) return false;
  const std::optional<Pixels> target = PixelsOf(cairo_get_target(cr));
  if (!target) return false;
  const CairoSurface surface = m_sprites.Get(*draw.sprite, place->rw, place->rh, draw.color);
  const std::optional<Pixels> picture = PixelsOf(surface.Get());
  if (!surface.Ok() || !picture) return false;
  const PixelRect reach = Bounds(command).rect.Intersection(area);
  if (reach.Empty()) return true;
  BlendTurned(*target, reach, *picture, place->matrix, draw.color.a, nullptr);
  cairo_surface_mark_dirty_rectangle(cairo_get_target(cr), reach.x0, reach.y0, reach.x1 - reach.x0, reach.y1 - reach.y0);
  return true;
}

// [SECTION] bounds

Painter::Reach Painter::Bounds(const DrawCommand& command) {
  const PixelRect frame{0, 0, m_frameWidth, m_frameHeight};
  Reach reach = std::visit([&](const auto& shape) { return ShapeBounds(shape); }, command.shape);
  if (command.clip) {
    const ClipRect& clip = *command.clip;
    if (!ClipDrawable(clip)) return {};
    reach.rect = reach.rect.Intersection(
        QuadBounds(clip.transform, -clip.width * 0.5, -clip.height * 0.5, clip.width, clip.height, BOUNDS_SLACK));
    reach.whole = true;  // the mask is a path
  }
  reach.rect = reach.rect.Intersection(frame);
  return reach;
}

namespace {
Painter::Reach PictureReach(const PicturePlacement& place) {
  return {QuadBounds(place.matrix, 0, 0, place.rw, place.rh, BOUNDS_SLACK), !place.snapped};
}
}  // namespace

Painter::Reach Painter::ShapeBounds(const SpriteDraw& draw) {
  const std::optional<PicturePlacement> place = PlaceSprite(draw);
  return place ? PictureReach(*place) : Reach{};
}

Painter::Reach Painter::ShapeBounds(const LineDraw& line) {
  if (!line.transform.IsDrawable() || !(line.width > 0.0) || !std::isfinite(line.width)) return {};
  if (line.from.x == line.to.x && line.from.y == line.to.y && !line.roundCaps) return {};
  // Half the width on every side of both ends holds the stroke and either cap.
  const double half = line.width * 0.5;
  const double left = std::min(line.from.x, line.to.x) - half;
  const double bottom = std::min(line.from.y, line.to.y) - half;
  return {QuadBounds(line.transform, left, bottom, std::abs(line.to.x - line.from.x) + line.width,
                     std::abs(line.to.y - line.from.y) + line.width, BOUNDS_SLACK),
          true};
}

Painter::Reach Painter::ShapeBounds(const ParticlesDraw& draw) {
  if (!draw.transform.IsDrawable() || draw.particles.empty()) return {};
  const Sprite& sprite = draw.sprite ? *draw.sprite : *m_softDisc;
  Reach reach;
  for (const Particle& particle : draw.particles) {
    if (const std::optional<PicturePlacement> place = PlaceParticle(draw, sprite, particle)) {
      const Reach one = PictureReach(*place);
      reach.rect = reach.rect.Union(one.rect);
      reach.whole = reach.whole || one.whole;
    }
  }
  return reach;
}

Painter::Reach Painter::ShapeBounds(const TextDraw& draw) {
  const std::optional<TextPlacement> place = PlaceText(draw);
  return place ? PictureReach(place->place) : Reach{};
}

// [SECTION] sprites

std::optional<PicturePlacement> Painter::PlaceSprite(const SpriteDraw& draw) const {
  const std::optional<LocalRect> rect = SpriteRect(draw);
  if (!rect) return std::nullopt;
  const auto [left, bottom, w, h] = *rect;
  const Affine& t = draw.transform;
  // Off the frame: not worth a rasterisation (a dialog parked off screen, a far scroll).
  if (!OnFrame(t, left, bottom, w, h)) return std::nullopt;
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
      return PicturePlacement{Affine::Translation(x0, y0), rw, rh, true};
    }
  }
  const double pw = w * t.ScaleX();
  const double ph = h * t.ScaleY();
  const int rw = draw.sizeAnimated ? std::min(BucketSize(pw, 8), SpriteCache::MAX_PIXEL_SIZE) : PixelSize(pw);
  const int rh = draw.sizeAnimated ? std::min(BucketSize(ph, 8), SpriteCache::MAX_PIXEL_SIZE) : PixelSize(ph);
  // Picture row 0 is the rectangle's top edge, at local y = bottom + h.
  return PlacePicture(t * Affine::Translation(left, bottom + h) * Affine::Scaling(w / rw, -h / rh), rw, rh);
}

void Painter::Draw(cairo_t* cr, const SpriteDraw& draw) {
  const std::optional<PicturePlacement> place = PlaceSprite(draw);
  if (!place) return;
  const CairoSurface picture = m_sprites.Get(*draw.sprite, place->rw, place->rh, draw.color);
  if (!picture.Ok()) return;
  SetPictureSource(cr, *place, picture.Get());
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
  // One segment has no joins; a round join keeps the stroke's extents to half its width
  // (a miter would have Cairo reckon with ten widths), so its damage pass stays small.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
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

std::optional<PicturePlacement> Painter::PlaceParticle(const ParticlesDraw& draw, const Sprite& sprite,
                                                        const Particle& particle) const {
  if (!(particle.color.a > 0.0F) || !(particle.size > 0.0) || !std::isfinite(particle.size)) return std::nullopt;
  if (!std::isfinite(particle.position.x) || !std::isfinite(particle.position.y) || !std::isfinite(particle.rotation)) {
    return std::nullopt;
  }
  const double aspect = sprite.Aspect();
  const double w = particle.size;
  const double h = particle.size / aspect;
  const double reach = std::max(w, h);  // covers any rotation
  if (!OnFrame(draw.transform, particle.position.x - reach * 0.5, particle.position.y - reach * 0.5, reach, reach)) {
    return std::nullopt;
  }
  // Particles grow and shrink over their life. Small ones are rasterised at their whole pixel
  // size, so they blit without resampling; larger ones share four rungs per doubling.
  const double pixels = w * std::sqrt(std::abs(draw.transform.Determinant()));
  const int rw = pixels <= SMALL_PARTICLE ? PixelSize(pixels) : std::min(BucketSize(pixels, 4), SpriteCache::MAX_PIXEL_SIZE);
  const int rh = std::max(1, std::min(static_cast<int>(std::lround(rw / aspect)), SpriteCache::MAX_PIXEL_SIZE));
  const Affine m = draw.transform * Affine::Translation(particle.position.x, particle.position.y) *
                   Affine::Rotation(particle.rotation) * Affine::Translation(-w * 0.5, h * 0.5) *
                   Affine::Scaling(w / rw, -h / rh);
  return PlacePicture(m, rw, rh);
}

void Painter::Draw(cairo_t* cr, const ParticlesDraw& draw) {
  if (!draw.transform.IsDrawable() || draw.particles.empty()) return;
  const Sprite& sprite = draw.sprite ? *draw.sprite : *m_softDisc;
  for (const Particle& particle : draw.particles) {
    const std::optional<PicturePlacement> place = PlaceParticle(draw, sprite, particle);
    if (!place) continue;
    const CairoSurface picture = m_sprites.Get(sprite, place->rw, place->rh, particle.color);
    if (!picture.Ok()) continue;
    SetPictureSource(cr, *place, picture.Get());
    PaintWithAlpha(cr, particle.color.a);
  }
}

// [SECTION] text

std::optional<Painter::TextPlacement> Painter::PlaceText(const TextDraw& draw) {
  if (draw.text.empty() || !draw.transform.IsDrawable() || !(draw.style.color.a > 0.0F)) return std::nullopt;
  if (!(draw.width >= 0.0) || !(draw.height >= 0.0)) return std::nullopt;
  const double left = -draw.pivot.x * draw.width;
  const double top = (1.0 - draw.pivot.y) * draw.height;
  // Lines may overflow the box; a margin of two em sizes keeps them from being culled.
  const double margin = 2.0 * draw.style.size + draw.style.outlineWidth + std::abs(draw.style.shadowOffset.x) +
                        std::abs(draw.style.shadowOffset.y);
  if (!OnFrame(draw.transform, left - margin, top - draw.height - margin, draw.width + 2 * margin,
               draw.height + 2 * margin)) {
    return std::nullopt;
  }
  const double scale = std::sqrt(std::abs(draw.transform.Determinant()));
  TextRenderer::Block block = m_text.Render(draw.text, draw.style, draw.width, draw.height, scale);
  if (!block.surface.Ok()) return std::nullopt;
  const Affine m = draw.transform * Affine::Translation(left, top) * Affine::Scaling(1.0 / scale, -1.0 / scale) *
                   Affine::Translation(block.x, block.y);
  const PicturePlacement place = PlacePicture(m, block.surface.Width(), block.surface.Height());
  return TextPlacement{std::move(block), place};
}

void Painter::Draw(cairo_t* cr, const TextDraw& draw) {
  const std::optional<TextPlacement> place = PlaceText(draw);
  if (!place) return;
  SetPictureSource(cr, place->place, place->block.surface.Get());
  PaintWithAlpha(cr, draw.style.color.a);
}

}  // namespace vials
