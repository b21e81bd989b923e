#pragma once
// The haptic felt when a tube is filled. The game flow controller, which owns the haptic
// effects, implements it; the filled-tube burst holds a reference to this interface.

namespace vials {

class TubeFilledFeedback {
 public:
  virtual void OnTubeFilledVibration() = 0;

 protected:
  ~TubeFilledFeedback() = default;
};

}  // namespace vials
