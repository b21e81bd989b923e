// The game flow on the whole balls scene: winning, the delay, the next level, restart, the
// menu's dialogs and the shadow, and stored level numbers another program may have written.

#include <limits>

#include <gtest/gtest.h>

#include "flow_game.h"
#include "generation/level_json.h"
#include "platform/render/camera_component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/toggle.h"

namespace vials::testing {
namespace {

// The Largest case below stores this value, the point where adding one would overflow an int.
constexpr int INT_MAX_LEVEL = std::numeric_limits<int>::max();

// The level is captured by value, so the returned callback still holds it after this function has
// returned. FlowGame takes the callback in its constructor, and the tests count on the number
// being in the store when the first level is chosen.
auto AtLevel(int level) {
  return [level](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, level); };
}

// The layer is looked up by name on every call, and a scene without it counts as not shown, so a
// false result alone doesn't prove that the layer exists.
bool DialogsShown(FlowGame& game) {
  SceneObject* dialogs = game.host->GetScene().Find("Dialogs");
  return dialogs != nullptr && dialogs->ActiveSelf();
}

float ShadowAlpha(FlowGame& game) { return game.host->Interface().dialogsShadow->Alpha(); }

TEST(GameFlow, WinningKeepsTheLevelNumberUntilNextStoresTheFollowingOne) {
  FlowGame game(AtLevel(5));
  game.frames->RunFrames(2);
  game.Win();
  // Each analytics event is expected twice in the trace, here and for LevelStart and LevelRestart
  // below, while progression and bus lines are expected once per occurrence. A 2 on an analytics
  // line therefore still means a single win.
  EXPECT_EQ(game.Count("analytics", {{"name", "LevelCompleted"}, {"params", {{"level", 5}}}}), 2U);
  EXPECT_EQ(game.Count("progression", {{"status", "Complete"}, {"name", "level_5"}}), 1U);
  // The congratulations come after a delay, so time has to pass before the dialog, the crackers
  // and their effects can be checked.
  game.Wait(1.2);
  ASSERT_TRUE(game.Has("next"));
  EXPECT_EQ(game.Flow().Crackers().size(), 2U);
  EXPECT_EQ(game.Count("sound", {{"clip", "fireworks"}, {"op", "play"}}), 1U);
  EXPECT_EQ(game.Count("haptic", {{"effect", "continuous"}, {"played", true}}), 1U);
  EXPECT_EQ(AppSettings::LevelNumber(), 5) << "a win alone stores nothing";
  // Reading the number back can't reveal a write of the same 5, but the trace can. The count spans
  // the whole run, so seeding the store must leave no such line either.
  EXPECT_EQ(game.Count("prefs", {{"key", "LevelNumber"}}), 0U);

  game.Click("next");
  EXPECT_EQ(AppSettings::LevelNumber(), 6);
  // The event carries the level to be played next, 6, and not the level 5 that was won.
  EXPECT_EQ(game.Count("bus", {{"event", "LevelCompleteEvent"}, {"level", 6}}), 1U);
  EXPECT_EQ(game.Count("analytics", {{"name", "LevelStart"}, {"params", {{"level", 6}}}}), 2U);
  EXPECT_FALSE(game.Has("next"));
  EXPECT_TRUE(game.Flow().Crackers().empty());
  // The shadow needs time to fade out, and the dialogs layer is switched off at the end of that
  // fade, not by the click itself.
  game.Wait(0.5);
  EXPECT_FALSE(DialogsShown(game)) << "the faded-out shadow takes the dialogs layer with it";
}

TEST(GameFlow, ControlsAreInertDuringTheDelayAndAnswerOnceTheDialogIsShown) {
  FlowGame game(AtLevel(3));
  game.frames->RunFrames(2);
  game.Win();
  // The count is taken after the win and compared after every click, so the check is about what
  // the clicks add and not about the total.
  const std::size_t restartsBefore = game.Count("analytics", {{"name", "LevelRestart"}});
  for (const char* control : {"menu", "replay", "add"}) {
    SCOPED_TRACE(control);
    game.Click(control);
    EXPECT_EQ(game.Flow().Menu(), nullptr);
    EXPECT_EQ(game.Count("analytics", {{"name", "LevelRestart"}}), restartsBefore);
    // The toggle has to keep its on state through all three clicks, including those aimed at the
    // other two controls.
    EXPECT_TRUE(game.host->Interface().addButton->IsOn());
  }
  game.Wait(1.0);
  // Without the dialog the checks below would be testing the delay instead of the state after it,
  // so the test stops here if it is absent.
  ASSERT_NE(game.Flow().Congratulations(), nullptr);
  // The congratulations' shadow now lies over the controls; they are interactable again.
  EXPECT_TRUE(game.host->Interface().menuButton->Interactable());
  EXPECT_TRUE(game.host->Interface().replayButton->Interactable());
  EXPECT_TRUE(game.host->Interface().addButton->Interactable());
}

TEST(GameFlow, CancellingTheResetOpensAFreshMenuWithoutTheShadowEverFading) {
  FlowGame game(AtLevel(4));
  game.frames->RunFrames(2);
  game.Click("menu");
  game.Wait(0.5);
  // Sampled after the fade-in has had half a second, this value is the floor that every later
  // frame is measured against.
  const float shown = ShadowAlpha(game);
  EXPECT_GT(shown, 0.2F);
  // The id is copied as a number because this menu is gone by the time of the comparison. A new
  // object could reuse the old address, so comparing pointers would prove less.
  const int first = game.Flow().Menu()->Object().Id();
  game.Click("menu.reset");
  ASSERT_NE(game.Flow().Confirmation(), nullptr);
  EXPECT_EQ(game.Flow().Menu(), nullptr);
  game.Click("confirm.cancel");
  EXPECT_EQ(game.Flow().Confirmation(), nullptr);
  ASSERT_NE(game.Flow().Menu(), nullptr);
  EXPECT_NE(game.Flow().Menu()->Object().Id(), first);
  // Every frame is checked because a fade-out begun by the closing question and reversed by the
  // new menu would be missed by one look at the end. The small tolerance allows for float
  // rounding.
  for (int frame = 0; frame < 40; ++frame) {
    game.frames->Step();
    ASSERT_TRUE(DialogsShown(game)) << "frame " << frame;
    ASSERT_GE(ShadowAlpha(game), shown - 1e-4F) << "frame " << frame;
  }
  EXPECT_EQ(AppSettings::LevelNumber(), 4);
}

TEST(GameFlow, ResetFromLevelFortyStartsLevelOneAndKeepsThemesAndSwitches) {
  // Sound is off and theme 3 unlocked beforehand, so both differ from what a wipe of the whole
  // store would be expected to leave, and the checks after the reset can tell the two apart.
  FlowGame game([](PreferenceStore& store) {
    store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 40);
    store.SetInt(AppSettings::SOUND_ENABLED_KEY, 0);
    store.SetInt(AppSettings::ThemeKey(3), 1);
  });
  game.frames->RunFrames(2);
  EXPECT_EQ(game.host->Interface().levelNumber->LevelNumber(), 40);
  game.Click("menu");
  game.Click("menu.reset");
  game.Click("confirm.done");
  EXPECT_EQ(AppSettings::LevelNumber(), 1);
  // The filter on level 1 leaves out the start of level 40 at launch, so the pair belongs to the
  // reset alone.
  EXPECT_EQ(game.Count("analytics", {{"name", "LevelStart"}, {"params", {{"level", 1}}}}), 2U);
  EXPECT_EQ(game.host->Interface().levelNumber->LevelNumber(), 1);
  // The view must have been rebuilt along with the model; tubes left over from level 40's board
  // would show as a different count.
  EXPECT_EQ(game.host->View().Tubes().size(), game.host->Models().Level().Tubes().size());
  EXPECT_FALSE(AppSettings::SoundEnabled());
  EXPECT_TRUE(AppSettings::IsThemeUnlocked(3));
  EXPECT_EQ(game.Flow().Confirmation(), nullptr);
  game.Wait(0.5);
  EXPECT_FALSE(DialogsShown(game));
}

TEST(GameFlow, RestartReplaysTheSavedLayoutAndLeavesTheLevelNumber) {
  FlowGame game(AtLevel(7));
  game.frames->RunFrames(2);
  // The board is kept as text, so the comparison at the end covers all that the level's JSON holds
  // and doesn't depend on the model object, which the restart may replace.
  const std::string start = WriteLevelJson(game.host->Models().Level());
  game.Click("tube:0");
  game.Click("tube:5");
  game.Wait(1.0);
  game.Click("replay");
  EXPECT_EQ(AppSettings::LevelNumber(), 7);
  EXPECT_EQ(game.Count("analytics", {{"name", "LevelRestart"}, {"params", {{"level", 7}}}}), 2U);
  // Two lines here mean two starts, one at launch and one from the restart, whereas the pair of
  // LevelRestart analytics lines stands for one restart.
  EXPECT_EQ(game.Count("progression", {{"status", "Start"}, {"name", "level_7"}}), 2U);
  EXPECT_EQ(game.Count("bus", {{"event", "LevelRestartAdsEvent"}}), 1U);
  EXPECT_EQ(WriteLevelJson(game.host->Models().Level()), start);
}

TEST(GameFlow, ASecondCompletionReplacesTheDialogAndNextClearsEveryCracker) {
  FlowGame game(AtLevel(3));
  game.frames->RunFrames(2);
  game.Win();
  game.Wait(1.1);
  // This pointer is compared later but never dereferenced, since the second completion replaces
  // the dialog it points to.
  const CongratulationsController* first = game.Flow().Congratulations();
  game.Win();
  game.Wait(1.1);
  EXPECT_NE(game.Flow().Congratulations(), first);
  // Each completion adds two crackers and the second doesn't clear the first pair, so 2 + 2 = 4
  // are waiting for next.
  EXPECT_EQ(game.Flow().Crackers().size(), 4U);
  // The list is copied because the flow empties its own on next. A Ref tests false once its object
  // is destroyed, so the copies show whether the objects went or were merely dropped from the
  // list.
  std::vector<Ref<SceneObject>> crackers = game.Flow().Crackers();
  game.Click("next");
  game.frames->Step();
  for (const auto& cracker : crackers) EXPECT_FALSE(cracker) << "destroyed with the next level";
  EXPECT_EQ(AppSettings::LevelNumber(), 4) << "two completions, one next: one level on";
}

TEST(GameFlow, AWinUnderAnOpenMenuLeavesOneDialogAtATime) {
  FlowGame game(AtLevel(3));
  game.frames->RunFrames(2);
  game.Click("menu");
  ASSERT_NE(game.Flow().Menu(), nullptr);
  game.Win();  // the last move's animation ending after the menu opened
  game.Wait(1.1);
  ASSERT_NE(game.Flow().Congratulations(), nullptr);
  EXPECT_EQ(game.Flow().Menu(), nullptr);
  game.Click("next");
  game.Wait(0.5);
  game.Click("menu");
  game.Flow().ShowMenu();  // asked twice: still one
  game.frames->Step();
  std::vector<MenuController*> menus;
  // The scene itself is searched because Menu() can report one controller at most, and a second
  // menu left behind in the layer would go unnoticed.
  game.host->GetScene().Find("Dialogs")->GetComponentsInChildren(menus, true);
  EXPECT_EQ(menus.size(), 1U);
  game.Click("menu.close");
  game.frames->Step();
  // The vector is used again, so it is emptied first to keep the earlier menu out of the second
  // result.
  menus.clear();
  game.host->GetScene().Find("Dialogs")->GetComponentsInChildren(menus, true);
  EXPECT_TRUE(menus.empty());
}

// One dialog at a time: level 2's colour hint hides behind whatever dialog opens over it (the
// menu, and from it the backgrounds or the reset question) and comes back, still to be closed,
// once the last of them has gone.
TEST(GameFlow, TheColourHintHidesWhileADialogIsOpenAndComesBackAfter) {
  FlowGame game(AtLevel(2));
  game.frames->RunFrames(3);
  ASSERT_TRUE(game.Has("hint.close"));
  // The pointer is kept to show at the end that the same hint object was hidden and shown again,
  // not destroyed and made anew.
  const SceneObject* colour = game.Flow().Hint();
  ASSERT_NE(colour, nullptr);
  game.Click("menu");
  EXPECT_FALSE(colour->ActiveInHierarchy()) << "hidden as the menu opens";
  game.Wait(0.5);
  EXPECT_FALSE(game.Has("hint.close"));
  // The order matters: closing the backgrounds and cancelling the reset each bring the menu back,
  // which makes the next click possible and leaves the menu open for the close after the loop.
  for (const char* step : {"menu.background", "backgrounds.close", "menu.reset", "confirm.cancel"}) {
    SCOPED_TRACE(step);
    game.Click(step);
    game.Wait(0.5);
    EXPECT_FALSE(game.Has("hint.close"));
  }
  game.Click("menu.close");
  EXPECT_TRUE(game.Has("hint.close")) << "back as the menu goes";
  EXPECT_EQ(game.Flow().Hint(), colour);
  game.Wait(0.5);
  game.Click("hint.close");
  EXPECT_EQ(game.Flow().Hint(), nullptr);
}

// A win that lands while a dialog is open (the last move still flying when it was opened): the
// congratulations take the dialog layer, whatever closes afterwards, and next goes on.
TEST(GameFlow, AWinUnderAnyDialogLeavesTheCongratulationsReachable) {
  const struct {
    const char* name;
    std::vector<std::string> open;  // clicks before the win
  } cases[] = {
      {"the menu", {"menu"}},
      {"the reset question", {"menu", "menu.reset"}},
      {"the backgrounds collection", {"menu", "menu.background"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own game, so a level number stored by the previous case's next can't
    // carry over.
    FlowGame game(AtLevel(3));
    game.frames->RunFrames(2);
    // Each target after the first sits in the dialog opened by the one before it, so the clicks
    // must run in this order with time between them.
    for (const std::string& target : c.open) {
      game.Click(target);
      game.Wait(0.4);
    }
    game.Win();
    game.Wait(1.1);
    // whatever the player can still close
    for (const char* close : {"backgrounds.close", "confirm.cancel", "menu.close"}) {
      if (!game.Has(close)) continue;
      game.Click(close);
      game.Wait(0.5);
    }
    ASSERT_NE(game.Flow().Congratulations(), nullptr);
    EXPECT_TRUE(DialogsShown(game));
    ASSERT_TRUE(game.Has("next"));
    game.Click("next");
    game.Wait(0.5);
    EXPECT_EQ(AppSettings::LevelNumber(), 4);
    EXPECT_TRUE(game.host->Interface().levelNumber->Object().ActiveSelf()) << "the level number is shown again";
  }
}

// A level started while a completion waits for its delay (the win landed under the menu): that
// completion is over, no congratulations come, and the controls answer.
TEST(GameFlow, ALevelStartedDuringTheCongratulationsDelayCancelsThem) {
  const struct {
    const char* name;
    void (*start)(FlowGame&);
    int level;
    // The default of 0.2 falls well inside the delay, so the completion is still pending. The last
    // case waits 2.5 instead, long enough for the congratulations to be up.
    float afterWin = 0.2F;  // seconds from the win to the new start
  } cases[] = {
      {"progress reset",
       [](FlowGame& game) {
         game.Click("menu.reset");
         game.Wait(0.1);
         game.Click("confirm.done");
       },
       1},
      {"a level chosen on the bus",
       [](FlowGame&) {
         SelectLevelEvent select(7);
         EventBus<SelectLevelEvent>::Raise(select);
       },
       7},
      // the congratulations already shown: their Next must not go on past the chosen level
      {"a level chosen over the congratulations",
       [](FlowGame&) {
         SelectLevelEvent select(9);
         EventBus<SelectLevelEvent>::Raise(select);
       },
       9, 2.5F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowGame game(AtLevel(3));
    game.frames->RunFrames(2);
    game.Click("menu");
    game.Wait(0.3);
    game.Win();
    game.Wait(c.afterWin);
    c.start(game);
    // The wait outlasts the congratulations' delay, so a completion that had not been cancelled
    // would have shown its dialog by now.
    game.Wait(2.0);
    EXPECT_EQ(game.Flow().Congratulations(), nullptr);
    EXPECT_FALSE(game.Has("next"));
    EXPECT_EQ(AppSettings::LevelNumber(), c.level);
    EXPECT_TRUE(game.host->Interface().levelNumber->Object().ActiveSelf());
    EXPECT_EQ(game.host->Interface().levelNumber->LevelNumber(), c.level);
    EXPECT_TRUE(game.host->Interface().menuButton->Interactable()) << "the controls answer again";
    EXPECT_TRUE(game.host->Interface().replayButton->Interactable());
  }
}

// A number another program wrote under LevelNumber: the game starts (one beyond the last level on
// the last level), and never wraps past the end.
struct StoredLevelCase {
  const char* name;
  // The value -1000 is a marker and is never stored as a number: it makes the test write the text
  // "forty" under the key. The other values all fit an int, so the cast below loses nothing.
  std::int64_t stored;  // as the file holds it
  int started;
  int afterNext;
};

class StoredLevelNumber : public ::testing::TestWithParam<StoredLevelCase> {};

// Zero, a negative number and text all start level 1, and next stores 2. The largest int starts
// the last level, and next stores that same level again.
TEST_P(StoredLevelNumber, StartsASafeLevelAndNextNeverOverflows) {
  const StoredLevelCase& c = GetParam();
  FlowGame game([&c](PreferenceStore& store) {
    if (c.stored == -1000) {
      store.SetString(AppSettings::LEVEL_NUMBER_KEY, "forty");
    } else {
      store.SetInt(AppSettings::LEVEL_NUMBER_KEY, static_cast<int>(c.stored));
    }
  });
  game.frames->RunFrames(2);
  EXPECT_EQ(game.Count("analytics", {{"name", "LevelStart"}, {"params", {{"level", c.started}}}}), 2U);
  EXPECT_FALSE(game.host->Models().Level().Tubes().empty());
  game.Win();
  game.Wait(1.1);
  game.Click("next");
  EXPECT_EQ(AppSettings::LevelNumber(), c.afterNext);
  // At the last level the event repeats the number just played, because there is no following one
  // to announce.
  EXPECT_EQ(game.Count("bus", {{"event", "LevelCompleteEvent"}, {"level", c.afterNext}}), 1U);
}

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoredLevelNumber,
                         ::testing::Values(StoredLevelCase{"Zero", 0, 1, 2}, StoredLevelCase{"Negative", -5, 1, 2},
                                           StoredLevelCase{"Largest", INT_MAX_LEVEL, AppSettings::LAST_LEVEL_NUMBER,
                                                           AppSettings::LAST_LEVEL_NUMBER},
                                           StoredLevelCase{"Text", -1000, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameFlow, TheMenuReadsTheStoredSwitchesAndStoresEachChangeAtOnce) {
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::SOUND_ENABLED_KEY, 0); });
  game.frames->RunFrames(2);
  // The stored switch takes effect at launch, before any menu exists to apply it.
  EXPECT_TRUE(AudioDevice::Current().IsPaused());
  game.Click("menu");
  MenuController* menu = game.Flow().Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->SoundToggle()->IsOn());
  EXPECT_FALSE(menu->SoundToggleView()->IsOn());
  // Setting the toggle to its stored state must not count as a change by the player, or opening
  // the menu would give haptic feedback and could write the setting back.
  EXPECT_EQ(game.Count("haptic", {{"type", "mediumImpact"}}), 0U) << "opening calls no switch handler";

  game.Click("menu.sound");
  EXPECT_TRUE(AppSettings::SoundEnabled());
  EXPECT_FALSE(AudioDevice::Current().IsPaused());
  EXPECT_EQ(game.Count("prefs", {{"key", "SoundEnabled"}, {"value", 1}}), 1U);
  game.Click("menu.sound");
  EXPECT_FALSE(AppSettings::SoundEnabled());
  EXPECT_TRUE(AudioDevice::Current().IsPaused());
  // The count covers the whole run, so the one stop belongs to switching off here, and launching
  // with the sound already off must not add another.
  EXPECT_EQ(game.Count("sound", {{"op", "stop"}, {"source", "music"}}), 1U);
}

TEST(GameFlow, TheBackgroundButtonOpensTheCollectionOverTheShadowAndItsCloseBringsTheMenuBack) {
  FlowGame game;
  game.frames->RunFrames(2);
  game.Click("menu");
  const int first = game.Flow().Menu()->Object().Id();
  game.Click("menu.background");
  // The menu is closed rather than hidden behind the collection, which is why the one that returns
  // has a different id.
  EXPECT_EQ(game.Flow().Menu(), nullptr);
  EXPECT_TRUE(game.Has("backgrounds.close"));
  game.Wait(0.5);
  EXPECT_TRUE(DialogsShown(game)) << "the shadow stays behind the collection";
  game.Click("backgrounds.close");
  EXPECT_FALSE(game.Has("backgrounds.close"));
  ASSERT_NE(game.Flow().Menu(), nullptr);
  EXPECT_NE(game.Flow().Menu()->Object().Id(), first);
  game.Click("menu.close");
  EXPECT_EQ(game.Flow().Menu(), nullptr);
  game.Wait(0.5);
  EXPECT_FALSE(DialogsShown(game));
}

TEST(GameFlow, OpeningTheCheatPanelClosesTheMenu) {
  FlowGame game;
  game.frames->RunFrames(2);
  game.Click("menu");
  ASSERT_NE(game.Flow().Menu(), nullptr);
  ActivateCheatPanelEvent activate;
  // The event goes straight onto the bus, and the result is checked without running a frame, so
  // the menu has to close within the call.
  EventBus<ActivateCheatPanelEvent>::Raise(activate);
  EXPECT_EQ(game.Flow().Menu(), nullptr);
}

TEST(GameFlow, ALevelChosenOnTheBusIsStoredAndStarted) {
  FlowGame game;
  game.frames->RunFrames(2);
  SelectLevelEvent select(12);
  // As with the cheat panel, storing and starting must both be finished when Raise returns.
  EventBus<SelectLevelEvent>::Raise(select);
  EXPECT_EQ(AppSettings::LevelNumber(), 12);
  EXPECT_EQ(game.host->Interface().levelNumber->LevelNumber(), 12);
  EXPECT_EQ(game.Count("analytics", {{"name", "LevelStart"}, {"params", {{"level", 12}}}}), 2U);
}


// The four controls on a bare scene: no board, no dialogs, only what the shift touches.
TEST(NotchShift, MovesTheControlsDownAndTheReplayButtonInOnceOnANotchedScreen) {
  for (int height : {2436, 1920}) {
    SCOPED_TRACE(height);
    // Declared before the scene, the preferences are destroyed after it, so they stay in place for
    // as long as any component lives.
    ScopedMemoryPreferences prefs;
    Scene scene;
    // The camera gets its pixel size before the flow is created, so the screen height is already
    // known when the controls are placed.
    scene.CreateObject("Camera").AddComponent<Camera>()->SetPixelSize(1125, height);
    UiController* flow = nullptr;
    std::vector<RectNode*> controls;
    {
      // The block ends the life of build once every control has been handed to the flow, and
      // positions are read only after that.
      auto build = scene.Build();
      SceneObject& canvas = scene.CreateUiObject("Canvas");
      canvas.AddComponent<Canvas>();
      for (const char* name : {"Menu", "Replay", "Add", "Number"}) {
        SceneObject& control = scene.CreateUiObject(name, &canvas.GetNode());
        control.GetNode().AsRect()->SetAnchoredPosition({100, -130});
        controls.push_back(control.GetNode().AsRect());
      }
      flow = scene.CreateObject("Flow").AddComponent<UiController>();
      flow->SetMenuButton(controls[0]->GetNode().Object().AddComponent<Button>());
      flow->SetReplayButton(controls[1]->GetNode().Object().AddComponent<Button>());
      flow->SetAddButton(controls[2]->GetNode().Object().AddComponent<Toggle>());
      flow->SetLevelNumberView(controls[3]->GetNode().Object().AddComponent<LevelNumberView>());
    }
    const bool notch = height == 2436;
    // On the 2436 screen the controls drop by 64, from -130 to -194, and the replay button also
    // moves in by 32, from 100 to 68. The 1920 screen leaves everything where it was.
    const Vector2 shifted{100, notch ? -194.0F : -130.0F};
    const Vector2 replay{notch ? 68.0F : 100.0F, notch ? -194.0F : -130.0F};
    // The second pass checks the positions after the flow has been switched off and on. A shift
    // applied again at activation would put the controls at -258 and the replay button at 36.
    for (int activation = 0; activation < 2; ++activation) {
      EXPECT_EQ(controls[0]->AnchoredPosition(), shifted);
      EXPECT_EQ(controls[1]->AnchoredPosition(), replay);
      EXPECT_EQ(controls[2]->AnchoredPosition(), shifted);
      EXPECT_EQ(controls[3]->AnchoredPosition(), shifted);
      flow->Object().SetActive(false);
      flow->Object().SetActive(true);
    }
    scene.Step(1.0 / 60.0);  // a scene without a board starts no level and does not fail
  }
}

}  // namespace
}  // namespace vials::testing
