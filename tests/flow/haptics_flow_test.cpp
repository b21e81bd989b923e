// The flow's haptic effects and the vibration switch that gates them.

#include <functional>

#include <gtest/gtest.h>

#include "flow_game.h"

namespace vials::testing {
namespace {

// Triggers the flow's haptic effects and reads the outcome from the trace, where a haptic request
// leaves a line whose `played` flag tells whether it was let through. The parameterised test makes
// one controller call with vibration on and again after the menu's switch has turned it off. The
// single tests cover a stored switch at start, taps on the board, and the permission vibration,
// which plays even with the switch off.
struct EffectCase {
  const char* name;
  std::function<void(UiController&)> play;
  nlohmann::json match;  // what its trace line carries
};

class HapticEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(HapticEffect, PlaysUntilTheSwitchGoesOffAndNothingFromTheNextCallOn) {
  const EffectCase& c = GetParam();
  FlowGame game;
  game.frames->RunFrames(2);
  // Matching is by subset: a line counts if it has these fields with these values, whatever else
  // it carries. Adding `played` splits the same effect into felt and silenced lines.
  nlohmann::json played = c.match;
  played["played"] = true;
  nlohmann::json silenced = c.match;
  silenced["played"] = false;
  c.play(game.Flow());
  EXPECT_EQ(game.Count("haptic", played), 1U);

  game.Click("menu");
  // The count is relative because the MediumImpact case has already played one of these itself.
  const std::size_t impactsBefore = game.Count("haptic", {{"type", "mediumImpact"}, {"played", true}});
  game.Click("menu.vibration");
  EXPECT_FALSE(AppSettings::VibrationEnabled());
  EXPECT_FALSE(Haptics::IsActive());
  // Switching off is felt once, before the switch.
  EXPECT_EQ(game.Count("haptic", {{"type", "mediumImpact"}, {"played", true}}), impactsBefore + 1);

  // Taken again after the switch, whose own impact also matches in the MediumImpact case: one from
  // the first call and one from the switch make 2, and the silenced call must leave it at 2.
  const std::size_t playedBefore = game.Count("haptic", played);
  c.play(game.Flow());
  EXPECT_EQ(game.Count("haptic", silenced), 1U);
  EXPECT_EQ(game.Count("haptic", played), playedBefore) << "nothing more was played";
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Effects, HapticEffect,
    ::testing::Values(
        EffectCase{"Selection", [](UiController& flow) { flow.OnButtonPressed(); },
                   {{"effect", "transient"}, {"type", "selection"}, {"fallbackVibrate", false}, {"controllerId", -1}}},
        EffectCase{"MediumImpact", [](UiController& flow) { flow.OnTriggerButtonChanged(); },
                   {{"effect", "transient"}, {"type", "mediumImpact"}}},
        EffectCase{"LevelCompleted", [](UiController& flow) { flow.OnLevelCompletedVibration(); },
                   {{"effect", "continuous"},
                    {"intensity", 0.3},
                    {"sharpness", 0.3},
                    {"duration", 0.3},
                    {"olderDeviceType", "none"},
                    {"threaded", false},
                    {"fullIntensity", true}}},
        EffectCase{"TubeFilled", [](UiController& flow) { flow.OnTubeFilledVibration(); },
                   {{"effect", "pattern"},
                    {"repeat", -1},
                    {"rumbleRepeat", -1},
                    {"olderDeviceType", "lightImpact"},
                    {"durations", {0, 30, 60, 60, 60, 40, 20}},
                    {"strengths", {0, 230, 130, 70, 0, 110, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VibrationSwitch, OnIsNotFeltAndTheStoredSwitchIsAppliedAtStart) {
  // The switch is stored before the scene is built, so the game finds it at start. FlowGame's
  // destructor makes haptics active again, so the off state does not carry over into later tests.
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::VIBRATION_ENABLED_KEY, 0); });
  game.frames->RunFrames(2);
  EXPECT_FALSE(Haptics::IsActive());
  game.Click("menu");
  EXPECT_EQ(game.Count("haptic", {{"type", "selection"}, {"played", false}}), 1U);
  game.Click("menu.vibration");
  EXPECT_TRUE(AppSettings::VibrationEnabled());
  EXPECT_TRUE(Haptics::IsActive());
  // The impact is requested before the switch takes effect, as when switching off, so here it
  // still meets inactive haptics and is traced as not played.
  EXPECT_EQ(game.Count("haptic", {{"type", "mediumImpact"}, {"played", true}}), 0U);
  EXPECT_EQ(game.Count("haptic", {{"type", "mediumImpact"}, {"played", false}}), 1U);
}

TEST(VibrationSwitch, EverySelectionChangeOnTheBoardIsFelt) {
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 6); });
  game.frames->RunFrames(2);
  game.Click("tube:0");  // select
  game.Click("tube:0");  // unselect
  // One line for each tap; `played` is left out of the match, so only the requests are counted.
  EXPECT_EQ(game.Count("haptic", {{"type", "selection"}}), 2U);
}

TEST(VibrationSwitch, ThePermissionVibrationIgnoresTheSwitch) {
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::VIBRATION_ENABLED_KEY, 0); });
  game.frames->RunFrames(1);
  game.Flow().AddVibrationPermission();
  // The line must say played although the stored switch is 0, so this call does not pass through
  // the gate that silences the other effects.
  EXPECT_EQ(game.Count("haptic", {{"effect", "vibrate"}, {"played", true}}), 1U);
}

}  // namespace
}  // namespace vials::testing
