#pragma once
// AudioEffectsController: the game's sound effects on three sources. The plain source plays
// one effect at a time, a new one cutting off the last; on the stoppable source a selection
// sound that comes while one plays waits StopDelay seconds and then restarts the source (so of
// several quick selections only the last is heard); the loop source carries the running pour
// for as long as the stream lasts and is expected to repeat its clip. A pour's sound is fitted
// to its stream: the start clip leads in and ends as the stream begins, the loop runs for the
// whole stream, and the end clip follows it.

#include "interaction/sound_effects.h"
#include "platform/services/audio.h"
#include "platform/scene/component.h"
#include "platform/base/ref.h"
#include "platform/scene/routine.h"

namespace vials {

class AudioEffectsController : public Component, public SoundEffects {
 public:
  // clips
  void SetSelectTubeEffect(AudioClipPtr clip) { m_selectTubeEffect = std::move(clip); }
  void SetUnselectTubeEffect(AudioClipPtr clip) { m_unselectTubeEffect = std::move(clip); }
  void SetFilledTubeEffect(AudioClipPtr clip) { m_filledTubeEffect = std::move(clip); }
  void SetFireworksEffect(AudioClipPtr clip) { m_fireworksEffect = std::move(clip); }
  void SetStartPouringEffect(AudioClipPtr clip) { m_startPouringEffect = std::move(clip); }
  void SetProcessPouringEffect(AudioClipPtr clip) { m_processPouringEffect = std::move(clip); }
  void SetEndPouringEffect(AudioClipPtr clip) { m_endPouringEffect = std::move(clip); }
  // sources
  void SetAudioSource(Ref<AudioSource> source) { m_audioSource = std::move(source); }
  void SetAudioSourceStoppable(Ref<AudioSource> source) { m_audioSourceStoppable = std::move(source); }
  void SetAudioSourceLoop(Ref<AudioSource> source) { m_audioSourceLoop = std::move(source); }
  // seconds a playing selection sound goes on before a new one restarts the source
  float StopDelay() const { return m_stopDelay; }
  void SetStopDelay(float seconds) { m_stopDelay = seconds; }

  bool PouringInProcess() const { return m_pouringInProcess; }

  void PlaySelectedEffect() override;
  // Plays nothing: the unselect clip is configured but not heard.
  void PlayUnselectedEffect() override {}
  void PlayTubeFilledEffect() override;
  void PlayFireworksEffect() override;
  // The start clip, so that it ends in `seconds` (begun part-way when there is less time).
  void PlayPouringLeadIn(float seconds) override;
  // The running pour on the loop source, from now; the start clip too, unless a lead-in has
  // played or is waiting (then it plays at once).
  void PlayPouringEffect() override;
  // Stops the running pour and plays the end clip.
  void StopPouringEffect() override;

 private:
  void Play(const AudioClipPtr& clip, bool stoppable);
  static void PlayOn(AudioSource* source, const AudioClipPtr& clip);
  Routine RestartRoutine(AudioClipPtr clip);
  void PlayStartClip();

  AudioClipPtr m_selectTubeEffect;
  AudioClipPtr m_unselectTubeEffect;
  AudioClipPtr m_filledTubeEffect;
  AudioClipPtr m_fireworksEffect;
  AudioClipPtr m_startPouringEffect;
  AudioClipPtr m_processPouringEffect;
  AudioClipPtr m_endPouringEffect;
  Ref<AudioSource> m_audioSource;           // filled, fireworks, start and end of pouring
  Ref<AudioSource> m_audioSourceStoppable;  // selection
  Ref<AudioSource> m_audioSourceLoop;       // running pour
  float m_stopDelay = 0.1F;
  bool m_pouringInProcess = false;
  bool m_leadIn = false;  // a start clip has played or waits for this pour's sound
  RoutineHandle m_routine;  // the last restart of the stoppable source (kept after it ends)
};

}  // namespace vials
