/*
 * Drives the background picker end to end in a headless scene and checks what opening, tapping,
 * closing and rewards do to the current theme, the stored preferences and the frames on the items.
 * Each test calls Build() first, which stores the player's state, then creates and wires the
 * controllers; the scene owns these objects and the fixture keeps plain pointers to them. Taps
 * raise the button's event directly, and the results are read from the ThemeController,
 * Preferences and the menu's items.
 */
#include "themes/backgrounds_collection_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/event_bus.h"
#include "generation/app_settings.h"
#include "platform/headless/frame_runner.h"
#include "platform/services/preferences.h"
#include "platform/services/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "rewards/progress_observer.h"
#include "themes/theme_reward.h"

namespace vials {
namespace {

// The painter draws nothing because the tests compare SpriteRefs and never look at pixels.
SpriteRef Picture(const std::string& name) {
  return Sprite::Vector(name, 10, 10, [](cairo_t*, double, double, const Color&) {});
}

// Each call creates new sprites, so comparing SpriteRefs tells the themes apart: "B" gets
// B_background and B_dialogs, and nothing is shared with "A". The decoration image is null.
ThemeRef MakeTheme(const std::string& name) {
  return std::make_shared<ThemeObject>(name, Picture(name + "_background"), nullptr, Picture(name + "_dialogs"),
                                       FontAsset{name + "_font", "DejaVu Sans", 400, false}, FontAsset{});
}

// The game flow's side: counts the settings menus it is asked to show.
class MenuHost : public Component, public SettingsMenuHost {
 public:
  void ShowMenu() override { ++shown; }
  int shown = 0;
};

// Image and button sit on the same child, while the frame, padlock and advert badge each have an
// object of their own, so Marks() can read their enabled flags independently.
Template<BackgroundItemView> ItemTemplate() {
  return [](Scene& scene) -> BackgroundItemView* {
    SceneObject& root = scene.CreateUiObject("Item");
    auto* item = root.AddComponent<BackgroundItemView>();
    SceneObject& picture = scene.CreateUiObject("Picture", &root.GetNode());
    auto* image = picture.AddComponent<Image>();
    item->SetImage(image);
    item->SetButton(picture.AddComponent<Button>());
    item->SetSelectionImage(scene.CreateUiObject("Frame", &root.GetNode()).AddComponent<Image>());
    item->SetLockedIcon(scene.CreateUiObject("Lock", &root.GetNode()).AddComponent<Image>());
    item->SetAdsIcon(scene.CreateUiObject("Ads", &root.GetNode()).AddComponent<Image>());
    return item;
  };
}

// Sets every reference on the menu before returning it, including the item template from which
// entries are made. The background image sits on the root itself.
Template<BackgroundsMenuView> MenuTemplate() {
  return [](Scene& scene) -> BackgroundsMenuView* {
    SceneObject& root = scene.CreateUiObject("Backgrounds");
    auto* menu = root.AddComponent<BackgroundsMenuView>();
    menu->SetItemViewTemplate(ItemTemplate());
    menu->SetBackgroundImage(root.AddComponent<Image>());
    auto* fonts = root.AddComponent<FontController>();
    fonts->Texts().emplace_back(scene.CreateUiObject("Title", &root.GetNode()).AddComponent<Text>());
    menu->SetFontController(fonts);
    menu->SetGridLayoutGroup(scene.CreateUiObject("Grid", &root.GetNode()).AddComponent<GridLayoutGroup>());
    menu->SetCloseButton(scene.CreateUiObject("Close", &root.GetNode()).AddComponent<Button>());
    return menu;
  };
}

// Three themes, A (free), B and C; C unlocked and current as a stored game would have it. The
// entries show each theme's background by default.
class BackgroundsCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);  // the reward service reads the platform's entry
    rewards = std::make_unique<ProgressObserver>();
  }

  // entryThemes holds indexes into Themes(), one per entry in display order. With sharedPicture
  // the entries keep their different themes but carry one and the same sprite.
  void Build(std::vector<int> entryThemes = {0, 1, 2}, bool sharedPicture = false) {
    // Ids are positions in the theme list, so 0 and 2 are A and C, and B (1) stays locked. This is
    // stored before any controller exists.
    AppSettings::UnlockTheme(0);
    AppSettings::UnlockTheme(2);
    Preferences::Current().SetString(ThemeController::PREFS_KEY, "C");
    // Held until the end of Build(), so its destructor runs only after the collection has its
    // template, canvas, controllers and entries.
    auto build = scene.Build();
    themes = scene.CreateObject("Themes").AddComponent<ThemeController>();
    for (const char* name : {"A", "B", "C"}) themes->Themes().push_back(MakeTheme(name));
    themes->SetDefaultTheme(themes->Themes()[0]);
    // Subscribed during the setup, so the count need not be zero when Build() returns. Tests save
    // it before a tap and compare with that value.
    themes->ThemeChanged.Subscribe<&BackgroundsCollectionTest::OnThemeChanged>(this);
    SceneObject& canvasObject = scene.CreateUiObject("Canvas");
    canvas = canvasObject.AddComponent<Canvas>();
    // Starts inactive so that the opening test can see ShowBackgroundsCollection() switch it on.
    canvasObject.SetActive(false);
    host = scene.CreateObject("Flow").AddComponent<MenuHost>();
    collection = scene.CreateObject("Collection").AddComponent<BackgroundsCollectionController>();
    collection->SetBackgroundsMenuTemplate(MenuTemplate());
    collection->SetCanvas(canvas);
    collection->SetThemeController(themes);
    collection->SetMenuController(host);
    // Created once outside the loop, so the entries share one sprite object and not two with equal
    // names.
    const SpriteRef shared = Picture("shared");
    for (int id : entryThemes) {
      const ThemeRef& theme = themes->Themes()[static_cast<std::size_t>(id)];
      collection->BackgroundObjects().push_back({sharedPicture ? shared : theme->background, theme});
    }
  }
  void TearDown() override {
    // The handler points into this fixture, so it is removed while the scene and its
    // ThemeController are still alive. The pointer is null if Build() never ran.
    if (themes != nullptr) themes->ThemeChanged.Unsubscribe<&BackgroundsCollectionTest::OnThemeChanged>(this);
  }
  void OnThemeChanged() { ++themeChanges; }

  BackgroundsMenuView& Menu() { return *collection->Menu(); }
  // An index out of range throws instead of reading past the list. The reference must not be kept
  // across a close and a frame, which free the items.
  BackgroundItemView& Item(int index) { return *Menu().Items().at(static_cast<std::size_t>(index)).Get(); }
  void Tap(int index) { Item(index).Button()->Clicked.Raise(); }
  // "F" for the item with the frame, "-" for the others. No entry, locked or not, shows a
  // padlock or an advert badge: unlocking is free.
  std::string Marks() {
    // Item order is string order: with C current among A, B and C the result is "--F". The checks
    // inside use EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string marks;
    for (const auto& item : Menu().Items()) {
      EXPECT_FALSE(item->LockedIcon()->Enabled());
      EXPECT_FALSE(item->AdsIcon()->Enabled());
      marks += item->SelectionImage()->Enabled() ? "F" : "-";
    }
    return marks;
  }

  // Declared first and so destroyed last: the reward service and the scene go away while the
  // memory preferences are still in place.
  ScopedMemoryPreferences prefs;
  std::unique_ptr<ProgressObserver> rewards;  // grants every request at once
  Scene scene;
  FrameRunner frames{scene, 1.0 / 60};
  // These stay null until Build() fills them; the scene owns the objects.
  ThemeController* themes = nullptr;
  Canvas* canvas = nullptr;
  MenuHost* host = nullptr;
  BackgroundsCollectionController* collection = nullptr;
  int themeChanges = 0;
};

TEST_F(BackgroundsCollectionTest, OpensWithTheFrameOnTheCurrentThemeAndLockedOnesLookLikeTheRest) {
  Build();
  ASSERT_NE(collection->Menu(), nullptr);
  EXPECT_FALSE(Menu().Object().ActiveSelf());  // cloned on creation, closed
  collection->ShowBackgroundsCollection();
  EXPECT_TRUE(canvas->Object().ActiveSelf());
  EXPECT_TRUE(Menu().Object().ActiveInHierarchy());
  ASSERT_EQ(Menu().Items().size(), 3U);
  EXPECT_EQ(Marks(), "--F");
  // B is locked here, yet its item shows B's own background.
  EXPECT_EQ(Item(1).Image()->GetSprite(), themes->Themes()[1]->background);
  EXPECT_EQ(Menu().BackgroundImage()->GetSprite(), themes->Themes()[2]->dialogsBackground);
}

TEST_F(BackgroundsCollectionTest, ALockedEntryIsUnlockedStoredAndAppliedWithinTheTapAndTheDialogStaysOpen) {
  Build();
  collection->ShowBackgroundsCollection();
  // The address is kept to show later that the tap updated the existing item and did not build a
  // new one.
  const BackgroundItemView* before = &Item(1);
  const int changes = themeChanges;
  Tap(1);
  const ThemeRef& b = themes->Themes()[1];
  EXPECT_TRUE(Preferences::Current().Has(AppSettings::ThemeKey(b->Id())));
  EXPECT_TRUE(b->Unlocked());
  EXPECT_EQ(themes->Current(), b);
  EXPECT_EQ(Preferences::Current().GetString(ThemeController::PREFS_KEY), "B");
  // Unlocking and applying together raise exactly one change.
  EXPECT_EQ(themeChanges, changes + 1);
  EXPECT_EQ(Marks(), "-F-");
  EXPECT_EQ(&Item(1), before);  // refreshed in place
  EXPECT_EQ(Menu().BackgroundImage()->GetSprite(), b->dialogsBackground);
  EXPECT_TRUE(Menu().Object().ActiveInHierarchy());
  EXPECT_EQ(host->shown, 0);
}

TEST_F(BackgroundsCollectionTest, TheCurrentEntryIsAppliedAgainAndKeepsItsFrame) {
  Build();
  collection->ShowBackgroundsCollection();
  const int changes = themeChanges;
  // With the key gone, finding "C" again after the tap proves that the choice was written anew,
  // even though C was already current.
  Preferences::Current().Delete(ThemeController::PREFS_KEY);
  Tap(2);
  EXPECT_EQ(themeChanges, changes + 1);
  EXPECT_EQ(Preferences::Current().GetString(ThemeController::PREFS_KEY), "C");
  EXPECT_EQ(Marks(), "--F");
}

// The entry tapped holds theme B, but the outcome is A: the picture decides, and the first entry
// with that picture wins. B therefore stays locked.
TEST_F(BackgroundsCollectionTest, TwoEntriesWithOnePictureResolveToTheFirst) {
  Build({0, 1}, /*sharedPicture=*/true);
  collection->ShowBackgroundsCollection();
  Tap(1);
  EXPECT_EQ(themes->Current(), themes->Themes()[0]);
  EXPECT_FALSE(themes->Themes()[1]->Unlocked());
}

TEST_F(BackgroundsCollectionTest, ClosingReopensTheSettingsMenuAndTheNextOpeningIsWiredAgain) {
  Build();
  collection->ShowBackgroundsCollection();
  Menu().CloseButton()->Clicked.Raise();
  EXPECT_EQ(host->shown, 1);
  EXPECT_FALSE(canvas->Object().ActiveSelf());
  EXPECT_FALSE(Menu().Object().ActiveSelf());
  // Removal takes effect with the frame. After it, the second opening must show three items again,
  // with none left over from the first.
  frames.Step();  // the old items are freed

  collection->ShowBackgroundsCollection();
  ASSERT_EQ(Menu().Items().size(), 3U);
  // A is already unlocked, so this checks only that the newly made items respond to taps.
  Tap(0);
  EXPECT_EQ(themes->Current(), themes->Themes()[0]);
  EXPECT_EQ(Marks(), "F--");
}

// Each event fails one condition: the first carries theme B but has the wrong type, the second has
// the right type but no reward. The lock is checked through the theme and through the stored id 1,
// and C must remain current.
TEST_F(BackgroundsCollectionTest, OnlyABackgroundRewardWithAThemeUnlocksAnything) {
  Build();
  AdsRewarEarnedEvent tube(AdsRewardType::Tube, std::make_shared<ThemeReward>(themes->Themes()[1]));
  EventBus<AdsRewarEarnedEvent>::Raise(tube);
  AdsRewarEarnedEvent empty(AdsRewardType::Background, nullptr);
  EventBus<AdsRewarEarnedEvent>::Raise(empty);
  EXPECT_FALSE(themes->Themes()[1]->Unlocked());
  EXPECT_FALSE(AppSettings::IsThemeUnlocked(1));
  EXPECT_EQ(themes->Current(), themes->Themes()[2]);
}

}  // namespace
}  // namespace vials
