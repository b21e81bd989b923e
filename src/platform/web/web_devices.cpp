#include "platform/web/web_devices.h"

#include <algorithm>
#include <vector>

#include "platform/web/web_canvas.h"

namespace vials {

int WebAudioDevice::ClipId(const AudioClipPtr& clip) {
  auto found = m_clips.find(clip.get());
  if (found != m_clips.end()) return found->second;
  const int id = static_cast<int>(m_held.size());
  m_held.push_back(clip);
  vials_audio_clip(id, clip->Samples().data(), static_cast<int>(clip->Frames()), clip->Channels(),
                   clip->SampleRate());
  m_clips.emplace(clip.get(), id);
  return id;
}

void WebAudioDevice::StartVoice(int voice, const AudioClipPtr& clip, double offsetSeconds, bool loop, float volume) {
  if (!clip) {
    vials_audio_stop(voice);
    return;
  }
  vials_audio_start(voice, ClipId(clip), offsetSeconds, loop ? 1 : 0, volume);
}

void WebAudioDevice::StopVoice(int voice) { vials_audio_stop(voice); }
void WebAudioDevice::SetVoiceVolume(int voice, float volume) { vials_audio_volume(voice, volume); }
void WebAudioDevice::SetOutputPaused(bool paused) { vials_audio_pause(paused ? 1 : 0); }

namespace {

// A short buzz for each kind of tap, in milliseconds: phones' vibrators have one strength.
int PulseMs(HapticType type) {
  switch (type) {
    case HapticType::Selection: return 8;
    case HapticType::LightImpact:
    case HapticType::SoftImpact: return 12;
    case HapticType::MediumImpact:
    case HapticType::RigidImpact: return 20;
    case HapticType::HeavyImpact: return 30;
    case HapticType::Success: return 25;
    case HapticType::Warning: return 35;
    case HapticType::Failure: return 45;
    case HapticType::None: return 0;
  }
  return 0;
}

void Pulse(int ms) {
  if (ms > 0) vials_vibrate(&ms, 1);
}

}  // namespace

void WebHapticsDevice::Transient(const TransientHaptic& effect) { Pulse(PulseMs(effect.type)); }

void WebHapticsDevice::Continuous(const ContinuousHaptic& effect) {
  if (effect.intensity <= 0.0F || effect.duration <= 0.0F) return;
  Pulse(static_cast<int>(effect.duration * 1000.0F));
}

// The waveform's steps as on-off pairs: a step of any strength buzzes, a zero step rests. One
// pass only: the page cannot stop a repeating pattern on its own.
void WebHapticsDevice::Pattern(const HapticPattern& effect) {
  const VibrationWaveform& wave = effect.waveform;
  std::vector<int> steps;
  bool on = false;
  for (std::size_t i = 0; i < wave.durations.size() && i < wave.strengths.size(); ++i) {
    const bool buzz = wave.strengths[i] > 0;
    const int ms = static_cast<int>(std::clamp<std::int64_t>(wave.durations[i], 0, 10000));
    if (buzz == on && !steps.empty()) {
      steps.back() += ms;
    } else {
      if (steps.empty() && !buzz) steps.push_back(0);  // the list starts with a vibration
      steps.push_back(ms);
      on = buzz;
    }
  }
  if (steps.empty()) {
    Pulse(PulseMs(effect.olderDeviceType));
    return;
  }
  vials_vibrate(steps.data(), static_cast<int>(steps.size()));
}

void WebHapticsDevice::Vibrate() { Pulse(400); }

}  // namespace vials
