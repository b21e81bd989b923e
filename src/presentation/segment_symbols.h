#pragma once
// Colour symbols: a simple shape for each palette colour, drawn over every ball and liquid
// layer while the player has them switched on, so that colours tell apart without their hue.
// SegmentSymbols is the board's one switch and its colour-to-shape table; every segment carries
// a SegmentSymbolRenderer that asks it at draw time, so switching shows or hides the shapes on
// every segment at once, also on segments made later (a new level, an extra tube, a flying
// ball, a pour's proxies).

#include <vector>

#include "platform/base/color.h"
#include "platform/base/ref.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"

namespace vials {

class SegmentSymbols : public Component {
 public:
  // The palette and its shapes, one each, in the palette's order; a colour past the shapes has none.
  void Setup(std::vector<Color> palette, std::vector<SpriteRef> shapes);

  bool Shown() const { return m_shown; }
  void SetShown(bool shown) { m_shown = shown; }

  // The shape of the palette colour `color` is (to within a rounding of its channels), or none.
  SpriteRef ShapeFor(const Color& color) const;
  // What the shape is drawn in over `color`: white over a dark or saturated colour, a deep ink over
  // a pale one, where white would vanish.
  static Color InkFor(const Color& color);

 private:
  std::vector<Color> m_palette;
  std::vector<SpriteRef> m_shapes;
  bool m_shown = false;
};

// The symbol over one segment: a child of the segment's picture, so it moves, tilts and is
// clipped with it. It draws only while its board's symbols are shown.
class SegmentSymbolRenderer : public SpriteRenderer {
 public:
  const Ref<SegmentSymbols>& Symbols() const { return m_symbols; }
  void SetSymbols(Ref<SegmentSymbols> symbols) { m_symbols = std::move(symbols); }

  // Picks the shape and ink for a segment of `color`.
  void ShowColor(const vials::Color& color);
  // Drawn now: shown on its board and with a shape for its colour.
  bool Drawn() const;

  void Collect(const DrawContext& context, std::vector<DrawCommand>& out) override;

 private:
  Ref<SegmentSymbols> m_symbols;
};

}  // namespace vials
