#pragma once
// The game's sounds, synthesised when the bank is made (no sample files): the seven effect clips
// that AudioEffectsController plays and the music playlist of BackgroundMusicController.
//
// Every clip is mono, SAMPLE_RATE, starts and ends at silence (the running pour instead joins
// its end to its start, since it loops) and peaks at EFFECT_PEAK or MUSIC_PEAK, below full
// scale. Making a bank is deterministic and draws nothing from the global random source, so a
// seeded run's trace does not depend on when the sounds were made.

#include <vector>

#include "platform/services/audio.h"

namespace vials {

class SoundBank {
 public:
  static constexpr int SAMPLE_RATE = 44100;
  static constexpr float EFFECT_PEAK = 0.85f;
  static constexpr float MUSIC_PEAK = 0.7f;  // the music sits under the effects

  SoundBank();

  // effects, one per field of AudioEffectsController
  const AudioClipPtr& SelectTubeEffect() const { return m_selectTube; }
  const AudioClipPtr& UnselectTubeEffect() const { return m_unselectTube; }
  const AudioClipPtr& FilledTubeEffect() const { return m_filledTube; }
  const AudioClipPtr& FireworksEffect() const { return m_fireworks; }
  const AudioClipPtr& StartPouringEffect() const { return m_startPouring; }
  const AudioClipPtr& ProcessPouringEffect() const { return m_processPouring; }  // loops seamlessly
  const AudioClipPtr& EndPouringEffect() const { return m_endPouring; }

  // the playlist, in playing order (at least two pieces, each loopable)
  const std::vector<AudioClipPtr>& MusicClips() const { return m_music; }

  // every clip: the effects in the order above, then the music
  std::vector<AudioClipPtr> All() const;

 private:
  AudioClipPtr m_selectTube, m_unselectTube, m_filledTube, m_fireworks;
  AudioClipPtr m_startPouring, m_processPouring, m_endPouring;
  std::vector<AudioClipPtr> m_music;
};

}  // namespace vials
