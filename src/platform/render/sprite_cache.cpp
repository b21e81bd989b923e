/*
 * Turns a sprite, size and tint into a finished surface and reuses it for equal requests. Get
 * builds a key from the clamped size and packed colour, and on a miss has Rasterize draw the
 * sprite and apply any multiply tint before the result is stored. Alpha is not in the key, so
 * tints that differ only in alpha share a surface.
 */
#include "platform/render/sprite_cache.h"

#include <algorithm>
#include <cmath>

namespace vials {

namespace {

int Channel(float value) {
  if (!(value > 0.0F)) return 0;  // also NaN
  // Rounds to the nearest step and caps at 255: 0.5 gives 127.5, hence 128, and 1.2 gives 255.
  return std::min(255, static_cast<int>(std::lround(value * 255.0F)));
}

// Multiplies red, green and blue of premultiplied ARGB32 pixels by the tint. Alpha is untouched,
// and the product of a premultiplied channel with a factor stays premultiplied.
void MultiplyTint(cairo_surface_t* surface, std::uint32_t rgb) {
  if (rgb == 0xFFFFFF) return;
  // Cairo must finish pending drawing before the pixels are touched directly, and mark_dirty below
  // tells it that they changed.
  cairo_surface_flush(surface);
  const std::uint32_t tr = (rgb >> 16) & 0xFF;
  const std::uint32_t tg = (rgb >> 8) & 0xFF;
  const std::uint32_t tb = rgb & 0xFF;
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      if ((p >> 24) == 0) continue;
      // Adding 127 rounds the division to nearest: 200 times 128 is 25600, and 25727 / 255 gives
      // 100. A tint of 255 returns the channel unchanged.
      const std::uint32_t r = (((p >> 16) & 0xFF) * tr + 127) / 255;
      const std::uint32_t g = (((p >> 8) & 0xFF) * tg + 127) / 255;
      const std::uint32_t b = ((p & 0xFF) * tb + 127) / 255;
      row[x] = (p & 0xFF000000U) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace

std::uint32_t PackRgb(const Color& color) {
  return (static_cast<std::uint32_t>(Channel(color.r)) << 16) | (static_cast<std::uint32_t>(Channel(color.g)) << 8) |
         static_cast<std::uint32_t>(Channel(color.b));
}

std::size_t SpriteCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = k.sprite * 0x9E3779B97F4A7C15ULL;
  // Width fills the high half and height the low half, so 64 × 128 and 128 × 64 enter the hash as
  // different values.
  h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.width)) << 32 |
        static_cast<std::uint32_t>(k.height)) + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
  h ^= k.rgb + 0x85EBCA77C2B2AE63ULL + (h << 6) + (h >> 2);
  return static_cast<std::size_t>(h);
}

CairoSurface SpriteCache::Rasterize(const Sprite& sprite, int pixelWidth, int pixelHeight, const Color& tint) {
  // Clamped here as well because Rasterize can be called without Get; sizes from Get pass
  // unchanged.
  const int w = std::clamp(pixelWidth, 1, MAX_PIXEL_SIZE);
  const int h = std::clamp(pixelHeight, 1, MAX_PIXEL_SIZE);
  CairoSurface surface = CairoSurface::CreateImage(w, h);
  cairo_t* cr = cairo_create(surface.Get());
  // Drawn sprites see the tint at full strength; its alpha belongs to the blit.
  const Color opaque = tint.WithAlpha(1.0F);
  sprite.Render(cr, w, h, opaque);
  cairo_destroy(cr);
  if (sprite.TintMode() == SpriteTint::Multiply) MultiplyTint(surface.Get(), PackRgb(opaque));
  return surface;
}

CairoSurface SpriteCache::Get(const Sprite& sprite, int pixelWidth, int pixelHeight, const Color& tint) {
  // Clamping before the lookup makes requests for 5000 and 4096 pixels share one entry.
  const Key key{sprite.Id(), std::clamp(pixelWidth, 1, MAX_PIXEL_SIZE), std::clamp(pixelHeight, 1, MAX_PIXEL_SIZE),
                PackRgb(tint)};
  if (const CairoSurface* found = m_store.Find(key)) return *found;
  // Draw with the quantised tint, so that what is stored matches its key exactly.
  const Color quantised((key.rgb >> 16 & 0xFF) / 255.0F, (key.rgb >> 8 & 0xFF) / 255.0F, (key.rgb & 0xFF) / 255.0F);
  // The quantised colour packs back to the same key: 0.5 becomes 128, then 128 / 255, which
  // Rasterize packs to 128 again.
  CairoSurface surface = Rasterize(sprite, key.width, key.height, quantised);
  m_store.Store(key, surface);
  return surface;
}

}  // namespace vials
