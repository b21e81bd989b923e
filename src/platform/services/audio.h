#pragma once
// Audio: clips (PCM in memory), sources that play them, and the device that turns the sources
// into sound. The device keeps every source's clock itself, advanced once per frame from the
// frame clock, so a silent headless run and a real output report the same positions; a backend
// only makes (or does not make) the sound.
//
//   AudioClip          immutable samples, shared by the sources that play it
//   AudioSource        a component: clip, volume, loop, Play/Stop, IsPlaying, Time
//   AudioDevice        the output: Current()/Install, Advance(seconds), PauseAll/ResumeAll
//   HeadlessAudioDevice  silent; positions still advance
//
// Every Play, Stop, PauseAll and ResumeAll is offered to the trace as a "sound" line
// (source, op, clip). Natural ends and implicit stops (deactivation) are not calls and are not
// traced.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace vials {

class AudioClip {
 public:
  // `samples` are interleaved frames of `channels` values in -1..1.
  // Throws ArgumentOutOfRangeError for a sample rate or channel count below 1, ArgumentError
  // for a sample count that is not whole frames or a sample that is not finite.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

  const std::string& Name() const { return m_name; }
  int SampleRate() const { return m_sampleRate; }
  int Channels() const { return m_channels; }
  const std::vector<float>& Samples() const { return m_samples; }
  std::size_t Frames() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
  // Seconds; a source that plays to the end reports exactly this as its time.
  float Length() const { return m_length; }

 private:
  std::string m_name;
  int m_sampleRate;
  int m_channels;
  std::vector<float> m_samples;
  float m_length;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioDevice;

class AudioSource : public Component {
 public:
  explicit AudioSource(std::string name = "AudioSource");
  ~AudioSource() override;

  // the name shown in the trace
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  // Changing the clip stops the source (silently) and rewinds it.
  const AudioClipPtr& Clip() const { return m_clip; }
  void SetClip(AudioClipPtr clip);

  // 0..1; values outside are clamped.
  float Volume() const { return m_volume; }
  void SetVolume(float volume);

  bool Loop() const { return m_loop; }
  void SetLoop(bool loop);

  // From the start of the clip; with no clip nothing plays (the call is still traced).
  void Play();
  // Silences the source and rewinds it to 0.
  void Stop();
  // True from Play until Stop or the end of a clip that does not loop. A source held by
  // AudioDevice::PauseAll still counts as playing.
  bool IsPlaying() const { return m_playing; }

  // Position in the clip, seconds. Setting it moves a playing source there; a value outside
  // 0..Length (or not finite) is an ArgumentOutOfRangeError. With no clip it stays 0.
  float Time() const { return static_cast<float>(m_time); }
  void SetTime(float seconds);

 protected:
  // An inactive source is silent, as with any scene object switched off.
  void OnDisable() override;

 private:
  friend class AudioDevice;

  void Restart();  // hands the current state to the device's voice
  void Advance(double seconds);

  std::string m_name;
  AudioClipPtr m_clip;  // may be none
  float m_volume = 1.0f;
  bool m_loop = false;
  bool m_playing = false;
  double m_time = 0.0;  // seconds into m_clip; kept while paused
  AudioDevice* m_device = nullptr;  // none once the device it was made on has gone
  int m_voice = -1;                 // this source's slot on m_device
};

class AudioDevice {
 public:
  AudioDevice() = default;
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The output every new source plays through: a silent headless device until a backend is
  // installed.
  static AudioDevice& Current();
  // Makes `device` current (a fresh headless device when null). Existing sources move to it
  // with their clip, position, pause and playing state; those playing go on from where they are.
  static void Install(std::unique_ptr<AudioDevice> device);

  // Once per frame, with the frame time: advances every playing source unless the output is
  // paused. A source that does not loop stops at the end of its clip (its time stays at the
  // clip's length); a looping one wraps. Negative or non-finite seconds: ArgumentOutOfRangeError.
  void Advance(double seconds);

  // The sound switch: holds every source where it is (playing ones stay playing, silent, and
  // their positions stand still) until ResumeAll. Sources started meanwhile wait too.
  void PauseAll();
  void ResumeAll();
  bool IsPaused() const { return m_paused; }

  // "headless", "sdl", ...
  virtual std::string Name() const = 0;

 protected:
  // Backend hooks. A voice is a small id, one per source, reused after the source is gone.
  // Start replaces whatever the voice was playing.
  virtual void StartVoice(int voice, const AudioClipPtr& clip, double offsetSeconds, bool loop,
                          float volume) = 0;
  virtual void StopVoice(int voice) = 0;
  virtual void SetVoiceVolume(int voice, float volume) = 0;
  virtual void SetOutputPaused(bool paused) = 0;
  // The voice's source is gone.
  virtual void ReleaseVoice(int voice) { StopVoice(voice); }
  // Upkeep once per Advance, after the clocks moved.
  virtual void Tick() {}

 private:
  friend class AudioSource;

  void Attach(AudioSource* source);
  void Detach(AudioSource* source);

  std::vector<AudioSource*> m_voices;  // index = voice id; none where a source has gone
  bool m_paused = false;
};

// Plays nothing; the clocks still run.
class HeadlessAudioDevice final : public AudioDevice {
 public:
  std::string Name() const override { return "headless"; }

 protected:
  void StartVoice(int, const AudioClipPtr&, double, bool, float) override {}
  void StopVoice(int) override {}
  void SetVoiceVolume(int, float) override {}
  void SetOutputPaused(bool) override {}
};

}  // namespace vials
