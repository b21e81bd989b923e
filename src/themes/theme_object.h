#pragma once
// ThemeObject: one theme's looks — the game screen's background, an optional decorative picture
// over it, the dialogs' background, the dialog font and the level number font — plus its run-time
// id (its index in the theme list) and unlocked state. A theme is known in the preference store by
// its asset name, so asset names are unique.

#include <string>

#include "platform/base/color.h"

#include "platform/render/sprite.h"
#include "platform/render/text_renderer.h"

namespace vials {

class ThemeObject {
 public:
  ThemeObject() = default;
  ThemeObject(std::string name, SpriteRef background, SpriteRef image, SpriteRef dialogsBackground,
              FontAsset boogalooFontAsset, FontAsset atmaFontAsset);

  // the asset name
  const std::string& Name() const { return m_name; }

  // the asset's looks
  SpriteRef background;
  SpriteRef image;  // may be none: no decorative picture
  SpriteRef dialogsBackground;
  FontAsset boogalooFontAsset;  // dialog texts and hints
  FontAsset atmaFontAsset;      // the level number
  // The level title's fill and outline over this theme's background: light on a dark
  // background, dark on a light one, so that it reads at a glance.
  Color titleColor = Color::White();
  Color titleOutlineColor{0.16F, 0.12F, 0.28F, 0.55F};

  bool Unlocked() const { return _unlocked; }
  int Id() const { return _id; }

  // Takes its index in the theme list and reads whether that id is unlocked.
  void Init(int id);
  // Unlocked in memory only; the caller stores the unlock.
  void ForceUnlock() { _unlocked = true; }

 private:
  std::string m_name;
  // run-time state, never authored
  bool _unlocked = false;
  int _id = 0;
};

}  // namespace vials
