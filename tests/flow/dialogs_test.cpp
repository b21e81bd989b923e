// The dialog components on their own: the confirmation and congratulations buttons, the level
// number label, the menu's level input and version line, and the language list.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "flow/build_manifest.h"
#include "flow/confirmation_controller.h"
#include "flow/congratulations_controller.h"
#include "flow/level_number_view.h"
#include "flow/localize_dropdown_view.h"
#include "flow/menu_controller.h"
#include "generation/app_settings.h"
#include "platform/services/localization.h"
#include "platform/services/preferences.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/ui_scene.h"

namespace vials::testing {
namespace {

// Builds each dialog by hand on a bare UI scene, works it by clicks or direct calls, and checks
// the text, visibility, callbacks and stored values that result. Wiring happens while a scene
// build guard is held, so a component wakes with its references already set, and clicks and frames
// come only after the guard has gone. The Make helpers hand back plain pointers to objects that
// live in the scene. Members are destroyed in reverse order, so the scene goes before the tables
// its labels follow.
class DialogTest : public ::testing::Test {
 protected:
  Localization tables;  // outlives the scene, whose labels follow it
  UiScene ui;
  ScopedMemoryPreferences prefs;
};

// [SECTION] confirmation and congratulations

struct Confirmation {
  ConfirmationController* dialog = nullptr;
  Button* cancel = nullptr;
  Button* done = nullptr;
};

// The guard lives until the return, so the dialog is awake when the caller gets the parts.
// Callbacks are left unset for each test to fill in.
Confirmation MakeConfirmation(UiScene& ui) {
  auto build = ui.scene.Build();  // wakes once wired, as a template's clone does
  Confirmation parts;
  SceneObject& root = ui.Box("Confirmation", nullptr, {540, 960}, {800, 600});
  parts.cancel = ui.AddButton("Cancel", {200, 150}, {200, 100}, &root.GetNode());
  parts.done = ui.AddButton("Done", {600, 150}, {200, 100}, &root.GetNode());
  parts.dialog = root.AddComponent<ConfirmationController>();
  parts.dialog->SetCancelButton(parts.cancel);
  parts.dialog->SetDoneButton(parts.done);
  return parts;
}

TEST_F(DialogTest, AConfirmationButtonPressedTwiceInOneFrameCallsBackOnce) {
  for (bool pressDone : {false, true}) {
    SCOPED_TRACE(pressDone ? "done" : "cancel");
    Confirmation confirmation = MakeConfirmation(ui);
    int cancels = 0, dones = 0;
    confirmation.dialog->OnCancel = [&] { ++cancels; };
    confirmation.dialog->OnDone = [&] { ++dones; };
    Button* button = pressDone ? confirmation.done : confirmation.cancel;
    const auto centre = HitAreaCentre(ui.scene, button->Object(), UiScene::WIDTH, UiScene::HEIGHT);
    ASSERT_TRUE(centre);
    // Both clicks are queued before the single frame below, so the second arrives when the first
    // has already been answered. Counting 2 would mean the hidden dialog still took a press.
    ui.input.Click(*centre);
    ui.input.Click(*centre);
    ui.Frame();
    EXPECT_EQ(pressDone ? dones : cancels, 1);
    EXPECT_EQ(pressDone ? cancels : dones, 0);
    EXPECT_FALSE(confirmation.dialog->Object().ActiveSelf()) << "it hides itself before calling back";
    // The next pass builds its dialog at the same place, so this one is removed first.
    confirmation.dialog->Object().Destroy();
  }
}

TEST_F(DialogTest, DialogsWithoutCallbacksOnlyHideTheConfirmation) {
  Confirmation confirmation = MakeConfirmation(ui);
  // OnDone was never assigned, so this press must get through without calling it.
  ASSERT_TRUE(ui.ClickTarget(confirmation.done->Object()));
  EXPECT_FALSE(confirmation.dialog->Object().ActiveSelf());

  CongratulationsController* congratulations = nullptr;
  Button* next = nullptr;
  {
    // The inner scope ends the guard before the click below; the pointers are declared outside it
    // to stay usable.
    auto build = ui.scene.Build();
    SceneObject& root = ui.Box("Congratulations", nullptr, {540, 960}, {800, 600});
    next = ui.AddButton("Next", {400, 150}, {300, 100}, &root.GetNode());
    congratulations = root.AddComponent<CongratulationsController>();
    congratulations->SetNextButton(next);
  }
  ASSERT_TRUE(ui.ClickTarget(next->Object()));
  EXPECT_TRUE(congratulations->Object().ActiveSelf());
  // Counting starts after the press made without a callback, so three presses in total give 2.
  int nexts = 0;
  congratulations->OnNext = [&] { ++nexts; };
  ASSERT_TRUE(ui.ClickTarget(next->Object()));
  ASSERT_TRUE(ui.ClickTarget(next->Object()));
  EXPECT_EQ(nexts, 2) << "the dialog stays; whoever owns it decides";
}

// [SECTION] level number

TEST_F(DialogTest, SettingTheLevelNumberRendersTheLabelEvenWithTheSameValue) {
  tables.AddTable("en", {{"level.number", "Level {0}"}});
  tables.SelectLocale("en");
  Text* label = nullptr;
  LevelNumberView* view = nullptr;
  {
    auto build = ui.scene.Build();
    SceneObject& object = ui.Box("LevelNumber", nullptr, {540, 1800}, {600, 150});
    label = object.AddComponent<Text>();
    auto* localized = object.AddComponent<LocalizedText>();
    localized->SetLocalization(&tables);
    localized->SetKey("level.number");
    view = object.AddComponent<LevelNumberView>();
    view->SetLocalizeEvent(localized);
  }
  view->SetLevelNumber(5);
  EXPECT_EQ(label->GetText(), "Level 5");
  // Changes the label behind the view's back. If the setter skipped an unchanged number, the
  // second 5 would leave "stale" on screen.
  label->SetText("stale");
  view->SetLevelNumber(5);
  EXPECT_EQ(label->GetText(), "Level 5");
  // The largest 32-bit int must come out in full, with no digit grouping.
  view->SetLevelNumber(2147483647);
  EXPECT_EQ(label->GetText(), "Level 2147483647");
}

// [SECTION] menu

struct Menu {
  MenuController* menu = nullptr;
  Text* version = nullptr;
  SceneObject* levelContainer = nullptr;
  SceneObject* localeContainer = nullptr;
};

Menu MakeMenu(UiScene& ui, const std::string& manifestPath) {
  auto build = ui.scene.Build();
  Menu parts;
  SceneObject& root = ui.Box("Menu", nullptr, {540, 960}, {800, 1000});
  SceneObject& versionObject = ui.Box("Version", &root.GetNode(), {400, 50}, {600, 60});
  parts.version = versionObject.AddComponent<Text>();
  // A marker set before the menu wakes: if it is still there afterwards, the version line was left
  // alone.
  parts.version->SetText("authored");
  parts.levelContainer = &ui.Box("Level", &root.GetNode(), {400, 300}, {600, 100});
  parts.localeContainer = &ui.Box("Locale", &root.GetNode(), {400, 450}, {600, 100});
  parts.menu = root.AddComponent<MenuController>();
  parts.menu->SetVersionTitle(parts.version);
  parts.menu->SetLevelContainer(parts.levelContainer);
  parts.menu->SetLocaleContainer(parts.localeContainer);
  // The good manifest carries 1.4 as well, so "1.4 (57)" fits whichever of the two is shown.
  parts.menu->SetApplicationVersion("1.4");
  parts.menu->SetBuildManifest(BuildManifestResource(manifestPath));
  return parts;
}

// The process id keeps parallel runs apart and the name keeps cases apart. The stream is a
// temporary, so the file is flushed and closed before the path is returned.
std::string WriteManifest(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / ("vials-manifest-" + std::to_string(::getpid()) + name);
  std::ofstream(path) << text;
  return path.string();
}

TEST_F(DialogTest, TheVersionLineShowsTheBuildNumberOrKeepsItsAuthoredText) {
  struct Case {
    const char* name;
    // Owns its text, because WriteManifest returns a temporary that a bare pointer would outlive.
    std::string path;
    const char* shown;
  };
  // The failing cases break at different points: no file, text that does not parse, and a build
  // number that is a JSON number instead of a string.
  const Case cases[] = {
      {"manifest", WriteManifest("good", R"({"version":"1.4","buildNumber":"57"})"), "1.4 (57)"},
      {"missing", "/nonexistent/build_manifest.json", "authored"},
      {"not json", WriteManifest("bad", "{version"), "authored"},
      {"number not text", WriteManifest("number", R"({"buildNumber":57})"), "authored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu menu = MakeMenu(ui, c.path);
    EXPECT_EQ(menu.version->GetText(), c.shown);
    EXPECT_FALSE(menu.levelContainer->ActiveSelf());
    EXPECT_FALSE(menu.localeContainer->ActiveSelf());
    menu.menu->Object().Destroy();
  }
}

TEST_F(DialogTest, TheLevelInputStoresWholeNumbersAndTakesThoseBelowOneAsOne) {
  struct Case {
    const char* text;
    int stored;  // 0: nothing stored, no callback
  };
  // Small values are raised and large ones capped: "-5" gives 1 and "100000" gives the last level.
  // "2147483647" still fits an int and is capped, while "99999999999" does not fit and is refused.
  const Case cases[] = {{"12", 12},   {"  7 ", 7}, {"+3", 3},    {"0", 1},     {"-5", 1},
                        {"abc", 0},   {"", 0},     {"1.5", 0},   {"+-2", 0},   {"99999999999", 0},
                        {"100000", AppSettings::LAST_LEVEL_NUMBER}, {"2147483647", AppSettings::LAST_LEVEL_NUMBER}};
  Menu menu = MakeMenu(ui, "");
  int changes = 0;
  menu.menu->OnLevelChanged = [&] { ++changes; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No text in the list spells 40, so reading 40 afterwards shows that nothing was written.
    prefs.Store().SetInt(AppSettings::LEVEL_NUMBER_KEY, 40);
    changes = 0;
    menu.menu->OnEndEdit(c.text);
    EXPECT_EQ(AppSettings::LevelNumber(), c.stored == 0 ? 40 : c.stored);
    EXPECT_EQ(changes, c.stored == 0 ? 0 : 1);
  }
}

TEST_F(DialogTest, TheLanguageListWaitsForTheTablesThenShowsThemAndSelectsTheChosenOne) {
  const auto dir = std::filesystem::temp_directory_path() / ("vials-dropdown-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "en.json") << R"({"locale.name": "English"})";
  std::ofstream(dir / "de.json") << R"({"locale.name": "Deutsch"})";
  std::ofstream(dir / "fr.json") << R"({"locale.name": "Français"})";
  SceneObject& object = ui.Box("Dropdown", nullptr, {540, 960}, {400, 100});
  object.AddComponent<Image>();
  Dropdown* dropdown = nullptr;
  {
    auto build = ui.scene.Build();
    dropdown = object.AddComponent<Dropdown>();
    auto* view = object.AddComponent<LocalizeDropdownView>();
    view->SetDropdown(dropdown);
    view->SetLocalization(&tables);
  }
  // Frames pass with no tables loaded, so the view has to keep waiting instead of filling the list
  // once at wake.
  ui.Frame();
  ui.Frame();
  EXPECT_TRUE(dropdown->Options().empty()) << "no tables yet";
  tables.LoadDirectory(dir);
  tables.SelectLocale("fr");
  ui.Frame();
  ASSERT_EQ(dropdown->Options().size(), 3U);
  // Looks the text up through the selected index, so the check does not depend on the order in
  // which the files were loaded.
  EXPECT_EQ(dropdown->Options()[static_cast<std::size_t>(dropdown->Value())].text, "Français");
  for (std::size_t i = 0; i < tables.Locales().size(); ++i) {
    // Relies on options standing in the same order as Locales(), so a locale's index is also its
    // option's value.
    if (tables.Locales()[i].code == "de") dropdown->SetValue(static_cast<int>(i));
  }
  // No frame runs after SetValue, so the choice must reach the tables at once.
  EXPECT_EQ(tables.SelectedLocale(), "de");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vials::testing
