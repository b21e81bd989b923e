#pragma once
// The browser's sound and vibration. Sound goes through WebAudio, which a page may start only
// after the player's first tap: until then voices are remembered, not heard, and the page
// resumes the audio context at that tap. Haptics are navigator.vibrate where the browser has
// it (phones, mostly); elsewhere nothing plays, and every request is still traced.

#include <unordered_map>

#include "platform/services/audio.h"
#include "platform/services/haptics.h"

namespace vials {

class WebAudioDevice final : public AudioDevice {
 public:
  std::string Name() const override { return "webaudio"; }

 protected:
  void StartVoice(int voice, const AudioClipPtr& clip, double offsetSeconds, bool loop, float volume) override;
  void StopVoice(int voice) override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetOutputPaused(bool paused) override;

 private:
  int ClipId(const AudioClipPtr& clip);

  std::unordered_map<const AudioClip*, int> m_clips;  // handed to the page once each
  std::vector<AudioClipPtr> m_held;                   // kept alive while the page has them
};

class WebHapticsDevice final : public HapticsDevice {
 public:
  std::string Name() const override { return "vibrate"; }
  void Transient(const TransientHaptic& effect) override;
  void Continuous(const ContinuousHaptic& effect) override;
  void Pattern(const HapticPattern& effect) override;
  void Vibrate() override;
};

}  // namespace vials
