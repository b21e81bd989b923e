#pragma once
// BackgroundMusicController: plays the playlist one clip after another, from the first at
// start-up, starting over after the last. The end of a clip is its playback position reaching
// the clip's length; a source that falls silent on its own while the music should be playing
// (a backend that rewinds at the end) counts as an end too. The music source must not loop.

#include <vector>

#include "platform/services/audio.h"
#include "platform/scene/component.h"
#include "platform/base/ref.h"

namespace vials {

class BackgroundMusicController : public Component {
 public:
  // the playlist, in playing order; an empty one plays nothing
  std::vector<AudioClipPtr>& Clips() { return m_clips; }
  void SetClips(std::vector<AudioClipPtr> clips) { m_clips = std::move(clips); }
  void SetAudioSource(Ref<AudioSource> source) { m_audioSource = std::move(source); }

  const AudioClipPtr& CurrentClip() const { return m_currentClip; }
  int ClipIndex() const { return m_clipIndex; }

  // The sound switch: off stops the music (rewinding it); on starts the current clip from its
  // beginning unless it is playing.
  void TogglePlay(bool isOn);

 protected:
  void Start() override;
  void Update() override;

 private:
  void PlayNextClip();

  std::vector<AudioClipPtr> m_clips;
  Ref<AudioSource> m_audioSource;
  AudioClipPtr m_currentClip;
  int m_clipIndex = -1;
  bool m_expectPlaying = false;  // started and not switched off since
};

}  // namespace vials
