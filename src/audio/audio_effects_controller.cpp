/*
 * Turns game events into clip playback, with every sound ending in PlayOn, which swaps the clip on
 * a source and starts it. One-shot effects go there directly, while a selection sound may pass
 * through a delayed routine first. A pour runs as lead-in, loop, then stop, and m_leadIn tells the
 * loop step whether the start clip has been dealt with.
 */
#include "audio/audio_effects_controller.h"

#include <algorithm>
#include <cmath>

namespace vials {

void AudioEffectsController::PlaySelectedEffect() { Play(m_selectTubeEffect, true); }

void AudioEffectsController::PlayTubeFilledEffect() { Play(m_filledTubeEffect, false); }

void AudioEffectsController::PlayFireworksEffect() { Play(m_fireworksEffect, false); }

void AudioEffectsController::PlayPouringLeadIn(float seconds) {
  m_leadIn = true;
  CancelInvoke("PlayStartClip");
  const float length = m_startPouringEffect ? m_startPouringEffect->Length() : 0.0F;
  // For a 0.4 s clip, 1.0 s of notice waits 0.6 s; 0.25 s gives -0.15, so playback begins 0.15 s
  // in. A non-finite time plays the clip at once from its beginning.
  const float wait = std::isfinite(seconds) ? seconds - length : 0.0F;
  if (wait > 0.0F) {
    Invoke<&AudioEffectsController::PlayStartClip>("PlayStartClip", wait);
    return;
  }
  PlayStartClip();
  // Less time than the clip: its end meets the stream.
  AudioSource* source = m_audioSource.Get();
  if (source != nullptr && length > 0.0F) source->SetTime(std::min(length, -wait));
}

void AudioEffectsController::PlayPouringEffect() {
  // A start clip still waiting is late for its stream: it plays now.
  if (!m_leadIn || IsInvoking("PlayStartClip")) {
    CancelInvoke("PlayStartClip");
    PlayStartClip();
  }
  m_leadIn = false;
  m_pouringInProcess = true;
  PlayOn(m_audioSourceLoop.Get(), m_processPouringEffect);
}

void AudioEffectsController::StopPouringEffect() {
  // Without this, a start clip still waiting would sound after the end clip.
  CancelInvoke("PlayStartClip");
  m_leadIn = false;
  m_pouringInProcess = false;
  if (AudioSource* loop = m_audioSourceLoop.Get()) loop->Stop();
  PlayOn(m_audioSource.Get(), m_endPouringEffect);
}

void AudioEffectsController::PlayStartClip() { PlayOn(m_audioSource.Get(), m_startPouringEffect); }

void AudioEffectsController::Play(const AudioClipPtr& clip, bool stoppable) {
  if (!stoppable) {
    PlayOn(m_audioSource.Get(), clip);
    return;
  }
  AudioSource* source = m_audioSourceStoppable.Get();
  if (source == nullptr) return;
  if (!source->IsPlaying()) {
    PlayOn(source, clip);
    return;
  }
  if (m_routine) StopRoutine(m_routine);
  m_routine = StartRoutine(RestartRoutine(clip));
}

void AudioEffectsController::PlayOn(AudioSource* source, const AudioClipPtr& clip) {
  if (source == nullptr) return;
  source->SetClip(clip);
  source->Play();
}

// The clip is taken by value because a reference might not outlive the wait.
Routine AudioEffectsController::RestartRoutine(AudioClipPtr clip) {
  co_await Seconds{m_stopDelay};
  // The source is looked up again, since it may have gone during the delay.
  if (AudioSource* source = m_audioSourceStoppable.Get()) {
    source->Stop();
    PlayOn(source, clip);
  }
}

}  // namespace vials
