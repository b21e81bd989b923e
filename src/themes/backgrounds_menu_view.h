#pragma once
// BackgroundsMenuView: the backgrounds collection's dialog — a grid with one item per entry,
// a close button, and the current theme's dialog background and font. Setup builds the items
// afresh; RefreshItems updates them in place while the dialog is open. The item views are wired
// when the dialog is activated, so Setup comes first.

#include <vector>

#include "platform/scene/component.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "themes/background_item_view.h"
#include "themes/background_object.h"
#include "themes/font_controller.h"

namespace vials {

class BackgroundsMenuView : public Component {
 public:
  // editor references
  void SetItemViewTemplate(Template<BackgroundItemView> itemTemplate) { m_itemViewTemplate = std::move(itemTemplate); }
  void SetGridLayoutGroup(Ref<vials::GridLayoutGroup> grid) { m_gridLayoutGroup = std::move(grid); }
  void SetCloseButton(Ref<Button> button) { m_closeButton = std::move(button); }
  void SetBackgroundImage(Ref<Image> image) { m_backgroundImage = std::move(image); }
  void SetFontController(Ref<vials::FontController> controller) { m_fontController = std::move(controller); }
  Button* CloseButton() const { return m_closeButton.Get(); }
  Image* BackgroundImage() const { return m_backgroundImage.Get(); }

  // the item views, in the order of the entries
  const std::vector<Ref<BackgroundItemView>>& Items() const { return m_items; }

  // The theme's looks, then one new item per entry (the old ones destroyed).
  void Setup(const std::vector<BackgroundObject>& entries, const ThemeRef& current);
  // The dialog background and the labels' font of `theme`.
  void RefreshTheme(const ThemeRef& theme);
  // The items in place: frame on the entries of `theme`, lock marks on locked ones.
  void RefreshItems(const std::vector<BackgroundObject>& entries, const ThemeRef& theme);

  Event<const SpriteRef&> Clicked;  // a picture was tapped
  Event<> Closed;                   // the close button was tapped

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnItemClicked(const SpriteRef& sprite);
  void OnCloseClicked();

  Template<BackgroundItemView> m_itemViewTemplate;
  Ref<vials::GridLayoutGroup> m_gridLayoutGroup;
  Ref<Button> m_closeButton;
  Ref<Image> m_backgroundImage;
  Ref<vials::FontController> m_fontController;
  std::vector<Ref<BackgroundItemView>> m_items;

  // what OnEnable subscribed to, so OnDisable removes exactly that
  Ref<Button> m_subscribedClose;
  std::vector<Ref<BackgroundItemView>> m_subscribedItems;
};

}  // namespace vials
