// Sound effects and music on the headless device: the three effect sources, the delayed
// restart of the selection sound, the pour's start clip, loop and end clip, and the playlist.

#include <gtest/gtest.h>

#include <cmath>

#include "audio/audio_effects_controller.h"
#include "audio/background_music_controller.h"
#include "platform/services/audio.h"
#include "platform/headless/frame_runner.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/base/trace.h"

namespace vials {
namespace {

// At 1000 samples a second on one channel, the sample count is the length in milliseconds: 0.25 s
// gives 250 samples. Rounding keeps a product just below a whole number from losing a sample.
AudioClipPtr Silence(const std::string& name, float seconds) {
  return std::make_shared<AudioClip>(name, 1000, 1, std::vector<float>(static_cast<std::size_t>(std::lround(seconds * 1000)), 0.0F));
}

struct SoundLine {
  double time;
  std::string text;  // "source op clip"
};

// Frames (the runner advances the audio device with the scene), and the trace's sound lines
// with the game time they came at.
class AudioTest : public ::testing::Test {
 protected:
  // The observer is in place before a derived fixture's constructor runs, so sounds made during
  // its setup are recorded as well.
  AudioTest() {
    AudioDevice::Install(nullptr);
    Trace::SetObserver([this](const std::string& kind, const nlohmann::json& fields) {
      if (kind != "sound") return;
      lines.push_back({Time::Elapsed(), fields["source"].get<std::string>() + " " + fields["op"].get<std::string>() + " " +
                                            fields["clip"].get<std::string>()});
    });
  }
  // The observer captures this fixture, so it must be removed before the members go: a later trace
  // line would otherwise write into a destroyed list.
  ~AudioTest() override { Trace::SetObserver(nullptr); }

  void Frames(int count) { runner.RunFrames(count); }
  // Rounds up to whole frames at 60 a second: 0.05 s is 3 frames, 0.31 s is 19. The small
  // subtraction keeps a product a hair above a whole number from costing an extra frame.
  void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9))); }
  // The name given to the source is the one its trace lines carry, which the expected texts rely
  // on.
  AudioSource* Source(const std::string& name) {
    SceneObject& object = scene.CreateObject(name);
    return object.AddComponent<AudioSource>(name);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const SoundLine& line : lines) texts.push_back(line.text);
    return texts;
  }

  std::vector<SoundLine> lines;
  // Must stay declared before the runner, which is built from it and is destroyed first.
  Scene scene;
  FrameRunner runner{scene};
};

class AudioEffectsTest : public AudioTest {
 protected:
  AudioEffectsTest() {
    plain = Source("plain");
    stoppable = Source("stoppable");
    loop = Source("loop");
    loop->SetLoop(true);
    effects = scene.CreateObject("Effects").AddComponent<AudioEffectsController>();
    effects->SetAudioSource(plain);
    effects->SetAudioSourceStoppable(stoppable);
    effects->SetAudioSourceLoop(loop);
    effects->SetSelectTubeEffect(Silence("select", 0.5F));
    effects->SetUnselectTubeEffect(Silence("unselect", 0.5F));
    effects->SetFilledTubeEffect(Silence("filled", 1.0F));
    effects->SetFireworksEffect(Silence("fireworks", 1.0F));
    // The pour test computes with this length of 0.4 s; change both together.
    effects->SetStartPouringEffect(Silence("start", 0.4F));
    effects->SetProcessPouringEffect(Silence("process", 0.3F));
    effects->SetEndPouringEffect(Silence("end", 0.2F));
    Frames(1);
    // Drops whatever the setup and the first frame traced, so each test sees only its own sounds.
    lines.clear();
  }

  AudioSource* plain = nullptr;
  AudioSource* stoppable = nullptr;
  AudioSource* loop = nullptr;
  AudioEffectsController* effects = nullptr;
};

TEST_F(AudioEffectsTest, ASelectionWhileSilentPlaysAtOnce) {
  effects->PlaySelectedEffect();
  EXPECT_EQ(Texts(), std::vector<std::string>{"stoppable play select"});
  EXPECT_TRUE(stoppable->IsPlaying());
}

// The first clip lasts 0.5 s and is still sounding when the second and third requests come. The
// single stop and play pair shows that the second request was dropped in favour of the third.
TEST_F(AudioEffectsTest, OfTwoSelectionsWhileOnePlaysOnlyTheLastRestartsTheSourceAfterTheDelay) {
  effects->PlaySelectedEffect();
  Frames(6);
  lines.clear();
  effects->PlaySelectedEffect();
  // Shorter than the 0.1 s delay, so the second request is still waiting when the third arrives.
  Seconds(0.05);
  const double asked = Time::Elapsed();
  effects->PlaySelectedEffect();
  Seconds(0.3);
  ASSERT_EQ(Texts(), (std::vector<std::string>{"stoppable stop select", "stoppable play select"}));
  // Measured from the last request. A restart owed to the second one would come 0.05 s too early
  // and fail here.
  EXPECT_GE(lines[0].time, asked + 0.1 - 1e-6);
  EXPECT_LT(lines[0].time, asked + 0.1 + 1.0 / 60.0);
}

// The filled clip is only 2 frames into its 60 when the fireworks start on the same source, and no
// stop line is expected between them. The unselect clip is set in the fixture, yet its call adds
// no line.
TEST_F(AudioEffectsTest, PlainEffectsCutOffEachOtherAndTheUnselectCallPlaysNothing) {
  effects->PlayTubeFilledEffect();
  Frames(2);
  effects->PlayFireworksEffect();
  effects->PlayUnselectedEffect();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"plain play filled", "plain play fireworks"}));
}

// The pour's sound fitted to its stream, however short: the start clip ends as the stream
// begins (begun part-way when the lead-in is shorter than the clip), the loop runs from the
// stream's first frame to its last, and the end clip follows.
TEST_F(AudioEffectsTest, APoursSoundIsFittedToItsStream) {
  struct Case {
    const char* name;
    double leadIn;   // seconds from the lead-in call to the stream
    double stream;   // the stream's length
  };
  for (const Case c : {Case{"a lead-in longer than the start clip", 1.0, 0.3}, Case{"a short lead-in", 0.2, 0.3},
                       Case{"a long stream", 0.5, 2.0}}) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture and no frame runs between them, so the previous pour's lines
    // must be cleared.
    lines.clear();
    const double asked = Time::Elapsed();
    effects->PlayPouringLeadIn(static_cast<float>(c.leadIn));
    Seconds(c.leadIn);
    const double streamStart = Time::Elapsed();
    effects->PlayPouringEffect();
    EXPECT_TRUE(effects->PouringInProcess());
    Seconds(c.stream);
    // The process clip lasts 0.3 s, no longer than the shortest stream, so the source sounds here
    // only because it loops.
    EXPECT_TRUE(loop->IsPlaying()) << "the loop sounds for the whole stream";
    const double streamEnd = Time::Elapsed();
    effects->StopPouringEffect();
    // Stops the test on a mismatch, as the checks below index into these four lines.
    ASSERT_EQ(Texts(), (std::vector<std::string>{"plain play start", "loop play process", "loop stop process", "plain play end"}));
    // The start clip's end meets the stream's start.
    const double startPlayed = lines[0].time;
    // The part of the clip that is skipped. A lead-in of 0.2 s skips 0.2 s and plays the remaining
    // 0.2 s at once; a lead-in of 1.0 s skips nothing and the clip starts about 0.6 s after the
    // call.
    const double startFrom = c.leadIn < 0.4 ? 0.4 - c.leadIn : 0.0;
    // A clip can start only on a frame, hence the tolerance of one frame.
    EXPECT_NEAR(startPlayed + (0.4 - startFrom), streamStart, 1.0 / 60.0 + 1e-6);
    EXPECT_GE(startPlayed, asked - 1e-9);
    // No frame passes between reading the clock and the call, so the times are equal, not merely
    // near.
    EXPECT_DOUBLE_EQ(lines[1].time, streamStart);
    EXPECT_DOUBLE_EQ(lines[2].time, streamEnd);
    EXPECT_FALSE(loop->IsPlaying());
  }
}

// With no lead-in call the start clip is played by the pouring call itself, on its own source
// beside the loop. The stream is shorter than that clip, and the end clip still follows.
TEST_F(AudioEffectsTest, AStreamWithoutALeadInStartsItsClipWithTheLoop) {
  effects->PlayPouringEffect();
  Seconds(0.1);
  effects->StopPouringEffect();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"plain play start", "loop play process", "loop stop process", "plain play end"}));
  EXPECT_DOUBLE_EQ(lines[0].time, lines[1].time);
}

class MusicTest : public AudioTest {
 protected:
  MusicTest() {
    source = Source("music");
    music = scene.CreateObject("Music").AddComponent<BackgroundMusicController>();
    music->SetAudioSource(source);
    // The playlist lasts 1.0 s in all. No lines are cleared here, so the tests also see the first
    // play.
    music->SetClips({Silence("a", 0.25F), Silence("b", 0.5F), Silence("c", 0.25F)});
  }
  std::vector<std::string> Plays() const {
    std::vector<std::string> plays;
    for (const SoundLine& line : lines) {
      // Keeps the lines that begin with the prefix and cuts off its 11 characters, so "music play
      // b" becomes "b" and a play without a clip becomes an empty string. Stop lines are left out.
      if (line.text.rfind("music play ", 0) == 0) plays.push_back(line.text.substr(11));
    }
    return plays;
  }

  AudioSource* source = nullptr;
  BackgroundMusicController* music = nullptr;
};

TEST_F(MusicTest, PlaysThePlaylistInOrderAndStartsOverAfterTheLast) {
  // The third "a" is due from 2.0 to 2.25 s; stopping at 2.2 s leaves room for a frame lost at
  // each of the six changes.
  Seconds(2.2);
  EXPECT_EQ(Plays(), (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a"}));
  EXPECT_EQ(music->ClipIndex(), 0);
}

TEST_F(MusicTest, TheSwitchStopsAndRestartsTheCurrentClipButNeverRestartsPlayingMusic) {
  Frames(3);
  music->TogglePlay(true);
  EXPECT_EQ(Plays(), std::vector<std::string>{"a"}) << "already playing: nothing";
  music->TogglePlay(false);
  // Four times the length of "a", so a playlist that still ran would have moved on.
  Seconds(1.0);
  EXPECT_FLOAT_EQ(source->Time(), 0.0F);
  EXPECT_EQ(Plays(), std::vector<std::string>{"a"}) << "stopped music does not advance";
  music->TogglePlay(true);
  EXPECT_EQ(Plays(), (std::vector<std::string>{"a", "a"})) << "the current clip from its beginning";
  Seconds(0.3);
  EXPECT_EQ(Plays().back(), "b");
}

// Stopping the source directly goes past the controller, which takes the silence for the end of
// the clip and plays the next one a frame later. After TogglePlay(false) the same silence leads to
// nothing.
TEST_F(MusicTest, ASourceThatFallsSilentOnItsOwnAdvancesThePlaylist) {
  Frames(3);
  source->Stop();  // as a backend that rewinds at the end of a clip would leave it
  Frames(1);
  EXPECT_EQ(Plays(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(MusicTest, ThePausedOutputHoldsTheMusicWhereItIs) {
  Frames(3);
  AudioDevice::Current().PauseAll();
  // Longer than the whole clip. "a" sounds for about 4 of its 15 frames, so a "b" here would mean
  // that the pause was taken for its end.
  Seconds(1.0);
  AudioDevice::Current().ResumeAll();
  Frames(1);
  EXPECT_EQ(Plays(), std::vector<std::string>{"a"});
}

TEST_F(MusicTest, AnEmptyPlaylistPlaysNothing) {
  music->SetClips({});
  Seconds(0.5);
  music->TogglePlay(true);
  EXPECT_EQ(Plays(), std::vector<std::string>{""}) << "the switch's call is traced; no clip plays";
  // The failed start must not be repeated on later frames, so the count stays at one.
  Frames(5);
  EXPECT_EQ(Plays().size(), 1U);
}

}  // namespace
}  // namespace vials
