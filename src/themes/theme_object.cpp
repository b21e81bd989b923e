/*
 * Takes over a theme's looks at construction; its id and unlocked state come later, from Init.
 */
#include "themes/theme_object.h"

#include "generation/app_settings.h"

namespace vials {

ThemeObject::ThemeObject(std::string name, SpriteRef background_, SpriteRef image_, SpriteRef dialogsBackground_,
                         FontAsset boogalooFontAsset_, FontAsset atmaFontAsset_)
    : background(std::move(background_)),
      image(std::move(image_)),
      dialogsBackground(std::move(dialogsBackground_)),
      boogalooFontAsset(std::move(boogalooFontAsset_)),
      atmaFontAsset(std::move(atmaFontAsset_)),
      m_name(std::move(name)) {}

// The unlock state is copied, so a later change in AppSettings does not reach this object by
// itself.
void ThemeObject::Init(int id) {
  _id = id;
  _unlocked = AppSettings::IsThemeUnlocked(id);
}

}  // namespace vials
