/*
 * Supplies a localized label with its number on demand: the label is given AppendArguments as its
 * source, so the number must be stored before the label is enabled again.
 */
#include "flow/level_number_view.h"

namespace vials {

void LevelNumberView::SetLevelNumber(int levelNumber) {
  LocalizedText* label = m_localizeEvent.Get();
  if (label != nullptr) label->SetEnabled(false);
  m_levelNumber = levelNumber;
  if (label != nullptr) label->SetEnabled(true);
}

void LevelNumberView::SetFont(const FontAsset& font) {
  if (vials::FontController* fonts = m_fontController.Get()) fonts->Setup(font);
}

void LevelNumberView::SetLocalizeEvent(Ref<LocalizedText> localizeEvent) {
  m_localizeEvent = std::move(localizeEvent);
  if (LocalizedText* label = m_localizeEvent.Get()) {
    label->SetArgumentSource(LocalizedText::ArgumentSource::Of<&LevelNumberView::AppendArguments>(this));
  }
}

void LevelNumberView::AppendArguments(std::vector<std::string>& arguments) {
  // The first argument pushed is the one that {0} names, so the number has to stay first.
  arguments.push_back(std::to_string(m_levelNumber));
}

}  // namespace vials
