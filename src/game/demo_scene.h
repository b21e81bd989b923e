#pragma once
// A small scene of the engine's own (a background, glasses with balls, a burst, a tilting glass
// that pours a stream with a splash into the middle one when tilted far enough):
// what `vials script --demo` shows, and what the engine's end-to-end tests drive.

#include <memory>

#include "game/game_host.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/scene.h"

namespace vials {

class DemoScene : public GameHost {
 public:
  DemoScene();
  Scene& GetScene() override { return m_scene; }

 private:
  SpriteLibrary m_sprites;
  Scene m_scene;
};

}  // namespace vials
