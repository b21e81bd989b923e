/*
 * Checks the clips a SoundBank makes: first their order, names, format and length, then the
 * waveform sample by sample. One bank is built before the suite's first test and shared by the
 * tests, so a test must leave it unchanged. The last test builds a second bank of its own and
 * compares it with the shared one, which holds only while making a bank gives the same samples
 * each time.
 */
#include "audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/random.h"

namespace vials {
namespace {

class SoundBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bank = std::make_unique<SoundBank>(); }
  // Frees the bank when the suite ends instead of leaving it to static destruction.
  static void TearDownTestSuite() { bank.reset(); }
  static inline std::unique_ptr<SoundBank> bank;
};

struct Expected {
  const char* name;
  // Both bounds are inclusive.
  double minSeconds, maxSeconds;
  bool loops;
};

// The largest sample in [from, to).
float PeakIn(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float peak = 0.0f;
  // The end is cut to the sample count, so a range reaching past the clip is read up to its last
  // sample. An empty range gives 0.
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

TEST_F(SoundBankTest, EveryClipIsCleanAndBelowFullScale) {
  const Expected expected[] = {
      {"select_tube", 0.08, 0.3, false},  {"unselect_tube", 0.08, 0.3, false}, {"tube_filled", 0.4, 1.5, false},
      {"fireworks", 1.0, 3.0, false},     {"pour_start", 0.3, 0.5, false},     {"pour_process", 0.5, 2.0, true},
      {"pour_end", 0.2, 0.6, false},      {"music_meadow", 20.0, 40.0, false}, {"music_lanterns", 20.0, 40.0, false},
  };
  const std::vector<AudioClipPtr> clips = bank->All();
  // Clips and expectations are paired by index, so a different count has to stop the test before
  // the loop reads past the table.
  ASSERT_EQ(clips.size(), std::size(expected));
  for (std::size_t c = 0; c < clips.size(); ++c) {
    const AudioClip& clip = *clips[c];
    const Expected& want = expected[c];
    SCOPED_TRACE(clip.Name());
    EXPECT_EQ(clip.Name(), want.name);
    EXPECT_EQ(clip.SampleRate(), SoundBank::SAMPLE_RATE);
    EXPECT_EQ(clip.Channels(), 1);
    EXPECT_GE(clip.Length(), want.minSeconds);
    EXPECT_LE(clip.Length(), want.maxSeconds);

    const std::vector<float>& s = clip.Samples();
    double sum = 0.0, steps = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      // PeakIn would not notice a NaN: std::max(peak, NaN) compares false and keeps the old peak.
      // So each sample is tested here first.
      ASSERT_TRUE(std::isfinite(s[i])) << i;
      sum += s[i];
      if (i > 0) steps += std::abs(s[i] - s[i - 1]);
    }
    const float peak = PeakIn(s, 0, s.size());
    EXPECT_LE(peak, 0.9f);
    EXPECT_GE(peak, 0.5f) << "audible";
    EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 0.002) << "no DC offset";

    const std::size_t edge = SoundBank::SAMPLE_RATE / 2000;  // 0.5 ms
    if (want.loops) {
      // the seam is no bigger a step than the sound takes anyway, and starts near silence
      const double typicalStep = steps / static_cast<double>(s.size() - 1);
      // typicalStep is the mean absolute difference between neighbours. Going from the last sample
      // back to the first may take up to four such steps before it counts as a click.
      EXPECT_LT(std::abs(s.back() - s.front()), 4.0 * typicalStep);
      EXPECT_LT(std::abs(s.front()), 0.05f);
    } else {
      // starts and ends at silence, ramping in and out without a click
      EXPECT_LT(std::abs(s.front()), 1e-3f);
      EXPECT_LT(std::abs(s.back()), 1e-3f);
      EXPECT_LT(PeakIn(s, 0, edge), 0.2f * peak);
      // The subtraction is unsigned, so it needs a clip of at least edge samples; the shortest
      // accepted length, 0.08 s, is 160 times that.
      EXPECT_LT(PeakIn(s, s.size() - edge, s.size()), 0.2f * peak);
    }
  }
}

TEST_F(SoundBankTest, ThePlaylistHasSeveralDistinctPieces) {
  ASSERT_GE(bank->MusicClips().size(), 2u);
  std::set<std::string> names;
  for (const auto& clip : bank->MusicClips()) names.insert(clip->Name());
  // The set drops repeated names, so equal sizes mean that no two pieces share one.
  EXPECT_EQ(names.size(), bank->MusicClips().size());
}

TEST_F(SoundBankTest, MakingABankIsRepeatableAndLeavesTheGlobalRandomSourceAlone) {
  Random::Seed(42);
  const int first = Random::Below(1000000);
  Random::Seed(42);
  // Built between the seeding and the draw: if it took even one number from the global source, the
  // next draw would no longer match first.
  const SoundBank again;
  EXPECT_EQ(Random::Below(1000000), first) << "a seeded run's draws do not depend on the sounds";
  const auto a = bank->All(), b = again.All();
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->Samples(), b[i]->Samples()) << a[i]->Name();
}

}  // namespace
}  // namespace vials
