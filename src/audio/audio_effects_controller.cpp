/*
 * Turns game events into clips on three audio sources, each of which may be missing, in which case
 * its sounds are skipped. Most effects start at once, while a selection made during another one
 * goes through a delayed restart. A pour is a small sequence steered by one flag: start clip,
 * running loop, end clip.
 */
#include "audio/audio_effects_controller.h"

namespace vials {

void AudioEffectsController::PlaySelectedEffect() { Play(m_selectTubeEffect, true); }

void AudioEffectsController::PlayTubeFilledEffect() { Play(m_filledTubeEffect, false); }

void AudioEffectsController::PlayFireworksEffect() { Play(m_fireworksEffect, false); }

void AudioEffectsController::PlayPouringEffect() {
  m_pouringInProcess = true;
  PlayOn(m_audioSource.Get(), m_startPouringEffect);
  // Never cancelled: a call left over from an earlier pour finds the flag of the current one.
  const float delay = m_startPouringEffect ? m_startPouringEffect->Length() : 0.0F;
  Invoke<&AudioEffectsController::PlayPouringProcessIfNeeded>("PlayPouringProcessIfNeeded", delay);
}

void AudioEffectsController::StopPouringEffect() {
  // Clearing the flag first keeps a pending delayed call from starting the loop after a pour
  // shorter than its start clip.
  m_pouringInProcess = false;
  if (AudioSource* loop = m_audioSourceLoop.Get()) loop->Stop();
  PlayOn(m_audioSource.Get(), m_endPouringEffect);
}

void AudioEffectsController::PlayPouringProcessIfNeeded() {
  if (m_pouringInProcess) PlayOn(m_audioSourceLoop.Get(), m_processPouringEffect);
}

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
  // Only one restart may wait at a time. With a 0.1 second delay, selections at 0.05 and 0.12
  // during a playing sound lead to a single restart at 0.22, with the later clip.
  if (m_routine) StopRoutine(m_routine);
  m_routine = StartRoutine(RestartRoutine(clip));
}

void AudioEffectsController::PlayOn(AudioSource* source, const AudioClipPtr& clip) {
  if (source == nullptr) return;
  source->SetClip(clip);
  source->Play();
}

// The clip is taken by value so that the coroutine keeps its own reference across the wait.
Routine AudioEffectsController::RestartRoutine(AudioClipPtr clip) {
  co_await Seconds{m_stopDelay};
  // The source is looked up again because it may have gone during the wait.
  if (AudioSource* source = m_audioSourceStoppable.Get()) {
    source->Stop();
    PlayOn(source, clip);
  }
}

}  // namespace vials
