#pragma once
// What the game flow and the backgrounds collection know of each other, as interfaces, since the
// flow is built on the themes and not the other way round: the flow opens the collection from
// the settings menu's background button, and the collection opens the settings menu again when
// it closes.

namespace vials {

class BackgroundsCollection {
 public:
  virtual void ShowBackgroundsCollection() = 0;
  // Closes the dialog without bringing the settings menu back (another dialog takes the layer).
  virtual void CloseBackgroundsCollection() = 0;

 protected:
  ~BackgroundsCollection() = default;
};

class SettingsMenuHost {
 public:
  virtual void ShowMenu() = 0;

 protected:
  ~SettingsMenuHost() = default;
};

}  // namespace vials
