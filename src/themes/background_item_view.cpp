#include "themes/background_item_view.h"

namespace vials {

void BackgroundItemView::SetupItem(const SpriteRef& sprite, bool selected, bool /*locked*/) {
  if (vials::Image* image = m_image.Get()) image->SetSprite(sprite);
  if (vials::Image* frame = m_selectionImage.Get()) frame->SetEnabled(selected);
  // Every unlock is free and happens on the tap: a padlock or an advert badge would tell the
  // player that a picture costs something, so locked entries look like the others.
  if (vials::Image* lock = _lockedIcon.Get()) lock->SetEnabled(false);
  if (vials::Image* badge = _adsIcon.Get()) badge->SetEnabled(false);
}

void BackgroundItemView::OnEnable() {
  m_subscribedButton = m_button;
  if (vials::Button* button = m_subscribedButton.Get()) button->Clicked.Subscribe<&BackgroundItemView::OnClicked>(this);
}

void BackgroundItemView::OnDisable() {
  if (vials::Button* button = m_subscribedButton.Get()) button->Clicked.Unsubscribe<&BackgroundItemView::OnClicked>(this);
  m_subscribedButton = nullptr;
}

void BackgroundItemView::OnClicked() {
  const vials::Image* image = m_image.Get();
  if (image == nullptr || !Clicked.HasHandlers()) return;
  // A copy: the handlers refresh this very image while they run.
  const SpriteRef sprite = image->GetSprite();
  Clicked.Raise(sprite);
}

}  // namespace vials
