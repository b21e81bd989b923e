/*
 * Tracks whether each source plays and where it is, and mirrors that onto numbered voices of the
 * current device. A source takes a slot when constructed and gives it up when destroyed; in
 * between, its setters keep its fields and its voice in step. Source and device point at each
 * other without owning, so whichever goes first clears the other's pointer. Positions are computed
 * here and not read back from the backend.
 */
#include "platform/services/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/base/errors.h"
#include "platform/base/trace.h"

namespace vials {

namespace {

// Built on first use, so a source constructed during static initialisation already finds a device.
// Install replaces the device through the returned reference.
std::unique_ptr<AudioDevice>& CurrentDevice() {
  static std::unique_ptr<AudioDevice> device = std::make_unique<HeadlessAudioDevice>();
  return device;
}

void TraceSound(const std::string& source, const char* op, const AudioClipPtr& clip) {
  if (!Trace::Enabled()) return;
  Trace::Emit("sound", {{"source", source}, {"op", op}, {"clip", clip ? clip->Name() : ""}});
}

}  // namespace

// [SECTION] AudioClip

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : m_name(std::move(name)), m_sampleRate(sampleRate), m_channels(channels), m_samples(std::move(samples)) {
  if (sampleRate < 1) throw ArgumentOutOfRangeError("sampleRate");
  if (channels < 1) throw ArgumentOutOfRangeError("channels");
  // The channel check has to come first, since this divides by it. Five samples for two channels
  // leave a remainder of 1 and are refused.
  if (m_samples.size() % static_cast<std::size_t>(channels) != 0) {
    throw ArgumentError("The sample count is not a whole number of frames.", "samples");
  }
  for (float sample : m_samples) {
    if (!std::isfinite(sample)) throw ArgumentError("A sample is not a finite number.", "samples");
  }
  m_length = static_cast<float>(static_cast<double>(Frames()) / sampleRate);
}

// [SECTION] AudioSource

AudioSource::AudioSource(std::string name) : m_name(std::move(name)) { AudioDevice::Current().Attach(this); }

AudioSource::~AudioSource() {
  if (m_device != nullptr) m_device->Detach(this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == m_clip) return;
  if (m_playing && m_device != nullptr) m_device->StopVoice(m_voice);
  m_clip = std::move(clip);
  m_playing = false;
  m_time = 0.0;
}

void AudioSource::SetVolume(float volume) {
  // std::clamp would pass NaN through, because its comparisons with NaN are false.
  m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (m_playing && m_device != nullptr) m_device->SetVoiceVolume(m_voice, m_volume);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == m_loop) return;
  m_loop = loop;
  // The loop flag reaches a voice only through StartVoice, so a playing one is started again from
  // its current position.
  if (m_playing) Restart();
}

void AudioSource::Play() {
  TraceSound(m_name, "play", m_clip);
  m_time = 0.0;
  m_playing = m_clip != nullptr;
  if (m_playing) Restart();
}

void AudioSource::Stop() {
  TraceSound(m_name, "stop", m_clip);
  if (m_playing && m_device != nullptr) m_device->StopVoice(m_voice);
  m_playing = false;
  m_time = 0.0;
}

void AudioSource::SetTime(float seconds) {
  // With no clip the length counts as 0: a time of 0 is accepted and does nothing, while 0.5
  // throws.
  const float length = m_clip ? m_clip->Length() : 0.0f;
  if (!std::isfinite(seconds) || seconds < 0.0f || seconds > length) {
    throw ArgumentOutOfRangeError("seconds", "The time must lie between 0 and the clip's length.");
  }
  if (!m_clip) return;
  m_time = seconds;
  if (m_playing) Restart();
}

void AudioSource::OnDisable() {
  if (m_playing && m_device != nullptr) m_device->StopVoice(m_voice);
  m_playing = false;
  m_time = 0.0;
}

void AudioSource::Restart() {
  if (m_device != nullptr) m_device->StartVoice(m_voice, m_clip, m_time, m_loop, m_volume);
}

void AudioSource::Advance(double seconds) {
  if (!m_playing) return;
  // A playing source has a clip, since Play requires one and SetClip clears m_playing, so no null
  // check is needed.
  const double length = m_clip->Length();
  m_time += seconds;
  if (m_time < length) return;
  // In a 2 second loop, 1.9 plus 0.3 gives 2.2 and wraps to 0.2. The length test keeps an empty
  // clip away from fmod, where a zero divisor yields NaN.
  if (m_loop && length > 0.0) {
    m_time = std::fmod(m_time, length);
  } else {
    // The backend lets the sound run out by itself; the clock says where it ended.
    m_time = length;
    m_playing = false;
  }
}

// [SECTION] AudioDevice

AudioDevice::~AudioDevice() {
  for (AudioSource* source : m_voices) {
    if (source != nullptr) source->m_device = nullptr;
  }
}

AudioDevice& AudioDevice::Current() { return *CurrentDevice(); }

// Moves the slot table over whole, so each m_voice stays valid on the new device. The old table
// must be empty before the old device is destroyed at the end, or its destructor would null the
// m_device pointers just set.
void AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
  if (!device) device = std::make_unique<HeadlessAudioDevice>();
  std::unique_ptr<AudioDevice>& current = CurrentDevice();
  AudioDevice& old = *current;
  device->m_voices = std::move(old.m_voices);
  old.m_voices.clear();
  device->m_paused = old.m_paused;
  // Comes before the voices start, so sources carried into a paused output are not heard first.
  if (device->m_paused) device->SetOutputPaused(true);
  for (std::size_t voice = 0; voice < device->m_voices.size(); ++voice) {
    AudioSource* source = device->m_voices[voice];
    if (source == nullptr) continue;
    if (source->m_playing) old.StopVoice(static_cast<int>(voice));
    source->m_device = device.get();
    if (source->m_playing) source->Restart();
  }
  current = std::move(device);
}

void AudioDevice::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) throw ArgumentOutOfRangeError("seconds");
  if (!m_paused) {
    for (AudioSource* source : m_voices) {
      if (source != nullptr) source->Advance(seconds);
    }
  }
  // Runs while paused too; only the clocks stand still.
  Tick();
}

void AudioDevice::PauseAll() {
  TraceSound("", "pause-all", nullptr);
  if (m_paused) return;
  m_paused = true;
  SetOutputPaused(true);
}

void AudioDevice::ResumeAll() {
  TraceSound("", "resume-all", nullptr);
  if (!m_paused) return;
  m_paused = false;
  SetOutputPaused(false);
}

void AudioDevice::Attach(AudioSource* source) {
  // The first empty slot is reused: if slot 1 of three is empty, the new source becomes voice 1;
  // if none is, voice 3.
  auto free = std::find(m_voices.begin(), m_voices.end(), nullptr);
  if (free == m_voices.end()) free = m_voices.insert(m_voices.end(), nullptr);
  *free = source;
  source->m_device = this;
  source->m_voice = static_cast<int>(free - m_voices.begin());
}

void AudioDevice::Detach(AudioSource* source) {
  const int voice = source->m_voice;
  if (voice < 0 || static_cast<std::size_t>(voice) >= m_voices.size() || m_voices[voice] != source) return;
  // The backend lets go of the voice before its slot is marked empty and can go to another source.
  ReleaseVoice(voice);
  m_voices[voice] = nullptr;
  source->m_device = nullptr;
}

}  // namespace vials
