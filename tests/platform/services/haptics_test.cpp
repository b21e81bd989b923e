/*
 * Exercises haptic requests from the static Haptics calls down to the device, and checks the
 * shipped haptic assets. The fixture installs a recording device and a trace observer, so a test
 * sends requests and then compares two lists: what the device played and what was traced. Device,
 * switch and observer are shared by the whole process, so they are set up and reset around every
 * fixture test. The asset tests need no device; they parse files from the source assets or short
 * waveform texts.
 */
#include "platform/services/haptics.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/errors.h"
#include "platform/base/trace.h"

namespace vials {
namespace {

// A file that cannot be opened gives an empty string, not an error, so callers notice it only when
// they use the text.
std::string ReadAsset(const std::string& name) {
  std::ifstream in(std::string(VIALS_SOURCE_ASSETS) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CountingDevice final : public HapticsDevice {
 public:
  // Not owned. The device is handed over to Haptics, while the list stays with the fixture, which
  // reads it afterwards.
  std::vector<std::string>* played;
  explicit CountingDevice(std::vector<std::string>* out) : played(out) {}
  std::string Name() const override { return "counting"; }
  // Records the type's own name, so two transients can be told apart; the other effects record a
  // fixed word.
  void Transient(const TransientHaptic& effect) override { played->push_back(HapticTypeName(effect.type)); }
  void Continuous(const ContinuousHaptic&) override { played->push_back("continuous"); }
  void Pattern(const HapticPattern&) override { played->push_back("pattern"); }
  void Vibrate() override { played->push_back("vibrate"); }
};

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Haptics::Install(std::make_unique<CountingDevice>(&played));
    Haptics::SetActive(true);
    // Set after SetActive, so that whatever the switch traces here stays out of lines and the
    // first entry belongs to the test.
    Trace::SetObserver([this](const std::string& kind, const nlohmann::json& fields) {
      if (kind == "haptic") lines.push_back(fields);
    });
  }
  void TearDown() override {
    // The observer captures this, so it has to go before the fixture does.
    Trace::SetObserver(nullptr);
    // The device points at played, so it is taken out of use before that member is destroyed.
    Haptics::Install(nullptr);
    Haptics::SetActive(true);
  }
  // the effects the game asks for
  static void PlayEach() {
    Haptics::Transient({.type = HapticType::Selection});
    Haptics::Transient({.type = HapticType::MediumImpact});
    Haptics::Continuous({.intensity = 0.3f, .sharpness = 0.3f, .duration = 0.3f});
    // In the trace the two-character ahap becomes ahapSize 2, the waveform becomes durations 0, 40
    // with strengths 0, 200, and the empty rumble becomes empty arrays with repeat -1.
    Haptics::Pattern({.ahap = "{}", .waveform = {{0, 40}, {0, 200}, -1}, .rumble = {}, .olderDeviceType = HapticType::LightImpact});
    Haptics::Vibrate();
  }

  std::vector<std::string> played;
  std::vector<nlohmann::json> lines;
};

TEST_F(HapticsTest, EachRequestIsTracedWithItsParameters) {
  PlayEach();
  // The request passes 0.3f, which is about 0.3000000119 as a double, so equality with 0.3 holds
  // only if the trace writes the short decimal. Fields the request left out are expected with
  // their defaults.
  const std::vector<nlohmann::json> expected{
      {{"effect", "transient"}, {"type", "selection"}, {"fallbackVibrate", false}, {"rumble", false},
       {"runner", false}, {"controllerId", -1}, {"played", true}},
      {{"effect", "transient"}, {"type", "mediumImpact"}, {"fallbackVibrate", false}, {"rumble", false},
       {"runner", false}, {"controllerId", -1}, {"played", true}},
      {{"effect", "continuous"}, {"intensity", 0.3}, {"sharpness", 0.3}, {"duration", 0.3},
       {"olderDeviceType", "none"}, {"runner", false}, {"rumble", false}, {"controllerId", -1},
       {"threaded", false}, {"fullIntensity", true}, {"played", true}},
      {{"effect", "pattern"}, {"ahapSize", 2}, {"durations", {0, 40}}, {"strengths", {0, 200}}, {"repeat", -1},
       {"rumbleDurations", nlohmann::json::array()}, {"rumbleLow", nlohmann::json::array()},
       {"rumbleHigh", nlohmann::json::array()}, {"rumbleRepeat", -1}, {"olderDeviceType", "lightImpact"},
       {"runner", false}, {"controllerId", -1}, {"threaded", false}, {"played", true}},
      {{"effect", "vibrate"}, {"played", true}},
  };
  // Fatal, because the loop below indexes expected by the size of lines.
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_EQ(played, (std::vector<std::string>{"selection", "mediumImpact", "continuous", "pattern", "vibrate"}));
}

TEST_F(HapticsTest, SwitchedOffNothingButThePlainVibratePlaysFromTheNextCallOn) {
  Haptics::SetActive(false);
  EXPECT_FALSE(Haptics::IsActive());
  PlayEach();
  EXPECT_EQ(played, std::vector<std::string>{"vibrate"});
  // One line for the switch itself plus five requests: a silenced request is still traced, with
  // played false. Index 0 is the switch, 1 to 4 the silenced effects, 5 the vibrate.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"active", false}}));
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(lines[i]["played"], false) << lines[i];
  EXPECT_EQ(lines[5]["played"], true);

  Haptics::SetActive(true);
  Haptics::Transient({.type = HapticType::Selection});
  EXPECT_EQ(played.back(), "selection");
}

TEST(HapticAssetsTest, TheTubeFilledPatternIsAValidAhapAndWaveform) {
  const nlohmann::json ahap = nlohmann::json::parse(ReadAsset("haptics/tube_filled.ahap"));
  EXPECT_EQ(ahap["Version"], 1.0);
  ASSERT_TRUE(ahap["Pattern"].is_array());
  ASSERT_FALSE(ahap["Pattern"].empty());
  for (const auto& entry : ahap["Pattern"]) {
    ASSERT_TRUE(entry.contains("Event") || entry.contains("ParameterCurve")) << entry;
    // Parameter curves carry no Event, so the time and range checks do not apply to them.
    if (!entry.contains("Event")) continue;
    const auto& event = entry["Event"];
    EXPECT_GE(event["Time"].get<double>(), 0.0);
    for (const auto& parameter : event["EventParameters"]) {
      EXPECT_GE(parameter["ParameterValue"].get<double>(), 0.0);
      EXPECT_LE(parameter["ParameterValue"].get<double>(), 1.0);
    }
  }

  const VibrationWaveform waveform = VibrationWaveform::Parse(ReadAsset("haptics/tube_filled.waveform"));
  EXPECT_EQ(waveform.durations.size(), waveform.strengths.size());
  EXPECT_GE(waveform.durations.size(), 3u);
  EXPECT_EQ(waveform.repeat, -1);
}

TEST(HapticAssetsTest, ABadWaveformTextIsRejectedWithItsLine) {
  struct Case {
    const char* text;
    const char* message;
  } const cases[] = {
      {"durations 0 10\nstrengths 0 300\n", "line 2"},
      {"durations 0 -5\nstrengths 0 10\n", "line 1"},
      {"durations 0 10\nstrengths 0 ten\n", "line 2"},
      {"durations 0 10\nstrengths 0\n", "one strength"},
      {"durations 0 10\n", "both"},
      {"# just a comment\nbuzz 3\n", "line 2"},
      {"durations 10\nstrengths 100\nrepeat 4\n", "repeat"},
  };
  for (const Case& c : cases) {
    try {
      VibrationWaveform::Parse(c.text);
      // Reached only when Parse returns. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ArgumentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace vials
