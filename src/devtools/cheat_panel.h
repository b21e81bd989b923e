#pragma once
// CheatPanel: the developer's panel behind the hidden gesture, with a text input, a validate
// button and a close button. A number jumps to that level; any other text runs the cheat whose
// key it is, letter for letter; anything else leaves the panel open with the text in place.
// Hidden once set up; ActivateCheatPanelEvent shows it, close, a level or a cheat hides it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "devtools/cheat_db.h"
#include "platform/base/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

namespace vials {

class ActivateCheatPanelEvent;

class CheatPanel : public Component {
 public:
  // The highest level the panel selects; the lowest is the first level.
  static constexpr std::int32_t MAX_LEVEL = 599;
  static constexpr std::int32_t MIN_LEVEL = 1;

  // editor values
  void SetRoot(Ref<SceneObject> root) { _root = std::move(root); }
  void SetInput(Ref<InputField> input) { _input = std::move(input); }
  void SetClose(Ref<Button> button) { _close = std::move(button); }
  void SetValidate(Ref<Button> button) { _validate = std::move(button); }
  void SetCheatDb(std::shared_ptr<CheatDb> db) { _cheatDb = std::move(db); }

  SceneObject* Root() const { return _root.Get(); }
  InputField* Input() const { return _input.Get(); }
  Button* Close() const { return _close.Get(); }
  Button* Validate() const { return _validate.Get(); }
  bool IsShown() const { return _root && _root->ActiveSelf(); }

  void Hide();
  // The text, white space trimmed from both ends, as a decimal 32-bit integer (an optional sign).
  static std::optional<std::int32_t> IsLevelCheat(std::string_view text);
  void OnValidateClick();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnActivateRequest(ActivateCheatPanelEvent& request);

  Ref<SceneObject> _root;
  Ref<InputField> _input;
  Ref<Button> _close;
  Ref<Button> _validate;
  std::shared_ptr<CheatDb> _cheatDb;
  bool m_subscribed = false;
};

}  // namespace vials
