/*
 * Checks when the sprite cache draws a picture, when it reuses one and what it drops to stay
 * within its byte bound. Each sprite counts its own draws, so a count that stays put proves a hit
 * and a count that rises proves a miss or an earlier eviction. The cache's own statistics are
 * compared with those counts.
 */
#include <gtest/gtest.h>

#include "platform/render/sprite_cache.h"
#include "platform/render/render_test_support.h"

namespace vials {
namespace {

using testing::SolidSprite;

// Four bytes a pixel, so one such picture costs 400 bytes.
constexpr std::size_t BYTES_10X10 = 10 * 10 * 4;

TEST(SpriteCache, DrawsOncePerSizeAndTintAndReusesAfterwards) {
  SolidSprite solid;
  SpriteCache cache;
  const CairoSurface first = cache.Get(*solid.sprite, 10, 10, Color::White());
  const CairoSurface again = cache.Get(*solid.sprite, 10, 10, Color::White());
  EXPECT_EQ(first.Get(), again.Get());
  EXPECT_EQ(*solid.draws, 1);
  // A tint that rounds to the same 8-bit colour is the same entry.
  cache.Get(*solid.sprite, 10, 10, Color(1, 1, 0.999F));
  // Blue 0.999 × 255 is 254.7, which rounds to 255, the same as white.
  EXPECT_EQ(*solid.draws, 1);
  cache.Get(*solid.sprite, 10, 10, Color(1, 0, 0));
  cache.Get(*solid.sprite, 12, 10, Color::White());
  // White and red at 10 × 10 and white at 12 × 10 are three entries; the two hits are the repeat
  // and the near-white tint.
  EXPECT_EQ(*solid.draws, 3);
  EXPECT_EQ(cache.Stats().entries, 3U);
  EXPECT_EQ(cache.Stats().hits, 2U);
  // The alpha of the tint belongs to the blit, not to the picture.
  cache.Get(*solid.sprite, 10, 10, Color(1, 0, 0, 0.25F));
  EXPECT_EQ(*solid.draws, 3);
}

TEST(SpriteCache, MultipliesTheTintIntoTheColours) {
  SolidSprite grey(Color(0.5F, 0.5F, 0.5F));
  SpriteCache cache;
  const CairoSurface tinted = cache.Get(*grey.sprite, 2, 2, Color(1, 0.5F, 0));
  cairo_surface_flush(tinted.Get());
  // Cairo keeps a pixel as one native 32-bit word with alpha in the top byte, then red, green and
  // blue, so shifting works on either byte order.
  const auto pixel = *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(tinted.Get()));
  EXPECT_EQ(pixel >> 24, 255U);
  // Red is 0.5 × 1 × 255, about 128; green is 0.5 × 0.5 × 255, about 64.
  EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 128, 1);
  EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 64, 1);
  EXPECT_EQ(pixel & 0xFF, 0U);
}

TEST(SpriteCache, StaysWithinItsByteBoundByDroppingTheLeastRecentlyUsed) {
  SolidSprite a(Color::White(), "a");
  SolidSprite b(Color::White(), "b");
  SolidSprite c(Color::White(), "c");
  SpriteCache cache(3 * BYTES_10X10);
  cache.Get(*a.sprite, 10, 10, Color::White());
  cache.Get(*b.sprite, 10, 10, Color::White());
  cache.Get(*c.sprite, 10, 10, Color::White());
  cache.Get(*a.sprite, 10, 10, Color::White());  // a is now the most recent; b the least
  SolidSprite d(Color::White(), "d");
  // The bound of 1200 bytes is full, so this picture must push out one entry, and that is b.
  cache.Get(*d.sprite, 10, 10, Color::White());
  EXPECT_EQ(cache.Stats().bytes, 3 * BYTES_10X10);
  EXPECT_EQ(cache.Stats().evictions, 1U);
  cache.Get(*a.sprite, 10, 10, Color::White());
  cache.Get(*c.sprite, 10, 10, Color::White());
  EXPECT_EQ(*a.draws, 1);
  EXPECT_EQ(*c.draws, 1);
  cache.Get(*b.sprite, 10, 10, Color::White());
  EXPECT_EQ(*b.draws, 2);  // evicted, drawn again
  EXPECT_LE(cache.Stats().bytes, cache.MaxBytes());

  cache.SetMaxBytes(BYTES_10X10);
  // Lowering the bound evicts at once, without waiting for the next Get.
  EXPECT_EQ(cache.Stats().entries, 1U);
}

TEST(SpriteCache, APictureLargerThanTheBoundIsDrawnButNotKeptAndEvictedOnesStayValid) {
  SolidSprite big(Color::White(), "big");
  SpriteCache cache(BYTES_10X10);
  const CairoSurface held = cache.Get(*big.sprite, 10, 10, Color::White());
  const CairoSurface huge = cache.Get(*big.sprite, 40, 40, Color::White());
  EXPECT_TRUE(huge.Ok());
  EXPECT_EQ(huge.Width(), 40);
  cache.Get(*big.sprite, 40, 40, Color::White());
  // One draw at 10 × 10 and two at 40 × 40: 6400 bytes exceed the bound of 400, so the large one
  // is drawn each time and the small entry stays.
  EXPECT_EQ(*big.draws, 3);
  EXPECT_EQ(cache.Stats().bytes, BYTES_10X10);

  cache.Clear();
  EXPECT_EQ(cache.Stats().entries, 0U);
  EXPECT_TRUE(held.Ok());  // a surface handed out outlives its entry
  EXPECT_EQ(held.Width(), 10);
}

TEST(SpriteCache, ClampsSizesToTheAllowedRange) {
  SolidSprite solid;
  SpriteCache cache;
  // Zero and negative sizes become one pixel.
  EXPECT_EQ(cache.Get(*solid.sprite, 0, -5, Color::White()).Width(), 1);
  EXPECT_EQ(cache.Get(*solid.sprite, 100000, 2, Color::White()).Width(), SpriteCache::MAX_PIXEL_SIZE);
}

}  // namespace
}  // namespace vials
