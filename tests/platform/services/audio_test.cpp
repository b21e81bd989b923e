/*
 * Drives audio sources through the current device with a clock moved by hand, so nothing waits and
 * no sound is needed. Advance hands seconds to the device, which moves the playing sources; the
 * tests then read position and state from the source. The device and the trace observer are
 * global, so the fixture resets both around each test. Where the calls to the backend matter, a
 * recording device is installed instead, which turns each call into a line of text.
 */
#include "platform/services/audio.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/errors.h"
#include "platform/base/trace.h"

namespace vials {
namespace {

// A silent mono clip lasting frames / rate seconds: at the default rate 100 frames are 1 s and
// 1000 are 10 s, which keeps the expected times easy to read.
AudioClipPtr MakeClip(const std::string& name, std::size_t frames, int rate = 100) {
  return std::make_shared<const AudioClip>(name, rate, 1, std::vector<float>(frames, 0.0f));
}

// Records what reaches the backend, so the seam is seen from below as well.
class RecordingDevice final : public AudioDevice {
 public:
  // Not owned. The device stays installed until TearDown, after the test's vector is gone, so
  // sources that would still report to it must be destroyed before the vector.
  std::vector<std::string>* log;
  explicit RecordingDevice(std::vector<std::string>* out) : log(out) {}
  std::string Name() const override { return "recording"; }

 protected:
  void StartVoice(int voice, const AudioClipPtr& clip, double offset, bool loop, float volume) override {
    // Longer text would be cut at 127 characters, so clip names in these tests need to be short.
    char line[128];
    std::snprintf(line, sizeof line, "start %d %s %.2f %s %.2f", voice, clip->Name().c_str(), offset,
                  loop ? "loop" : "once", volume);
    log->push_back(line);
  }
  void StopVoice(int voice) override { log->push_back("stop " + std::to_string(voice)); }
  void SetVoiceVolume(int voice, float volume) override {
    // Whole percent, with the fraction cut off: 1.0 gives "100" and 0.5 gives "50".
    log->push_back("volume " + std::to_string(voice) + " " + std::to_string(static_cast<int>(volume * 100)));
  }
  void SetOutputPaused(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  void ReleaseVoice(int voice) override { log->push_back("release " + std::to_string(voice)); }
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioDevice::Install(nullptr);
    // The observer holds this fixture's address, so TearDown has to remove it before the fixture
    // is destroyed.
    Trace::SetObserver([this](const std::string& kind, const nlohmann::json& fields) {
      if (kind == "sound") sounds.push_back(fields);
    });
  }
  void TearDown() override {
    Trace::SetObserver(nullptr);
    AudioDevice::Install(nullptr);
  }
  static void Advance(double seconds) { AudioDevice::Current().Advance(seconds); }

  std::vector<nlohmann::json> sounds;
};

TEST_F(AudioTest, APlayingSourceFollowsTheFrameClockAndStopsOrWrapsAtTheEnd) {
  // The clip lasts 1 s. Two steps of 0.6 reach 1.2: played once, the position is held at 1.0 and
  // the source stops; looping, it wraps to 0.2. A single step of 2.5 wraps twice and leaves 0.5.
  struct Case {
    const char* name;
    bool loop;
    std::vector<double> steps;
    float time;
    bool playing;
  } const cases[] = {
      {"part way", false, {0.25, 0.25}, 0.5f, true},
      {"past the end, once", false, {0.6, 0.6}, 1.0f, false},
      {"far past the end, once", false, {5.0}, 1.0f, false},
      {"past the end, looping", true, {0.6, 0.6}, 0.2f, true},
      {"several loops in one frame", true, {2.5}, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource source;
    source.SetClip(MakeClip("one-second", 100));
    source.SetLoop(c.loop);
    source.Play();
    for (double step : c.steps) Advance(step);
    EXPECT_NEAR(source.Time(), c.time, 1e-5);
    EXPECT_EQ(source.IsPlaying(), c.playing);
  }
}

TEST_F(AudioTest, AClipPlayedToItsEndReportsExactlyItsLength) {
  // The playlist moves on when the position equals the clip's length; frame steps of 1/60 s
  // never land on 12345 / 44100 s exactly, so the end must be pinned to the length.
  AudioSource source;
  source.SetClip(MakeClip("odd", 12345, 44100));
  source.Play();
  // The limit of 1000 turns a source that never ends into a failure instead of a hang.
  int frames = 0;
  while (source.IsPlaying() && frames < 1000) Advance(1.0 / 60.0), ++frames;
  EXPECT_FALSE(source.IsPlaying());
  // Compared exactly on purpose, as a near match would not be enough for code that tests for
  // equality.
  EXPECT_EQ(source.Time(), source.Clip()->Length());
  // The clip lasts about 0.2799 s. Sixteen frames reach 0.2667 s and the seventeenth 0.2833 s,
  // which passes the end.
  EXPECT_EQ(frames, 17);
}

TEST_F(AudioTest, StopPlayAndANewClipRewind) {
  AudioSource source;
  source.SetClip(MakeClip("a", 100));
  source.Play();
  Advance(0.4);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  Advance(0.3);
  EXPECT_EQ(source.Time(), 0.0f) << "a stopped source stands still";

  source.Play();
  Advance(0.3);
  source.Play();
  EXPECT_EQ(source.Time(), 0.0f) << "play starts from the beginning";

  Advance(0.3);
  // Changing the clip during playback stops the source as well as rewinding it; it does not carry
  // on with the new clip.
  source.SetClip(MakeClip("b", 100));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioTest, PauseAllHoldsEverySourceWhereItIsUntilResume) {
  AudioSource music("Music"), effect("Effect");
  music.SetClip(MakeClip("song", 1000));
  effect.SetClip(MakeClip("blip", 100));
  music.Play();
  Advance(0.5);

  AudioDevice::Current().PauseAll();
  effect.Play();  // started while the sound is off: waits at its start
  Advance(2.0);
  EXPECT_TRUE(AudioDevice::Current().IsPaused());
  // Paused is not stopped: the source still counts as playing, and the 2 s that passed leave its
  // position alone.
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_NEAR(music.Time(), 0.5, 1e-6);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(effect.Time(), 0.0f);

  AudioDevice::Current().ResumeAll();
  Advance(0.25);
  // Each source goes on from its own held position: 0.5 + 0.25 here, 0 + 0.25 for the effect.
  EXPECT_NEAR(music.Time(), 0.75, 1e-6);
  EXPECT_NEAR(effect.Time(), 0.25, 1e-6);
}

TEST_F(AudioTest, EverySoundCallIsTracedAndNaturalEndsAreNot) {
  AudioSource source("Effects");
  // Ten frames last 0.1 s, so the step of 1 s runs well past the end.
  source.SetClip(MakeClip("filled", 10));
  source.Play();
  Advance(1.0);  // runs out: not a call
  // The source has already ended, but the call is traced all the same.
  source.Stop();
  AudioDevice::Current().PauseAll();
  AudioDevice::Current().ResumeAll();

  const std::vector<nlohmann::json> expected{
      {{"source", "Effects"}, {"op", "play"}, {"clip", "filled"}},
      {{"source", "Effects"}, {"op", "stop"}, {"clip", "filled"}},
      {{"source", ""}, {"op", "pause-all"}, {"clip", ""}},
      {{"source", ""}, {"op", "resume-all"}, {"clip", ""}},
  };
  EXPECT_EQ(sounds, expected);
}

TEST_F(AudioTest, SetTimeMovesThePositionAndRejectsTimesOutsideTheClip) {
  AudioSource source;
  source.SetClip(MakeClip("a", 100));
  // Works on a stopped source, but Play then rewinds. To start in the middle, set the time after
  // Play.
  source.SetTime(0.75f);
  EXPECT_EQ(source.Time(), 0.75f);
  source.Play();
  EXPECT_EQ(source.Time(), 0.0f);
  source.SetTime(0.9f);
  Advance(0.05);
  EXPECT_NEAR(source.Time(), 0.95, 1e-6);

  // NaN is neither below zero nor above the length, so a plain range comparison would let it
  // through.
  for (float bad : {-0.1f, 1.5f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_THROW(source.SetTime(bad), ArgumentOutOfRangeError) << bad;
  }
  EXPECT_THROW(Advance(-1.0), ArgumentOutOfRangeError);
}

TEST_F(AudioTest, TheBackendIsToldOnlyWhatItMustDo) {
  std::vector<std::string> log;
  AudioDevice::Install(std::make_unique<RecordingDevice>(&log));
  {
    // The block destroys the source while the recorder is still installed, which gives the final
    // "release 0".
    AudioSource source;
    source.SetClip(MakeClip("pour", 100));
    source.SetLoop(true);
    // Settings made before Play send nothing by themselves; the first start line carries them.
    source.SetVolume(0.5f);
    source.Play();
    Advance(0.5);
    source.SetTime(0.25f);       // a playing voice is moved by restarting it there
    source.SetVolume(2.0f);      // clamped
    AudioDevice::Current().PauseAll();
    AudioDevice::Current().PauseAll();  // already paused: nothing new for the backend
    AudioDevice::Current().ResumeAll();
    // Changing the loop setting of a playing voice restarts it where it stands, still at 0.25 as
    // no time has passed. This gives the "once" line at full volume.
    source.SetLoop(false);
    Advance(2.0);                // runs out: the backend lets it end by itself
    source.Play();
    source.Stop();
  }
  const std::vector<std::string> expected{
      "start 0 pour 0.00 loop 0.50", "start 0 pour 0.25 loop 0.50", "volume 0 100", "pause", "resume",
      "start 0 pour 0.25 once 1.00", "start 0 pour 0.00 once 1.00", "stop 0",        "release 0",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(AudioTest, InstallingADeviceCarriesPlayingSourcesOver) {
  std::vector<std::string> log;  // outlives the source, which reports its release here
  AudioSource source;
  source.SetClip(MakeClip("song", 1000));
  source.Play();
  Advance(1.5);
  AudioDevice::Current().PauseAll();

  AudioDevice::Install(std::make_unique<RecordingDevice>(&log));
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(AudioDevice::Current().IsPaused());
  // The pause has to reach the new backend before the voice does, or the song could be heard for a
  // moment. The voice continues at 1.50 rather than from the start.
  const std::vector<std::string> expected{"pause", "start 0 song 1.50 once 1.00"};
  EXPECT_EQ(log, expected);
}

TEST_F(AudioTest, ASourceWithoutAClipPlaysNothing) {
  AudioSource source("Empty");
  source.Play();
  Advance(1.0);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);
  // The call is traced although there was nothing to play, with an empty clip name.
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["clip"], "");
}

TEST(AudioClipTest, RejectsSamplesThatAreNotWholeFiniteFrames) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(AudioClip("a", 0, 1, {}), ArgumentOutOfRangeError);
  EXPECT_THROW(AudioClip("a", 44100, 0, {}), ArgumentOutOfRangeError);
  // Three samples can't be divided into frames of two channels.
  EXPECT_THROW(AudioClip("a", 44100, 2, {0.0f, 0.0f, 0.0f}), ArgumentError);
  EXPECT_THROW(AudioClip("a", 44100, 1, {0.0f, nan}), ArgumentError);

  // Twelve samples over two channels are 6 frames, and at 4 frames a second they last 1.5 s.
  const AudioClip stereo("s", 4, 2, std::vector<float>(12, 0.0f));
  EXPECT_EQ(stereo.Frames(), 6u);
  EXPECT_EQ(stereo.Length(), 1.5f);
}

}  // namespace
}  // namespace vials
