#pragma once
// FontController: sets one font on a group of text labels (a dialog's, the level number's, a
// hint's), in list order.

#include <vector>

#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/text.h"

namespace vials {

class FontController : public Component {
 public:
  std::vector<Ref<Text>>& Texts() { return m_texts; }
  const std::vector<Ref<Text>>& Texts() const { return m_texts; }

  // Labels destroyed since they were listed are passed over.
  void Setup(const FontAsset& font);

 private:
  std::vector<Ref<Text>> m_texts;
};

}  // namespace vials
