#pragma once
// Sound through SDL2_mixer: one mixer channel per audio source. The clocks stay AudioDevice's
// (the frame clock), so the mixer is only told what to start, stop, loop, and pause, and a
// source reads the same position here as on the headless device.
//
// Sources made before it is installed move over to it. Replace it (AudioDevice::Install(nullptr))
// before SDL_Quit: the device closes the mixer and the audio subsystem it opened.

#include <map>
#include <memory>
#include <vector>

#include "platform/services/audio.h"

struct Mix_Chunk;

namespace vials {

class SdlAudioDevice final : public AudioDevice {
 public:
  // The default output. Without one (no driver, no device, SDL_AUDIODRIVER naming nothing
  // usable) it writes one line to stderr and returns a silent headless device: the game never
  // fails for want of sound.
  static std::unique_ptr<AudioDevice> Open();

  ~SdlAudioDevice() override;

  std::string Name() const override { return "sdl"; }

  // the mixer's format, for tests and the log
  int Frequency() const { return m_frequency; }
  int OutputChannels() const { return m_channels; }
  // mixer channels playing (paused ones included) and paused
  int PlayingChannels() const;
  int PausedChannels() const;

 protected:
  void StartVoice(int voice, const AudioClipPtr& clip, double offsetSeconds, bool loop, float volume) override;
  void StopVoice(int voice) override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetOutputPaused(bool paused) override;
  void ReleaseVoice(int voice) override;
  void Tick() override;

 private:
  SdlAudioDevice(int frequency, unsigned format, int channels);

  // A clip in the mixer's own format, kept for as long as the device (clips are few and
  // long-lived; holding the clip keeps its address from being reused for another).
  struct Converted {
    AudioClipPtr clip;
    std::vector<unsigned char> bytes;
  };
  struct Channel {
    Mix_Chunk* chunk = nullptr;          // what the channel plays; freed on the next start
    const Converted* sound = nullptr;
    bool loopFromStart = false;          // a loop started mid-clip: rewind when the tail ends
  };

  const Converted& Convert(const AudioClipPtr& clip);
  Channel& Use(int voice);
  void Halt(int voice);

  int m_frequency;
  unsigned m_format;
  int m_channels;
  int m_frameBytes;
  std::map<const AudioClip*, Converted> m_converted;
  std::vector<Channel> m_mixerChannels;  // index = voice = mixer channel
};

}  // namespace vials
