#pragma once
// LevelNumberView: the level number over the board. Its localized label takes the view's number
// as argument {0} ("Level {0}"); every set of LevelNumber re-renders it, the same value included.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/localized_text.h"
#include "themes/font_controller.h"

namespace vials {

class LevelNumberView : public Component {
 public:
  int LevelNumber() const { return m_levelNumber; }
  // Disables the localized label, stores the number and enables the label again (it renders).
  void SetLevelNumber(int levelNumber);
  void SetFont(const FontAsset& font);

  // editor references; the localized label gets this view as its argument source
  void SetLocalizeEvent(Ref<LocalizedText> localizeEvent);
  void SetFontController(Ref<vials::FontController> controller) { m_fontController = std::move(controller); }

 private:
  void AppendArguments(std::vector<std::string>& arguments);

  int m_levelNumber = 0;
  Ref<LocalizedText> m_localizeEvent;
  Ref<vials::FontController> m_fontController;
};

}  // namespace vials
