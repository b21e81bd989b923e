#pragma once
// Rasterised sprites, one per (sprite, pixel size, tint), kept in a bounded LRU store so that a
// frame mostly blits. Radial gradients, full-screen backgrounds and PNG scaling cost
// milliseconds each; blitting their cached surface costs a fraction of that.

#include <cstddef>
#include <cstdint>

#include "platform/base/color.h"
#include "platform/render/sprite.h"
#include "platform/render/surface_lru.h"

namespace vials {

class SpriteCache {
 public:
  // Enough for the full-screen backgrounds of several themes and everything on a level.
  static constexpr std::size_t DEFAULT_MAX_BYTES = std::size_t{160} << 20;
  // Larger rasterisations are clamped; the painter scales the clamped picture up.
  static constexpr int MAX_PIXEL_SIZE = 4096;

  explicit SpriteCache(std::size_t maxBytes = DEFAULT_MAX_BYTES) : m_store(maxBytes) {}

  // `sprite` drawn at pixelWidth × pixelHeight in `tint` (its alpha is left to the blit), from
  // the store or drawn now and stored. Sizes are clamped to 1..MAX_PIXEL_SIZE.
  CairoSurface Get(const Sprite& sprite, int pixelWidth, int pixelHeight, const Color& tint);

  // Draws without the store.
  static CairoSurface Rasterize(const Sprite& sprite, int pixelWidth, int pixelHeight, const Color& tint);

  void SetMaxBytes(std::size_t maxBytes) { m_store.SetMaxBytes(maxBytes); }
  std::size_t MaxBytes() const { return m_store.MaxBytes(); }
  void Clear() { m_store.Clear(); }
  const CacheStats& Stats() const { return m_store.Stats(); }

 private:
  struct Key {
    std::uint64_t sprite;
    int width;
    int height;
    std::uint32_t rgb;  // 8 bits per channel: finer steps do not show
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };

  SurfaceLru<Key, CairoSurface, KeyHash> m_store;
};

// The tint's red, green and blue at 8 bits each, as 0xRRGGBB.
std::uint32_t PackRgb(const Color& color);

}  // namespace vials
