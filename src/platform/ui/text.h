#pragma once
// Text: a label laid out in its rectangle with a font asset, a size and an alignment, drawn
// through the painter's text cache (a label is rasterised again only when it changes). With a
// minimum font size it fits its rectangle whatever the language: smaller, never outside.

#include <string>

#include "platform/render/text_renderer.h"
#include "platform/ui/graphic.h"

namespace vials {

class Text : public Graphic {
 public:
  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }

  const FontAsset& Font() const { return m_style.font; }
  void SetFont(FontAsset font) { m_style.font = std::move(font); }
  // em size in canvas units
  double FontSize() const { return m_style.size; }
  void SetFontSize(double size) { m_style.size = size; }
  TextAlignH HorizontalAlignment() const { return m_style.horizontal; }
  TextAlignV VerticalAlignment() const { return m_style.vertical; }
  void SetAlignment(TextAlignH horizontal, TextAlignV vertical) {
    m_style.horizontal = horizontal;
    m_style.vertical = vertical;
  }
  bool Wrap() const { return m_style.wrap; }
  void SetWrap(bool wrap) { m_style.wrap = wrap; }
  // Above 0 the label fits its rectangle: it shrinks towards this em size rather than leave it,
  // and breaks lines only between words (TextStyle::minSize).
  double MinFontSize() const { return m_style.minSize; }
  void SetMinFontSize(double size) { m_style.minSize = size; }
  // The whole style (outline, shadow); its colour is ignored: the graphic's colour is drawn.
  const TextStyle& Style() const { return m_style; }
  void SetStyle(const TextStyle& style) { m_style = style; }

  void Collect(const DrawContext& context, std::vector<DrawCommand>& out) override;

 private:
  std::string m_text;
  TextStyle m_style;
};

}  // namespace vials
