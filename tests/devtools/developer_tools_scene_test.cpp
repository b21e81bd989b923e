// The tools in the game scene: the gesture under an open menu, a chosen level, and a game that
// shows nothing of them to a player who never makes the gesture.

#include <gtest/gtest.h>

#include "game/developer_tools.h"
#include "devtools/cheat_panel.h"
#include "devtools/cheat_panel_activator.h"
#include "flow/flow_game.h"
#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"
#include "platform/ui/canvas.h"

namespace vials {
namespace {

using testing::FlowGame;

// Taps the activation strip until armed, then holds the hold area for a frame.
void MakeTheGesture(FlowGame& game) {
  CheatPanelActivator::ResetActivationTapsForTests();
  for (int i = 0; i < CheatPanelActivator::ActivateTaps; ++i) game.Click("cheat.activate");
  SceneObject* hold = game.host->ResolveTarget("cheat.hold:0");
  ASSERT_NE(hold, nullptr);
  const Vector2 at = *HitAreaCentre(game.host->GetScene(), *hold, FlowGame::WIDTH, FlowGame::HEIGHT);
  game.input.PointerPress(at);
  game.frames->Step();
  game.input.PointerRelease(at);
  game.frames->Step();
}

TEST(DeveloperToolsScene, TheGestureWorksOverTheMenuAndOpeningThePanelClosesIt) {
  FlowGame game;
  game.frames->RunFrames(2);
  game.Click("menu");
  game.Wait(0.5);
  ASSERT_NE(game.Flow().Menu(), nullptr);
  EXPECT_FALSE(game.Has("cheat.input"));
  MakeTheGesture(game);
  EXPECT_EQ(game.Flow().Menu(), nullptr);
  EXPECT_TRUE(game.Has("cheat.input"));
  game.Wait(0.5);
  EXPECT_FALSE(game.host->Interface().dialogsCanvas->Object().ActiveSelf()) << "the shadow went with the menu";
  game.Click("cheat.close");
  EXPECT_FALSE(game.Has("cheat.input"));
}

TEST(DeveloperToolsScene, AChosenLevelStartsWithTheAddButtonBackAndNoHint) {
  FlowGame game;
  game.frames->RunFrames(2);
  ASSERT_NE(game.Flow().Hint(), nullptr) << "level 1 shows its tap hint";
  game.Click("add");  // the extra tube of this attempt, taken
  ASSERT_FALSE(game.host->Interface().addButton->Interactable());

  MakeTheGesture(game);
  game.host->Tools()->cheatPanel->Input()->SetText(" 12 ");
  game.Click("cheat.validate");
  EXPECT_FALSE(game.host->Tools()->cheatPanel->IsShown());
  EXPECT_EQ(game.Store().GetInt("LevelNumber", 0), 12);
  EXPECT_EQ(game.Flow().Hint(), nullptr);
  EXPECT_TRUE(game.host->Interface().addButton->Interactable());
  EXPECT_TRUE(game.host->Interface().addButton->IsOn());
  EXPECT_EQ(game.host->Interface().levelNumber->LevelNumber(), 12);
  EXPECT_EQ(game.Count("analytics", {{"name", "LevelStart"}, {"params", {{"level", 12}}}}), 2U);
}

TEST(DeveloperToolsScene, APlayerWhoNeverMakesTheGestureSeesNothingOfTheTools) {
  for (const bool developer : {false, true}) {
    FlowGame game(BallsSceneOptions{.developer = developer});
    game.frames->RunFrames(40);
    // the developer's FPS button is meant to be seen; everything else must leave no pixel
    if (developer) game.host->Tools()->fpsButton->Object().SetActive(false);
    SceneDrawer drawer;
    FrameSurface withTools(FlowGame::WIDTH / 2, FlowGame::HEIGHT / 2);
    drawer.Draw(game.host->GetScene(), withTools);
    game.host->Tools()->canvas->Object().SetActive(false);
    FrameSurface without(FlowGame::WIDTH / 2, FlowGame::HEIGHT / 2);
    SceneDrawer fresh;
    fresh.Draw(game.host->GetScene(), without);
    int differing = 0;
    for (int y = 0; y < without.Height(); y += 3) {
      for (int x = 0; x < without.Width(); x += 3) {
        const Color a = withTools.PixelAt(x, y);
        const Color b = without.PixelAt(x, y);
        differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0) << (developer ? "developer" : "player");
  }
}

}  // namespace
}  // namespace vials
