/*
 * Matches a segment's colour to a shape and picks an ink that stands out on it. ShowColor fixes
 * sprite and ink at the time of the call, while Collect asks the shared switch at each draw.
 * Switching therefore needs no new ShowColor, but a table replaced through Setup does.
 */
#include "presentation/segment_symbols.h"

#include <cmath>

namespace vials {

namespace {

// Colours read back from level text differ from the palette's by float rounding only.
constexpr float SAME_CHANNEL = 1.0F / 255.0F;

// Alpha is not compared, so a translucent copy of a palette colour still matches.
bool SameColor(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) <= SAME_CHANNEL && std::abs(a.g - b.g) <= SAME_CHANNEL &&
         std::abs(a.b - b.b) <= SAME_CHANNEL;
}

}  // namespace

void SegmentSymbols::Setup(std::vector<Color> palette, std::vector<SpriteRef> shapes) {
  m_palette = std::move(palette);
  m_shapes = std::move(shapes);
}

SpriteRef SegmentSymbols::ShapeFor(const Color& color) const {
  // The shorter list ends the search, and the first entry within the tolerance wins.
  for (std::size_t i = 0; i < m_palette.size() && i < m_shapes.size(); ++i) {
    if (SameColor(m_palette[i], color)) return m_shapes[i];
  }
  return nullptr;
}

Color SegmentSymbols::InkFor(const Color& color) {
  // Relative luminance of the sRGB colour: above about a half, white loses its edge.
  auto linear = [](float c) {
    return c <= 0.04045F ? c / 12.92F : std::pow((c + 0.055F) / 1.055F, 2.4F);
  };
  const float luminance = 0.2126F * linear(color.r) + 0.7152F * linear(color.g) + 0.0722F * linear(color.b);
  // Mid grey (0.5 in each channel) comes to about 0.21 and gets white; pure yellow comes to about
  // 0.93 and gets the dark ink.
  return luminance > 0.45F ? Color{0.10F, 0.12F, 0.22F, 0.92F} : Color::White();
}

void SegmentSymbolRenderer::ShowColor(const vials::Color& color) {
  const SegmentSymbols* symbols = m_symbols.Get();
  SetSprite(symbols != nullptr ? symbols->ShapeFor(color) : nullptr);
  SetColor(SegmentSymbols::InkFor(color));
}

bool SegmentSymbolRenderer::Drawn() const {
  const SegmentSymbols* symbols = m_symbols.Get();
  return symbols != nullptr && symbols->Shown() && GetSprite() != nullptr;
}

void SegmentSymbolRenderer::Collect(const DrawContext& context, std::vector<DrawCommand>& out) {
  if (Drawn()) SpriteRenderer::Collect(context, out);
}

}  // namespace vials
