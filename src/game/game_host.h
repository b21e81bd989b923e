#pragma once
// GameHost: what the script runner and the window drive — a built scene with the game's
// targets. The demo scene and the game scenes implement it.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/math.h"

namespace vials {

class Scene;
class SceneObject;
struct DeveloperTools;
struct Options;

class GameHost {
 public:
  virtual ~GameHost() = default;

  virtual Scene& GetScene() = 0;
  // The object a script target names: an alias of this scene ("tube:2", "menu") or a scene
  // path ("Canvas/MenuButton"); none when it names nothing live.
  virtual SceneObject* ResolveTarget(const std::string& target);
  // The current level as level JSON; none in a scene without a level.
  virtual std::optional<std::string> DumpLevel() { return std::nullopt; }
  // The tutorial hint on screen and where it stands among the tubes, for `dump hint`: none in
  // a scene without hints.
  virtual std::optional<nlohmann::json> DumpHint() { return std::nullopt; }
  // The developer's tools (the frame-rate label's F3); none in a scene without them.
  virtual DeveloperTools* Tools() { return nullptr; }
  // Where the tubes, controls and labels lie in a frame of this size, for `dump layout` (see
  // game/layout_dump.h): none in a scene without a level.
  virtual std::optional<nlohmann::json> DumpLayout(int /*width*/, int /*height*/) { return std::nullopt; }
  // Every pour in flight as it stands in a frame of this size, for `dump pour`: none in a scene
  // without a board.
  virtual std::optional<nlohmann::json> DumpPour(int /*width*/, int /*height*/) { return std::nullopt; }
};

enum class GameVariant;

// The scene the options ask for: the game in `variant`, or, with --demo, the engine's demo scene.
std::unique_ptr<GameHost> MakeGameHost(const Options& options, GameVariant variant);

// The game a window opens: --variant, else the player's stored choice, else the liquid game. A
// stored value that names no game is reported and played as the liquid game.
GameVariant WindowVariant(const Options& options);
// The game a script plays: --variant, else the balls game (a script's meaning never depends on
// a stored choice).
GameVariant ScriptVariant(const Options& options);

}  // namespace vials
