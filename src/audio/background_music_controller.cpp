#include "audio/background_music_controller.h"

#include "platform/base/math.h"

namespace vials {

void BackgroundMusicController::Start() { PlayNextClip(); }

void BackgroundMusicController::Update() {
  AudioSource* source = m_audioSource.Get();
  // A source switched off with its object is silent on purpose: nothing to advance.
  if (source == nullptr || !m_currentClip || !source->IsActiveAndEnabled()) return;
  const bool atEnd = math::Approximately(source->Time(), m_currentClip->Length());
  // A paused output keeps the source playing, so only a real end (or a stop) gets here.
  if (atEnd || (m_expectPlaying && !source->IsPlaying())) PlayNextClip();
}

void BackgroundMusicController::TogglePlay(bool isOn) {
  AudioSource* source = m_audioSource.Get();
  if (source == nullptr) return;
  if (!isOn) {
    m_expectPlaying = false;
    source->Stop();
    return;
  }
  if (source->IsPlaying()) return;
  m_expectPlaying = static_cast<bool>(source->Clip());
  source->Play();
}

void BackgroundMusicController::PlayNextClip() {
  AudioSource* source = m_audioSource.Get();
  if (m_clips.empty() || source == nullptr) return;
  m_clipIndex = m_clipIndex + 1 >= static_cast<int>(m_clips.size()) ? 0 : m_clipIndex + 1;
  m_currentClip = m_clips[static_cast<std::size_t>(m_clipIndex)];
  source->SetClip(m_currentClip);
  source->Play();
  m_expectPlaying = static_cast<bool>(m_currentClip);
}

}  // namespace vials
