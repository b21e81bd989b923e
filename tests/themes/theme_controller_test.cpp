/*
 * Checks which theme the controller picks at creation, what it stores, and how a change reaches
 * its listeners. Make() stands for one start of the game: a controller created over the same
 * preferences sees what the one before it left behind. Unlock flags and the saved name are read at
 * creation, so a test has to store them before it calls Make(). UpdateTheme() then saves the name
 * and raises ThemeChanged before it returns.
 */
#include <gtest/gtest.h>

#include "generation/app_settings.h"
#include "platform/services/preferences.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "themes/background_image_controller.h"
#include "themes/theme_controller.h"

namespace vials {
namespace {

SpriteRef Picture(const std::string& name) {
  return Sprite::Vector(name, 10, 10, [](cairo_t*, double, double, const Color&) {});
}

// Without withImage the decoration is null, which is the case where the background has to hide its
// renderer.
ThemeRef MakeTheme(const std::string& name, bool withImage = false) {
  return std::make_shared<ThemeObject>(name, Picture(name + "_bg"), withImage ? Picture(name + "_image") : nullptr,
                                       Picture(name + "_panel"), FontAsset{"Dialog", "Quicksand", 700, false},
                                       FontAsset{"Level", "Lobster Two", 700, true});
}

class ThemeControllerTest : public ::testing::Test {
 protected:
  // Builds the controller in a build scope, so its creation runs with the list in place.
  ThemeController* Make(std::vector<ThemeRef> themes) {
    auto build = scene.Build();
    auto* controller = scene.CreateObject("Themes").AddComponent<ThemeController>();
    // Reads the first theme before the next line moves the list away, so these two lines must keep
    // their order.
    controller->SetDefaultTheme(themes.front());
    controller->Themes() = std::move(themes);
    return controller;
  }
  void Frame() { scene.Step(1.0 / 60.0); }

  ScopedMemoryPreferences prefs;
  Scene scene;
  ThemeRef a = MakeTheme("A"), b = MakeTheme("B"), c = MakeTheme("C", true);
};

// Theme 0 without an unlock key marks a first run. The leftover "B" is dropped at creation, and
// "A" is written only when the first frame runs, which is why the store is checked on both sides
// of Frame().
TEST_F(ThemeControllerTest, AFirstRunUnlocksThemeZeroForgetsTheNameAndSavesTheDefaultBeforeTheFirstFrame) {
  prefs.Store().SetString(ThemeController::PREFS_KEY, "B");  // left over, with no unlock key
  ThemeController* themes = Make({a, b, c});
  EXPECT_TRUE(AppSettings::IsThemeUnlocked(0));
  EXPECT_EQ(themes->Current(), a);
  EXPECT_FALSE(prefs.Store().Has(ThemeController::PREFS_KEY));
  Frame();
  EXPECT_EQ(prefs.Store().GetString(ThemeController::PREFS_KEY), "A");
  EXPECT_TRUE(a->Unlocked());
  EXPECT_FALSE(b->Unlocked());
  EXPECT_EQ(c->Id(), 2);
}

TEST_F(ThemeControllerTest, TheSavedNameComesBackAndAnUnknownOneFallsBackToTheDefault) {
  struct Case {
    const char* saved;
    const char* current;
  };
  // The name has to match exactly: a lower-case "c" does not find theme C and ends at the default.
  for (const Case& kase : {Case{"C", "C"}, Case{"c", "A"}, Case{"Gone", "A"}, Case{"", "A"}}) {
    SCOPED_TRACE(kase.saved);
    // With theme 0 unlocked this is not a first run. Otherwise the saved name would be forgotten
    // before it could be looked up.
    AppSettings::UnlockTheme(0);
    prefs.Store().SetString(ThemeController::PREFS_KEY, kase.saved);
    ThemeController* themes = Make({a, b, c});
    EXPECT_EQ(themes->Current()->Name(), kase.current);
    Frame();
    EXPECT_EQ(prefs.Store().GetString(ThemeController::PREFS_KEY), kase.current);
    // Removes this controller before the next case makes its own in the same scene.
    themes->Object().Destroy();
  }
}

TEST_F(ThemeControllerTest, EmptyEntriesKeepTheIdsOfTheOthers) {
  AppSettings::UnlockTheme(0);
  AppSettings::UnlockTheme(2);
  // The empty slot still counts: c sits at index 2, so it gets id 2 and with it the unlock key
  // stored above.
  Make({a, nullptr, c});
  EXPECT_EQ(c->Id(), 2);
  EXPECT_TRUE(c->Unlocked());
}

TEST_F(ThemeControllerTest, EveryListenerSeesTheNewThemeAndLockAllShowsOnlyAtTheNextStart) {
  ThemeController* themes = Make({a, b, c});
  Frame();
  // Notes the current theme's name at the moment of the event, which proves that the theme is
  // already switched when listeners are called.
  struct Listener : Component {
    ThemeController* themes = nullptr;
    std::vector<std::string> seen;
    void Changed() { seen.push_back(themes->Current()->Name()); }
  };
  auto* first = scene.CreateObject("First").AddComponent<Listener>();
  auto* second = scene.CreateObject("Second").AddComponent<Listener>();
  for (Listener* listener : {first, second}) {
    listener->themes = themes;
    themes->ThemeChanged.Subscribe<&Listener::Changed>(listener);
  }
  themes->UpdateTheme(b);  // locked themes too
  // No frame was stepped since UpdateTheme(), so the listeners were called from inside it.
  EXPECT_EQ(first->seen, std::vector<std::string>{"B"});
  EXPECT_EQ(second->seen, std::vector<std::string>{"B"});
  EXPECT_EQ(prefs.Store().GetString(ThemeController::PREFS_KEY), "B");
  EXPECT_THROW(themes->UpdateTheme(nullptr), ArgumentNullError);

  AppSettings::UnlockTheme(2);
  // Clears the stored keys but leaves the current theme and the flags in the theme objects as they
  // are until another controller is created.
  themes->LockAll();
  EXPECT_FALSE(AppSettings::IsThemeUnlocked(0));
  EXPECT_FALSE(AppSettings::IsThemeUnlocked(2));
  EXPECT_EQ(themes->Current(), b);
  EXPECT_TRUE(a->Unlocked()) << "flags are read at creation only";
  // The listeners must be detached while the controller still exists, since it is destroyed next.
  for (Listener* listener : {first, second}) themes->ThemeChanged.Unsubscribe<&Listener::Changed>(listener);
  themes->Object().Destroy();
  Frame();
  ThemeController* next = Make({a, b, c});
  EXPECT_EQ(next->Current(), a) << "the next start: theme 0 unlocked again, the saved name forgotten";
  EXPECT_TRUE(AppSettings::IsThemeUnlocked(0));
}

TEST_F(ThemeControllerTest, TheBackgroundFollowsTheThemeAndHidesAMissingDecoration) {
  SpriteRenderer* background = scene.CreateObject("Background").AddComponent<SpriteRenderer>();
  SpriteRenderer* image = scene.CreateObject("Decoration").AddComponent<SpriteRenderer>();
  ThemeController* themes = nullptr;
  {
    // The inner block ends the build scope, so both components are created with their references
    // set before the first frame.
    auto build = scene.Build();
    themes = scene.CreateObject("Themes").AddComponent<ThemeController>();
    themes->SetDefaultTheme(a);
    themes->Themes() = {a, b, c};
    auto* follower = themes->Object().AddComponent<BackgroundImageController>();
    follower->SetBackground(background);
    follower->SetThemeImage(image);
    follower->SetThemeController(themes);
  }
  Frame();
  EXPECT_EQ(background->GetSprite(), a->background);
  EXPECT_FALSE(image->Enabled());
  themes->UpdateTheme(c);
  EXPECT_EQ(background->GetSprite(), c->background);
  EXPECT_TRUE(image->Enabled());
  EXPECT_EQ(image->GetSprite(), c->image);
  // Going from C to B checks that a decoration already on show is hidden again, not just one that
  // was absent from the start.
  themes->UpdateTheme(b);
  EXPECT_FALSE(image->Enabled());
}

}  // namespace
}  // namespace vials
