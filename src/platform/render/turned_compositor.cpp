/*
 * Composites a premultiplied ARGB32 picture onto a target through an affine matrix by walking
 * target pixels and looking up the texels behind them. BlendTurned inverts the matrix, cuts each
 * row to the span where the picture can show, then steps the texel position along the row in fixed
 * point. Each pixel gets a strength out of 256 from the alpha and, with a mask, from its coverage.
 * With SSE2, neighbouring full-strength pixels well inside the picture go through BlendPair; the
 * others go one by one through BlendSample. Extent bounds the rows, while PixelsOf and MaskOf
 * prepare the inputs and return none for what this path cannot take.
 */
#include "platform/render/turned_compositor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vials {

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

std::optional<Pixels> PixelsOf(cairo_surface_t* surface) {
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    return std::nullopt;
  }
  // Cairo may still hold drawing for the surface, so it must be flushed before its memory is
  // touched directly. Cairo likewise needs cairo_surface_mark_dirty after writes through this
  // pointer, which is left to the caller.
  cairo_surface_flush(surface);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  if (data == nullptr) return std::nullopt;
  // Cairo gives the stride in bytes; rows here are indexed through 32-bit pointers, hence the
  // division by 4.
  return Pixels{data, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                cairo_image_surface_get_stride(surface) / 4};
}

namespace {

// One target pixel: the picture sampled bilinearly between the texels (iu, iv) and (iu + 1,
// iv + 1) with weights wx, wy in 0..255 (texels beyond the picture are transparent), scaled by
// alpha256 (256: opaque) and composited over `out`.
#if defined(__SSE2__)
inline void BlendSample(const Pixels& picture, std::int64_t iu, std::int64_t iv, int wx, int wy, int alpha256,
                        std::uint32_t& out) {
  __m128i top;
  __m128i bottom;
  // With all four texels inside, each row's pair is read by one 8-byte load; at the border that
  // load would run past the row or the picture, so texels are fetched singly there.
  if (iu >= 0 && iv >= 0 && iu + 1 < picture.width && iv + 1 < picture.height) {
    const std::uint32_t* texel = picture.data + iv * picture.stride + iu;
    top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel));
    bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel + picture.stride));
  } else {
    auto at = [&picture](std::int64_t u, std::int64_t v) {
      const bool inside = u >= 0 && v >= 0 && u < picture.width && v < picture.height;
      return static_cast<int>(inside ? picture.data[v * picture.stride + u] : 0U);
    };
    // _mm_set_epi32 takes the highest lane first, so the left texel lands in the lowest lane, just
    // as the 8-byte load places it.
    top = _mm_set_epi32(0, 0, at(iu + 1, iv), at(iu, iv));
    bottom = _mm_set_epi32(0, 0, at(iu + 1, iv + 1), at(iu, iv + 1));
  }
  const __m128i zero = _mm_setzero_si128();
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(top, bottom), zero)) == 0xFFFF) return;
  // Down the column, then across: 16-bit lanes hold a texel channel times a weight of 256.
  const __m128i down = _mm_set1_epi16(static_cast<short>(wy));
  // The two weights sum to 256, so a channel reaches at most 255 * 256 = 65280 and fits an
  // unsigned 16-bit lane. The shifts that follow must therefore be logical, not arithmetic.
  __m128i mix = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), _mm_sub_epi16(_mm_set1_epi16(256), down)),
                              _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), down));
  const __m128i across = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - wx)), _mm_set1_epi16(static_cast<short>(wx)));
  mix = _mm_mullo_epi16(_mm_srli_epi16(mix, 8), across);
  // Adds the right texel's half onto the left's; from here only the low four lanes matter.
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
  // With t = target * (255 - alpha) + 128, (t + (t >> 8)) >> 8 is the rounded division by 255. For
  // target 200 and alpha 127, t is 25728 and the result 100.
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
  // Mixes two neighbouring texels down the column and weights them across, but leaves them
  // unsummed: the left in the low four lanes, the right in the high four. There is no bounds
  // check, so the caller must have tested both samples with Inside.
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
  // Regrouping puts both left parts in one register and both right parts in the other, so a single
  // addition finishes both pixels. The rounding steps match BlendSample's, so pairing does not
  // change the result.
  const __m128i source = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second)), 8);
  const __m128i packed = _mm_packus_epi16(source, zero);
  const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(packed));
  // Both alpha bytes are 255, so the target need not be read.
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
// 0xAARRGGBB becomes 0x0000AARR0000GGBB, then 0x00AA00RR00GG00BB. The eight free bits above each
// channel let a weight of up to 256 multiply all four at once without carrying into the next.
inline std::uint64_t Spread(std::uint32_t pixel) {
  std::uint64_t x = pixel;
  x = (x | (x << 16)) & 0x0000FFFF0000FFFFULL;
  return (x | (x << 8)) & LANES;
}
// Undoes Spread. Bits above a channel's low eight are dropped, not saturated, so sums must stay
// within 255; they do while no picture channel exceeds its alpha.
inline std::uint32_t Gather(std::uint64_t x) {
  x &= LANES;
  x = (x | (x >> 8)) & 0x0000FFFF0000FFFFULL;
  return static_cast<std::uint32_t>(x | (x >> 16));
}
// Mixes across first and then down, the reverse of the SSE2 path, and truncates in between, so
// results can differ slightly: texels 0, 1 above 2, 1 at half weights give 0 here and 1 there.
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

}  // namespace

std::optional<RoundedMask> MaskOf(const ClipRect& clip) {
  const Affine& t = clip.transform;
  const Point2 x = t.ApplyVector({1, 0});
  const Point2 y = t.ApplyVector({0, 1});
  const double sx = t.ScaleX();
  const double sy = t.ScaleY();
  // Written as a negated test so that NaN scales are refused too.
  if (!(sx > 0.0 && sy > 0.0)) return std::nullopt;
  RoundedMask mask{t.Apply({0, 0}), {x.x / sx, x.y / sx}, {y.x / sy, y.y / sy}, clip.width * 0.5 * sx,
                   clip.height * 0.5 * sy, 0.0};
  // The dot product of the two unit axes is zero only when they are perpendicular; a sheared
  // rectangle fails here.
  if (std::abs(mask.across.x * mask.up.x + mask.across.y * mask.up.y) > 1e-6) return std::nullopt;
  if (clip.bottomCornerRadius > 0.0) {
    // As ClipPath bounds them: no wider than half the rectangle, no taller than all of it.
    const double wide = std::min(clip.bottomCornerRadius, mask.halfWidth);
    const double tall = std::min(clip.bottomCornerRadius, 2.0 * mask.halfHeight);
    // Unequal limits would make the corner an ellipse, which one radius cannot describe. A radius
    // of 20 on a mask 100 by 16 pixels gives 20 across but 16 up, so none is returned.
    if (std::abs(wide - tall) > 1e-9) return std::nullopt;
    mask.radius = wide;
  }
  return mask;
}

void BlendTurned(const Pixels& target, const PixelRect& area, const Pixels& picture, const Affine& matrix,
                 double alpha, const RoundedMask* mask) {
  const std::optional<Affine> inverse = matrix.Inverse();
  if (!inverse) return;
  const Affine& m = *inverse;
  // Full strength is 256, not 255, so that multiplying by it and shifting by 8 changes nothing. An
  // alpha below 1/512 rounds to 0 and draws nothing.
  const int alpha256 = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 256.0));
  if (alpha256 == 0) return;
  // Only the rows the picture crosses.
  const auto [left, top, right, bottom] = Extent(matrix, 0, 0, picture.width, picture.height);
  // The bounds of -1 and 1e9 are applied before the casts because converting a double beyond int's
  // range is undefined.
  const int y0 = std::max(area.y0, static_cast<int>(std::floor(std::max(top, -1.0))) - 1);
  const int y1 = std::min(area.y1, static_cast<int>(std::ceil(std::min(bottom, 1e9))) + 1);
  // Sample positions in 32.32 fixed point: the top 8 fraction bits are the filter's weights.
  constexpr double ONE = 4294967296.0;
  const auto du = static_cast<std::int64_t>(std::llround(m.xx * ONE));
  const auto dv = static_cast<std::int64_t>(std::llround(m.yx * ONE));
  for (int y = y0; y < y1; ++y) {
    // Texel coordinates of the pixel centre (x + 0.5, y + 0.5): u(x) = u0 + m.xx * x.
    const double u0 = m.xx * 0.5 + m.xy * (y + 0.5) + m.x0 - 0.5;
    // The final -0.5 moves from texel centres to texel indices: under an identity matrix pixel 3
    // samples exactly texel 3 with zero weights.
    const double v0 = m.yx * 0.5 + m.yy * (y + 0.5) + m.y0 - 0.5;
    // Where both stay within (-1, size): the texels of the pixels beyond are all transparent.
    double from = area.x0;
    double to = area.x1;
    // Narrows from..to to the x where start + step * x lies between -1 and size. With start 5,
    // step -0.5 and size 10 the crossings are 12 and -10, swapped into -10..12. A step near zero
    // cannot be divided by: the whole row is then either kept or emptied.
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
    // Each row restarts from the doubles, so the rounding of du and dv builds up only along one
    // row.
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
      // The product is taken before the shift, so full alpha under full coverage stays exactly
      // 256, which the pair test below relies on.
      if (mask != nullptr) share = share * mask->Coverage(qx, qy) >> 8;
#if defined(__SSE2__)
      // The second pixel must also lie in the span, have all its texels inside and be fully
      // covered by the mask, since BlendPair applies no strength.
      if (share == 256 && x + 1 < x1 && Inside(picture, u, v) && Inside(picture, u + du, v + dv) &&
          (mask == nullptr || mask->Coverage(qx + mask->across.x, qy + mask->up.x) == 256)) {
        BlendPair(picture, u, v, du, dv, row + x);
        // Steps over the second pixel; the loop header then adds the other step.
        ++x, u += du, v += dv;
        if (mask != nullptr) qx += 2.0 * mask->across.x, qy += 2.0 * mask->up.x;
        continue;
      }
#endif
      // The mask position advances before any skip below, or it would fall behind x.
      if (mask != nullptr) {
        qx += mask->across.x;
        qy += mask->up.x;
        if (share == 0) continue;
      }
      const std::int64_t iu = u >> 32;
      const std::int64_t iv = v >> 32;
      // The span was rounded outwards, so its ends can still miss the picture. An index of -1 is
      // kept because its right or lower neighbour is texel 0, which gives the picture a soft edge.
      if (iu < -1 || iv < -1 || iu >= picture.width || iv >= picture.height) continue;
      BlendSample(picture, iu, iv, static_cast<int>((u >> 24) & 0xFF), static_cast<int>((v >> 24) & 0xFF), share,
                  row[x]);
    }
  }
}

}  // namespace vials
