#pragma once
// The sound-effect calls of the board and the game flow. The audio layer's effects controller
// implements them; the animations and the burst hold a reference to this interface.

namespace vials {

class SoundEffects {
 public:
  // a tube is lifted
  virtual void PlaySelectedEffect() = 0;
  // a lowering has finished
  virtual void PlayUnselectedEffect() = 0;
  // a tube has been filled
  virtual void PlayTubeFilledEffect() = 0;
  // the level-complete crackers
  virtual void PlayFireworksEffect() = 0;
  // a pour's stream starts / ends
  virtual void PlayPouringEffect() = 0;
  virtual void StopPouringEffect() = 0;

 protected:
  ~SoundEffects() = default;
};

}  // namespace vials
