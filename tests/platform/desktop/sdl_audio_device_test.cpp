/*
 * Plays sources through the SDL output and checks their positions, then checks the fallback when
 * no output opens. The SDL_AUDIODRIVER variable picks the case, so it is set before
 * SdlAudioDevice::Open. The opened device is installed as the shared current one, the sources play
 * through it, and Advance moves their clock by a given number of seconds, so the tests need not
 * wait in real time.
 */
#include "platform/desktop/sdl_audio_device.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vials {
namespace {

AudioClipPtr Tone(const std::string& name, std::size_t frames) {
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) samples[i] = (i % 100 < 50) ? 0.2f : -0.2f;
  return std::make_shared<const AudioClip>(name, 22050, 1, std::move(samples));
}

class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because a later setenv may invalidate the pointer; nullopt keeps unset
    // apart from set to an empty value.
    m_savedDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
  }
  void TearDown() override {
    AudioDevice::Install(nullptr);
    m_savedDriver ? setenv("SDL_AUDIODRIVER", m_savedDriver->c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
  }
  std::optional<std::string> m_savedDriver;
};

TEST_F(SdlAudioDeviceTest, PlaysPausesAndStopsThroughTheMixerWithTheFrameClocksPositions) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioDevice::Install(SdlAudioDevice::Open());
  // Open falls back to another kind of device when no output is available, and the cast then gives
  // null.
  auto* device = dynamic_cast<SdlAudioDevice*>(&AudioDevice::Current());
  ASSERT_NE(device, nullptr) << "the dummy driver opens an output";
  EXPECT_GT(device->Frequency(), 0);

  AudioSource music("Music"), loop("Loop");
  music.SetClip(Tone("long", 22050 * 10));
  loop.SetClip(Tone("short", 22050 / 2));
  loop.SetLoop(true);
  music.Play();
  loop.Play();
  EXPECT_EQ(device->PlayingChannels(), 2);

  // The loop's clip lasts 0.5 s, so 0.75 s wraps round to 0.25, while the 10 s clip runs straight
  // on.
  device->Advance(0.75);
  EXPECT_NEAR(music.Time(), 0.75, 1e-6);
  EXPECT_NEAR(loop.Time(), 0.25, 1e-6);

  device->PauseAll();
  EXPECT_EQ(device->PausedChannels(), 2);
  AudioSource late("Late");
  late.SetClip(Tone("late", 22050));
  late.Play();  // started while paused: waits with the others
  EXPECT_EQ(device->PausedChannels(), 3);
  device->ResumeAll();
  EXPECT_EQ(device->PausedChannels(), 0);

  loop.SetTime(0.4f);  // a loop moved mid-clip plays its tail, then loops from the start
  device->Advance(0.0);
  EXPECT_TRUE(loop.IsPlaying());

  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(music.Time(), 0.0f);
}

TEST_F(SdlAudioDeviceTest, WithoutAnOutputTheGameRunsSilentWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  std::unique_ptr<AudioDevice> device = SdlAudioDevice::Open();
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Name(), "headless");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("silent"), std::string::npos) << log;

  AudioDevice::Install(std::move(device));
  AudioSource source;
  source.SetClip(Tone("t", 2205));
  source.Play();
  // The clip lasts 0.1 s, so this stops halfway: the silent device must still move the position
  // on.
  AudioDevice::Current().Advance(0.05);
  EXPECT_NEAR(source.Time(), 0.05, 1e-6);
}

}  // namespace
}  // namespace vials
