// Buttons, toggles, dropdowns and the grid layout, driven through the input system.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_scene.h"

namespace vials {
namespace {

using testing::UiScene;

// The painter does nothing, because the tests only compare which sprite is shown, never its
// pixels.
SpriteRef Picture(const char* name) {
  return Sprite::Vector(name, 10, 10, [](cairo_t*, double, double, const Color&) {});
}

// [SECTION] buttons

TEST(ButtonTest, TheTargetImageShowsEachStatesSpriteAndTint) {
  UiScene ui;
  // The second step expects a highlight from a pointer that moves without pressing, so the pointer
  // has to be a mouse.
  ui.input.SetKind(PointerKind::Mouse);
  Button* button = ui.AddButton("Button", {540, 960});
  Image* image = button->GetComponent<Image>();
  const SpriteRef normal = Picture("normal");
  const SpriteRef hover = Picture("hover");
  const SpriteRef pressed = Picture("pressed");
  const SpriteRef disabled = Picture("disabled");
  image->SetSprite(normal);
  // The selected state is given no sprite of its own, which is why the steps that end in Selected
  // expect the image's own `normal`.
  button->SetSpriteState({hover, pressed, nullptr, disabled});

  // The steps share one button and each starts from the state the last one left, so their order
  // matters. No release is ever sent: the press selects the button, moving off it while still held
  // ends Pressed and shows Selected, and that selection outlasts being switched off and on again.
  const struct {
    const char* name;
    std::function<void()> act;
    SelectionState state;
    SpriteRef shown;
  } steps[] = {
      {"at rest", [] {}, SelectionState::Normal, normal},
      {"pointer over it", [&] { ui.input.PointerMove(UiScene::Pixel({540, 960})); }, SelectionState::Highlighted, hover},
      {"pressed", [&] { ui.input.PointerPress(UiScene::Pixel({540, 960})); }, SelectionState::Pressed, pressed},
      {"dragged off", [&] { ui.input.PointerMove(UiScene::Pixel({100, 100})); }, SelectionState::Selected, normal},
      {"not interactable", [&] { button->SetInteractable(false); }, SelectionState::Disabled, disabled},
      {"interactable again", [&] { button->SetInteractable(true); }, SelectionState::Selected, normal},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    ui.Frame();
    EXPECT_EQ(button->CurrentState(), step.state);
    EXPECT_EQ(image->ShownSprite(), step.shown);
    EXPECT_EQ(image->GetSprite(), normal) << "the swap never replaces the image's own sprite";
    // The expected tint is read from the button's own colour table, so this check holds whatever
    // the default colours are.
    EXPECT_FLOAT_EQ(image->Tint().a, button->Colors().For(step.state).a);
  }
  image->SetColor({1, 0, 0, 0.5F});
  button->SetInteractable(false);
  // The image's own alpha of 0.5 is multiplied by the disabled tint's alpha of 0.5, giving 0.25.
  // The tint is kept apart from the colour, so Color() still answers 0.5 afterwards.
  EXPECT_FLOAT_EQ(image->DrawnColor().a, 0.25F) << "a fade and the disabled tint both count";
  EXPECT_FLOAT_EQ(image->Color().a, 0.5F);
}

// A canvas out of play: each control in it, one made while it is out included, shows the disabled
// look and ignores the click, whatever its own state; each comes back as it was, a control its
// owner made not interactable meanwhile staying disabled.
TEST(ButtonTest, ACanvasOutOfPlayShowsItsControlsDisabledAndLetsNoneReact) {
  UiScene ui;
  Button* live = ui.AddButton("Live", {300, 960});
  Button* resting = ui.AddButton("Resting", {780, 960});
  // Switched off on its own account before the canvas goes out, so the end of the test can tell a
  // control's own state from the one the canvas imposes.
  resting->SetInteractable(false);
  struct Counter {
    int clicks = 0;
    void Count() { ++clicks; }
  } counter;
  live->Clicked.Subscribe<&Counter::Count>(&counter);
  ui.canvas->SetInteractable(false);
  // Added once the canvas is already out, so it has to pick up the canvas's state on joining;
  // there is no later change to tell it.
  Button* late = ui.AddButton("Late", {540, 400});
  for (Button* button : {live, resting, late}) {
    SCOPED_TRACE(button->Object().Name());
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->Tint().a, button->Colors().disabled.a);
    // IsInteractable() takes the canvas into account, while Interactable() below gives only the
    // control's own setting.
    EXPECT_FALSE(button->IsInteractable());
  }
  EXPECT_TRUE(live->Interactable()) << "its own state is kept";
  // The assertion makes sure the click landed on the button, so that a count of zero means it was
  // ignored and not that it missed.
  ASSERT_TRUE(ui.ClickTarget(live->Object()));
  EXPECT_EQ(counter.clicks, 0);

  ui.canvas->SetInteractable(true);
  EXPECT_EQ(live->CurrentState(), SelectionState::Selected) << "the click out of play still selected it";
  EXPECT_EQ(late->CurrentState(), SelectionState::Normal);
  EXPECT_EQ(resting->CurrentState(), SelectionState::Disabled);
  EXPECT_FLOAT_EQ(late->GetComponent<Image>()->Tint().a, late->Colors().normal.a);
  ASSERT_TRUE(ui.ClickTarget(live->Object()));
  // Exactly one: the click made while the canvas was out is dropped, not kept for later.
  EXPECT_EQ(counter.clicks, 1);
  // The counter is declared after the scene and so is destroyed before the button that calls it;
  // the subscription has to end first.
  live->Clicked.Unsubscribe<&Counter::Count>(&counter);
}

// [SECTION] toggles

TEST(ToggleTest, ChangesNotifyUnlessSetWithoutNotifying) {
  // Every case starts from a toggle that is on, as it is when created. Setting it on is therefore
  // no change and notifies nobody, and two clicks report false, then true. Being not interactable
  // stops clicks only: a value set in code still changes and still notifies.
  const struct {
    const char* name;
    bool interactable;
    std::function<void(UiScene&, Toggle&)> act;
    bool isOn;
    std::vector<bool> notified;
  } cases[] = {
      {"set off", true, [](UiScene&, Toggle& t) { t.SetIsOn(false); }, false, {false}},
      {"set on while on", true, [](UiScene&, Toggle& t) { t.SetIsOn(true); }, true, {}},
      {"set off without notifying", true, [](UiScene&, Toggle& t) { t.SetIsOnWithoutNotify(false); }, false, {}},
      {"clicked", true, [](UiScene& ui, Toggle&) { ui.Click({540, 960}); }, false, {false}},
      {"clicked twice", true,
       [](UiScene& ui, Toggle&) {
         ui.Click({540, 960});
         ui.Click({540, 960});
       },
       true, {false, true}},
      {"clicked while not interactable", false, [](UiScene& ui, Toggle&) { ui.Click({540, 960}); }, true, {}},
      {"set in code while not interactable", false, [](UiScene&, Toggle& t) { t.SetIsOn(false); }, false, {false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    SceneObject& object = ui.Box("Toggle", nullptr, {540, 960}, {200, 100});
    object.AddComponent<Image>();
    auto* toggle = object.AddComponent<Toggle>();
    SceneObject& mark = ui.Box("Checkmark", &object.GetNode(), {100, 50}, {50, 50});
    auto* checkmark = mark.AddComponent<Image>();
    // The mark is a child lying over the toggle. Taking no pointer, it leaves the click to the
    // toggle's own image.
    checkmark->SetRaycastTarget(false);
    toggle->SetOnGraphic(checkmark);
    toggle->SetInteractable(c.interactable);
    struct Listener {
      std::vector<bool> values;
      void Changed(bool value) { values.push_back(value); }
    } listener;
    toggle->ValueChanged.Subscribe<&Listener::Changed>(&listener);

    c.act(ui, *toggle);
    EXPECT_EQ(toggle->IsOn(), c.isOn);
    EXPECT_EQ(listener.values, c.notified);
    EXPECT_EQ(checkmark->Enabled(), c.isOn) << "the checkmark follows the value, notified or not";
  }
}

// [SECTION] dropdowns

class DropdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& object = ui.Box("Dropdown", nullptr, {540, 1200}, {400, 100});
    object.AddComponent<Image>();
    dropdown = object.AddComponent<Dropdown>();
    SceneObject& label = ui.Box("Caption", &object.GetNode(), {200, 50}, {400, 100});
    caption = label.AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({"English", "Deutsch", "Français"});
    // Subscribed last, so `values` holds only what a test itself causes and nothing from adding
    // the options.
    dropdown->ValueChanged.Subscribe<&DropdownTest::Changed>(this);
  }
  void Changed(int value) { values.push_back(value); }

  UiScene ui;
  Dropdown* dropdown = nullptr;
  Text* caption = nullptr;
  std::vector<int> values;
};

TEST_F(DropdownTest, ChoosingARowInTheListChangesTheValueOnce) {
  EXPECT_EQ(caption->GetText(), "English");
  ui.Click({540, 1200});
  ASSERT_TRUE(dropdown->IsExpanded());
  // The rows stand in the order of the options, so child 2 is the third option and choosing it
  // gives the value 2.
  SceneObject& row = dropdown->ListObject()->GetNode().Child(2).Object();
  ASSERT_TRUE(ui.ClickTarget(row));
  EXPECT_EQ(values, std::vector<int>{2});
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(caption->GetText(), "Français");
  EXPECT_FALSE(dropdown->IsExpanded());

  // The chosen row again: no change, no notification.
  ui.Click({540, 1200});
  // The list is asked for again after reopening, since `row` above belongs to the list that was
  // closed.
  ASSERT_TRUE(ui.ClickTarget(dropdown->ListObject()->GetNode().Child(2).Object()));
  EXPECT_EQ(values, std::vector<int>{2});
}

TEST_F(DropdownTest, AClickOutsideTheListClosesItUnchanged) {
  ui.Click({540, 1200});
  ASSERT_TRUE(dropdown->IsExpanded());
  const auto row = HitAreaCentre(ui.scene, dropdown->ListObject()->GetNode().Child(0).Object(), UiScene::WIDTH,
                                 UiScene::HEIGHT);
  ASSERT_TRUE(row.has_value());
  // The control is centred at 1200 and 100 high, so its lower edge is at 1150 and the centre of a
  // 100 high row under it at 1100. Boxes are placed from the bottom of the screen but hit areas
  // are measured from the top, hence the subtraction from HEIGHT.
  EXPECT_NEAR(row->y, UiScene::HEIGHT - (1200 - 50 - 50), 1e-3) << "the first row sits just below the control";
  ui.Click({100, 100});
  EXPECT_FALSE(dropdown->IsExpanded());
  // The list has to count as closed at once, but its blocker only has to be gone after the next
  // frame.
  ui.Frame();
  EXPECT_EQ(ui.scene.Find("Canvas/Dropdown Blocker"), nullptr);
  EXPECT_TRUE(values.empty());
}

TEST_F(DropdownTest, SetValueClampsAndNotifiesOnlyOnChange) {
  // Starting from 0, setting 0 is no change; 9 is clamped to the last index and reports 2; 1 is
  // set silently; -3 is clamped to 0, which differs from 1 and reports 0. That leaves {2, 0}.
  dropdown->SetValue(0);
  dropdown->SetValue(9);
  dropdown->SetValueWithoutNotify(1);
  dropdown->SetValue(-3);
  EXPECT_EQ(values, (std::vector<int>{2, 0}));
  dropdown->SetOptions({{"Only"}});
  // Emptying the list leaves the value at 0 and blanks the caption, with no notification since the
  // value was 0 already.
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->Value(), 0);
  EXPECT_EQ(caption->GetText(), "");
  EXPECT_EQ(values.size(), 2U);
}

// [SECTION] grid layout

TEST(GridLayoutTest, ChildrenFillTheCellsRowByRow) {
  // A 500 x 400 grid with its pivot at its top-left corner: x grows right from 0, y down from 0.
  const struct {
    const char* name;
    GridConstraint constraint;
    // The flexible cases pass 1 here and still get four columns, so the count has no bearing on
    // them.
    int count;
    ChildAlignment alignment;
    int children;
    // Index from zero of the child whose place is checked: the fifth child is 4.
    int probe;
    // Cells repeat every 110 across and 120 down. In three columns, child 4 is in column 1 of row
    // 1: x = 5 + 110 + 50 = 165, y = -(7 + 120 + 50) = -177. Flexible fits four columns, as 430
    // goes into the 495 left by the padding and 540 does not. Centred, the 210 x 220 block has 285
    // x 173 to spare, and half of that is added: x = 5 + 142.5 + 50 = 197.5, y = -(7 + 86.5 + 120
    // + 50) = -263.5.
    Vector2 centre;
  } cases[] = {
      {"three columns: fifth child", GridConstraint::FixedColumnCount, 3, ChildAlignment::UpperLeft, 5, 4, {165, -177}},
      {"as many columns as fit: fifth child", GridConstraint::Flexible, 1, ChildAlignment::UpperLeft, 5, 4, {55, -177}},
      {"as many columns as fit: fourth child", GridConstraint::Flexible, 1, ChildAlignment::UpperLeft, 5, 3, {385, -57}},
      {"two rows: third child", GridConstraint::FixedRowCount, 2, ChildAlignment::UpperLeft, 5, 2, {275, -57}},
      {"centred two columns: third child", GridConstraint::FixedColumnCount, 2, ChildAlignment::MiddleCenter, 3, 2,
       {197.5F, -263.5F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    SceneObject& grid = ui.Box("Grid", nullptr, {540, 960}, {500, 400});
    grid.GetNode().AsRect()->SetPivot({0, 1});
    auto* layout = grid.AddComponent<GridLayoutGroup>();
    layout->SetCellSize({100, 100});
    layout->SetSpacing({10, 20});
    layout->SetPadding({5, 0, 7, 0});
    layout->SetConstraint(c.constraint, c.count);
    layout->SetChildAlignment(c.alignment);
    // An inactive child takes no cell.
    ui.scene.CreateUiObject("Hidden", &grid.GetNode()).SetActive(false);
    std::vector<SceneObject*> children;
    // These come after the hidden child, so if that one took a cell every place checked here would
    // be shifted by one.
    for (int i = 0; i < c.children; ++i) children.push_back(&ui.scene.CreateUiObject("Item", &grid.GetNode()));
    ui.Frame();
    const RectNode& probe = *children[static_cast<std::size_t>(c.probe)]->GetNode().AsRect();
    EXPECT_EQ(probe.PivotInParent(), c.centre);
    EXPECT_EQ(probe.Size(), (Vector2{100, 100}));
  }
}

TEST(GridLayoutTest, ThePreferredSizeHoldsEveryCellAndThePadding) {
  UiScene ui;
  SceneObject& grid = ui.Box("Grid", nullptr, {540, 960}, {500, 400});
  auto* layout = grid.AddComponent<GridLayoutGroup>();
  layout->SetCellSize({100, 50});
  layout->SetSpacing({10, 20});
  layout->SetPadding({5, 6, 7, 8});
  layout->SetConstraint(GridConstraint::FixedColumnCount, 3);
  for (int i = 0; i < 7; ++i) ui.scene.CreateUiObject("Item", &grid.GetNode());
  // Seven children in three columns need three rows, the last holding one. The padding adds 5 + 6
  // = 11 across and 7 + 8 = 15 down, so the size is 331 x 205. It is asked for without running a
  // frame first.
  EXPECT_EQ(layout->PreferredSize(), (Vector2{3 * 100 + 2 * 10 + 11, 3 * 50 + 2 * 20 + 15}));
  EXPECT_THROW(layout->SetConstraint(GridConstraint::FixedColumnCount, 0), ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace vials
