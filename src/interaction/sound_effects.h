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
  // A pour's stream starts in `seconds`: the start clip, timed to end as the stream begins.
  virtual void PlayPouringLeadIn(float seconds) = 0;
  // A pour's stream starts (the running pour, for as long as the stream lasts; the start clip
  // too when no lead-in came) / ends (the end clip).
  virtual void PlayPouringEffect() = 0;
  virtual void StopPouringEffect() = 0;

 protected:
  ~SoundEffects() = default;
};

}  // namespace vials
