// The settings menu's game switch: it shows the game being played, and switching stores the
// choice, closes the menu, builds the other game's board and restarts the level from its saved
// layout, keeping the level number, the switches and the theme. The choice of game per command:
// --variant for one run, else the stored choice for the window (the liquid game by default),
// and the balls game for scripts.

#include <gtest/gtest.h>

#include "game/game_host.h"
#include "app/options.h"
#include "flow_game.h"
#include "generation/level_json.h"
#include "interaction/tube_change_animation_ball.h"
#include "interaction/tube_change_animation_liquid.h"
#include "presentation/level_view.h"

namespace vials {
namespace {

using testing::FlowGame;

auto AtLevel(int level) {
  return [level](PreferenceStore& store) {
    store.SetInt(AppSettings::LEVEL_NUMBER_KEY, level);
    store.SetInt(AppSettings::VIBRATION_ENABLED_KEY, 0);
  };
}

TEST(VariantSwitch, SwitchingRestartsTheSameLevelInTheOtherGameAndKeepsTheRest) {
  for (const GameVariant start : {GameVariant::Liquid, GameVariant::Balls}) {
    const bool liquid = start == GameVariant::Liquid;
    SCOPED_TRACE(liquid ? "from liquid" : "from balls");
    FlowGame game(AtLevel(9), {}, start);
    game.frames->RunFrames(2);
    const std::string layout = WriteLevelJson(game.host->Models().Level());
    // A move tapped first: the restart goes back to the saved layout.
    game.Click("tube:0");
    game.Click("tube:" + std::to_string(game.host->View().Tubes().size() - 1));
    game.frames->RunFrames(10);

    game.Click("menu");
    ASSERT_NE(game.Flow().Menu(), nullptr);
    EXPECT_EQ(game.Flow().Menu()->VariantToggle()->IsOn(), liquid) << "the switch shows the game played";
    EXPECT_EQ(game.Flow().Menu()->VariantToggleView()->IsOn(), liquid);
    game.Click("menu.variant");

    const GameVariant other = liquid ? GameVariant::Balls : GameVariant::Liquid;
    EXPECT_EQ(game.host->Variant(), other);
    EXPECT_EQ(AppSettings::Variant(), other);
    EXPECT_EQ(game.Count("prefs", {{"key", "Variant"}, {"value", std::string(VariantName(other))}}), 1U);
    EXPECT_EQ(game.Flow().Menu(), nullptr) << "the menu closed";
    EXPECT_EQ(WriteLevelJson(game.host->Models().Level()), layout);
    EXPECT_EQ(AppSettings::LevelNumber(), 9);
    EXPECT_FALSE(AppSettings::VibrationEnabled());
    EXPECT_EQ(game.Count("analytics", {{"name", "LevelRestart"}, {"params", {{"level", 9}}}}), 2U);
    // The new board: the other game's animation and tubes, every tube shown.
    if (liquid) {
      EXPECT_NE(dynamic_cast<TubeChangeAnimationBall*>(game.host->ChangeAnimation()), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<TubeChangeAnimationLiquid*>(game.host->ChangeAnimation()), nullptr);
    }
    for (const auto& view : game.host->View().Tubes()) {
      EXPECT_EQ(dynamic_cast<TubeViewLiquid*>(view.Get()) != nullptr, !liquid);
      EXPECT_TRUE(view->Root()->ActiveSelf());
    }
    // And it plays: a move lands.
    game.Click("tube:0");
    game.Click("tube:" + std::to_string(game.host->View().Tubes().size() - 1));
    game.Wait(4.0);
    EXPECT_EQ(game.host->Selection().MovesInFlight(), 0);
    EXPECT_EQ(game.host->View().Tubes().back()->Segments().front()->Root()->ActiveSelf(), true);
  }
}

TEST(VariantSwitch, EachCommandPicksItsGame) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;  // the Variant preference
    std::vector<std::string> args;
    GameVariant window;
    GameVariant script;
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, {}, GameVariant::Liquid, GameVariant::Balls},
      {"balls stored", "balls", {}, GameVariant::Balls, GameVariant::Balls},
      {"liquid stored", "liquid", {}, GameVariant::Liquid, GameVariant::Balls},
      {"the flag wins", "balls", {"--variant", "liquid"}, GameVariant::Liquid, GameVariant::Liquid},
      {"the flag wins too", "liquid", {"--variant", "balls"}, GameVariant::Balls, GameVariant::Balls},
      {"a damaged choice", "water", {}, GameVariant::Liquid, GameVariant::Balls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMemoryPreferences prefs;
    if (c.stored) prefs.Store().SetString(AppSettings::VARIANT_KEY, *c.stored);
    const Options options = ParseOptions(c.args);
    EXPECT_EQ(WindowVariant(options), c.window);
    EXPECT_EQ(ScriptVariant(options), c.script);
    // Choosing never stores anything.
    EXPECT_EQ(prefs.Store().GetString(AppSettings::VARIANT_KEY, "none"), c.stored.value_or("none"));
  }
  EXPECT_THROW(ParseOptions({"--variant", "water"}), UsageError);
}

}  // namespace
}  // namespace vials
