/*
 * Gives every label in the list that still exists the same font.
 */
#include "themes/font_controller.h"

namespace vials {

void FontController::Setup(const FontAsset& font) {
  for (const Ref<Text>& text : m_texts) {
    if (Text* label = text.Get()) label->SetFont(font);
  }
}

}  // namespace vials
