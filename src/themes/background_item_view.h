#pragma once
// BackgroundItemView: one picture of the backgrounds collection, with the frame that marks the
// current theme and the lock mark of a theme not yet unlocked. A tap raises Clicked with the
// picture shown, by which the collection knows the entry. The advert badge is never shown.

#include "platform/scene/component.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace vials {

class BackgroundItemView : public Component {
 public:
  // editor references
  void SetButton(Ref<vials::Button> button) { m_button = std::move(button); }
  void SetImage(Ref<vials::Image> image) { m_image = std::move(image); }
  void SetSelectionImage(Ref<vials::Image> image) { m_selectionImage = std::move(image); }
  void SetAdsIcon(Ref<vials::Image> icon) { _adsIcon = std::move(icon); }
  void SetLockedIcon(Ref<vials::Image> icon) { _lockedIcon = std::move(icon); }
  vials::Button* Button() const { return m_button.Get(); }
  vials::Image* Image() const { return m_image.Get(); }
  vials::Image* SelectionImage() const { return m_selectionImage.Get(); }
  vials::Image* LockedIcon() const { return _lockedIcon.Get(); }
  vials::Image* AdsIcon() const { return _adsIcon.Get(); }

  // Shows `sprite`, the frame when `selected`, the lock mark when `locked`.
  void SetupItem(const SpriteRef& sprite, bool selected, bool locked);

  // the picture now shown
  Event<const SpriteRef&> Clicked;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnClicked();

  Ref<vials::Button> m_button;
  Ref<vials::Image> m_image;
  Ref<vials::Image> m_selectionImage;
  Ref<vials::Image> _adsIcon;
  Ref<vials::Image> _lockedIcon;
  Ref<vials::Button> m_subscribedButton;
};

}  // namespace vials
