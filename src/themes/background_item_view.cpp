#include "themes/background_item_view.h"

namespace vials {

void BackgroundItemView::SetupItem(const SpriteRef& sprite, bool selected, bool locked) {
  if (vials::Image* image = m_image.Get()) image->SetSprite(sprite);
  if (vials::Image* frame = m_selectionImage.Get()) frame->SetEnabled(selected);
  if (vials::Image* lock = _lockedIcon.Get()) lock->SetEnabled(locked);
  // Every unlock is free, so no entry ever carries the advert badge.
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
