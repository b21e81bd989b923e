#pragma once
// What the level view asks of the tap handling over its tubes (the tube selection, which lives
// in the interaction layer): let go of the old views before they are destroyed, and listen to
// the new ones once they exist.

namespace vials {

class SelectionControl {
 public:
  // Subscribes to every tube view of the level.
  virtual void Enable() = 0;
  // Stops what runs over the tube views and unsubscribes from them.
  virtual void Disable() = 0;

 protected:
  ~SelectionControl() = default;
};

}  // namespace vials
