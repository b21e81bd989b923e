/*
 * Drives the input system with simulated pointers, keys and typed text and checks which object
 * reacts. The hit tests ask Raycast which object lies under a pixel; the routing tests send
 * presses, moves and releases and compare the ordered lines that PointerLog and the button
 * handlers write to a CallLog. The last tests cover HitAreaCentre, which finds the point to click
 * for an object, and the focus and editing of a text field. Canvas positions have y up and pixels
 * y down, so UiScene::Pixel converts between them.
 */
#include "platform/input/input_system.h"

#include <gtest/gtest.h>

#include "platform/input/capsule_collider.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_scene.h"

namespace vials {
namespace {

using testing::CallLog;
using testing::PointerLog;
using testing::UiScene;

// [SECTION] hit testing

struct RectHitCase {
  const char* name;
  float rotationZ;  // of the parent, degrees
  Vector2 scale;    // of the parent
  Vector2 childSize;
  Vector2 offset;   // from the centre, canvas units
  bool hit;
};

TEST(InputHitTest, AUiRectangleIsHitThroughItsParentsRotationAndScale) {
  // Distances run from the centre. Stretched 3x, the half width is 50 * 3 = 150, so 140 hits,
  // while the half height stays 50 and 60 misses. Turned and doubled, 200 x 40 becomes 80 wide and
  // 400 high, so 35 across and 190 up both hit. The diamond's corners reach 70.7 along the axes,
  // but (45, 45) lies 63.6 out along an edge's normal, past the 50 where the side is.
  const RectHitCase cases[] = {
      {"plain: inside the width", 0, {1, 1}, {200, 40}, {90, 0}, true},
      {"plain: above the height", 0, {1, 1}, {200, 40}, {0, 30}, false},
      {"stretched 3x across: far right", 0, {3, 1}, {100, 100}, {140, 0}, true},
      {"stretched 3x across: not taller", 0, {3, 1}, {100, 100}, {0, 60}, false},
      {"turned upright and doubled: high up", 90, {2, 2}, {200, 40}, {0, 190}, true},
      {"turned upright and doubled: no longer wide", 90, {2, 2}, {200, 40}, {190, 0}, false},
      {"turned upright and doubled: within its new width", 90, {2, 2}, {200, 40}, {35, 0}, true},
      {"turned upright and doubled: past the top", 90, {2, 2}, {200, 40}, {0, 210}, false},
      {"diamond: a corner reaches out", 45, {1, 1}, {100, 100}, {65, 0}, true},
      {"diamond: the box corner is cut off", 45, {1, 1}, {100, 100}, {45, 45}, false},
  };
  for (const RectHitCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    // The parent is just 10 x 10, so the hits far outside it also show that a parent's own size
    // does not limit its child.
    SceneObject& parent = ui.Box("Parent", nullptr, {540, 960}, {10, 10});
    parent.GetNode().SetLocalEulerAngles({0, 0, c.rotationZ});
    parent.GetNode().SetLocalScale({c.scale.x, c.scale.y, 1});
    SceneObject& child = ui.scene.CreateUiObject("Child", &parent.GetNode());
    child.GetNode().AsRect()->SetSizeDelta(c.childSize);
    child.AddComponent<Image>();
    const RaycastHit hit = ui.input.Raycast(ui.scene, UiScene::Pixel(Vector2{540, 960} + c.offset));
    EXPECT_EQ(hit.object == &child, c.hit);
    if (c.hit) {
      EXPECT_TRUE(hit.ui);
    }
  }
}

TEST(InputHitTest, ACapsuleIsHitThroughItsNodesRotationAndScaleSeenByTheCamera) {
  // Camera: 5 units up from the centre, so 192 pixels a unit on 1080 x 1920.
  const struct {
    Vector2 world;
    bool hit;
  } cases[] = {{{1.8F, 0}, true}, {{0, 0.9F}, true}, {{0, 1.2F}, false}, {{2.2F, 0}, false}, {{-1.7F, 0.3F}, true}};
  UiScene ui;
  SceneObject& tube = ui.scene.CreateObject("Tube");
  auto* collider = tube.AddComponent<CapsuleCollider>();
  // The height includes the round ends: lying down and doubled, the capsule reaches 2 either way
  // along x and 1 along y. The point (-1.7, 0.3) falls in the left cap, 0.76 from the cap's centre
  // at x = -1, within its radius of 1.
  collider->SetHeight(2);
  collider->SetRadius(0.5F);
  tube.GetNode().SetLocalEulerAngles({0, 0, 90});  // lying down
  tube.GetNode().SetLocalScale({2, 2, 1});          // 4 long, 1 thick each side
  for (const auto& c : cases) {
    // World y points up and pixel y down, hence the minus: (0, 0.9) becomes (540, 787.2).
    const Vector2 pixel{540 + c.world.x * 192, 960 - c.world.y * 192};
    const RaycastHit hit = ui.input.Raycast(ui.scene, pixel);
    EXPECT_EQ(hit.object == &tube, c.hit) << c.world.x << ", " << c.world.y;
    if (c.hit) {
      EXPECT_NEAR(hit.worldPosition.x, c.world.x, 1e-4);
    }
  }
}

TEST(InputHitTest, TheNearestColliderIsHitFirst) {
  UiScene ui;
  SceneObject* tubes[3];
  // The nearest tube is created second, so picking the first or the last one made would give a
  // wrong answer. An inactive object and then a disabled collider drop out in turn, leaving the
  // farthest.
  const float depths[] = {2, -1, 0};
  for (int i = 0; i < 3; ++i) {
    tubes[i] = &ui.scene.CreateObject("Tube" + std::to_string(i));
    tubes[i]->AddComponent<CapsuleCollider>();
    tubes[i]->GetNode().SetLocalPosition({0, 0, depths[i]});
  }
  EXPECT_EQ(ui.input.Raycast(ui.scene, {540, 960}).object, tubes[1]);
  tubes[1]->SetActive(false);
  EXPECT_EQ(ui.input.Raycast(ui.scene, {540, 960}).object, tubes[2]);
  tubes[2]->GetComponent<CapsuleCollider>()->SetEnabled(false);
  EXPECT_EQ(ui.input.Raycast(ui.scene, {540, 960}).object, tubes[0]);
}

// [SECTION] routing

// A world target under the pointer with a UI button over it, on the main canvas.
class RoutingTest : public ::testing::Test {
 protected:
  // The tube stays at the world origin, which the camera shows at the canvas centre, so the button
  // covers it. Both write to one log, so an event that reaches the wrong one, or both, shows up in
  // the text.
  void SetUp() override {
    SceneObject& tube = ui.scene.CreateObject("Tube");
    tube.AddComponent<CapsuleCollider>();
    tube.AddComponent<PointerLog>(log, "tube");
    button = ui.AddButton("Button", centre);
    button->Clicked.Subscribe<&RoutingTest::OnClicked>(this);
  }
  void OnClicked() { log.Add("button.clicked"); }

  const Vector2 centre{540, 960};
  UiScene ui;
  CallLog log;
  Button* button = nullptr;
};

TEST_F(RoutingTest, TheUiIsHitBeforeTheWorld) {
  ui.Click(centre);
  EXPECT_EQ(log.Joined(), "button.clicked");
  log.Clear();
  button->Object().SetActive(false);
  ui.Click(centre);
  EXPECT_EQ(log.Joined(), "tube.enter tube.down tube.up tube.click tube.exit");
}

// Blocking and reacting are separate: a non-interactable button still stops the pointer, and
// turning off its image's raycast target is what opens the way to the world.
TEST_F(RoutingTest, ANonInteractableButtonLetsNothingThrough) {
  button->SetInteractable(false);
  ui.Click(centre);
  EXPECT_EQ(log.Joined(), "");
  // Not a raycast target any more: the pointer goes on to the world.
  button->GetComponent<Image>()->SetRaycastTarget(false);
  ui.Click(centre);
  EXPECT_EQ(log.Joined(), "tube.enter tube.down tube.up tube.click tube.exit");
}

TEST_F(RoutingTest, AClickOnALabelReachesTheButtonAboveIt) {
  SceneObject& label = ui.Box("Label", &button->GetNode(), {100, 50}, {200, 100});
  label.AddComponent<Text>()->SetText("Go");
  // Fatal, since the click would prove nothing about climbing to the parent if the label were not
  // the object hit.
  ASSERT_EQ(ui.input.Raycast(ui.scene, UiScene::Pixel(centre)).object, &label);
  ui.Click(centre);
  EXPECT_EQ(log.Joined(), "button.clicked");
}

// Sort order between canvases decides first, then sibling order within a canvas, where the later
// sibling is drawn on top.
TEST_F(RoutingTest, TheTopMostCanvasAndTheLastDrawnElementAreHitFirst) {
  // A canvas created later but sorted below the main one, and one sorted above it.
  button->Object().SetActive(false);
  Canvas* below = ui.AddCanvas("Below", -1);
  Canvas* above = ui.AddCanvas("Above", 3);
  SceneObject& low = ui.Box("Low", &below->GetNode(), centre, {200, 100});
  low.AddComponent<Image>();
  low.AddComponent<PointerLog>(log, "low");
  SceneObject& first = ui.Box("First", &above->GetNode(), centre, {200, 100});
  first.AddComponent<Image>();
  first.AddComponent<PointerLog>(log, "first");
  SceneObject& last = ui.Box("Last", &above->GetNode(), centre, {200, 100});
  last.AddComponent<Image>();
  last.AddComponent<PointerLog>(log, "last");

  ui.Click(centre);
  EXPECT_EQ(log.Joined(), "last.enter last.down last.up last.click last.exit");
  log.Clear();
  last.GetNode().SetAsFirstSibling();
  ui.Click(centre);
  EXPECT_EQ(log.Joined(), "first.enter first.down first.up first.click first.exit");
  log.Clear();
  // Below at -1 now outranks Above at -2, and the main canvas has its button switched off, so the
  // click gets down to Low.
  above->SetSortOrder(-2);
  ui.Click(centre);
  EXPECT_EQ(log.Joined(), "low.enter low.down low.up low.click low.exit");
}

// A click needs the release to land on the object that was pressed. The release is still reported
// to the pressed object, so a gets its up with the pointer over b, and b hears nothing. Moving
// while held does send enter and exit, which is why wandering over b logs b.enter but no b.down,
// and coming back to a before the release still clicks.
TEST(InputRouting, PressAndReleaseOnDifferentTargetsMakeNoClick) {
  struct Step {
    enum { Press, Move, Release } kind;
    const char* target;  // "a", "b" or "none"
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    const char* log;
  } cases[] = {
      {"press on a, release on b", {{Step::Press, "a"}, {Step::Release, "b"}}, "a.enter a.down a.up a.exit"},
      {"press on a, release on nothing", {{Step::Press, "a"}, {Step::Release, "none"}}, "a.enter a.down a.up a.exit"},
      {"press on nothing, release on a", {{Step::Press, "none"}, {Step::Release, "a"}}, ""},
      {"press on a, wander off and back, release on a",
       {{Step::Press, "a"}, {Step::Move, "b"}, {Step::Move, "a"}, {Step::Release, "a"}},
       "a.enter a.down a.exit b.enter b.exit a.enter a.up a.click a.exit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    CallLog log;
    const Vector2 at[] = {{300, 900}, {800, 900}, {540, 1500}};
    for (int i = 0; i < 2; ++i) {
      const char* label = i == 0 ? "a" : "b";
      SceneObject& box = ui.Box(label, nullptr, at[i], {200, 200});
      box.AddComponent<Image>();
      box.AddComponent<PointerLog>(log, label);
    }
    for (const Step& step : c.steps) {
      const std::string target = step.target;
      const Vector2 pixel = UiScene::Pixel(target == "a" ? at[0] : target == "b" ? at[1] : at[2]);
      if (step.kind == Step::Press) ui.input.PointerPress(pixel);
      if (step.kind == Step::Move) ui.input.PointerMove(pixel);
      if (step.kind == Step::Release) ui.input.PointerRelease(pixel);
      ui.Frame();
    }
    EXPECT_EQ(log.Joined(), c.log);
  }
}

// Presses are kept per pointer id: releasing pointer 1 clicks b and leaves a entered and pressed,
// so the log has no a.up.
TEST(InputRouting, TwoPointersHoldTwoTargetsAtOnce) {
  UiScene ui;
  CallLog log;
  for (const char* label : {"a", "b"}) {
    SceneObject& box = ui.Box(label, nullptr, {label[0] == 'a' ? 300.0F : 800.0F, 900}, {200, 200});
    box.AddComponent<Image>();
    box.AddComponent<PointerLog>(log, label);
  }
  ui.input.PointerPress(UiScene::Pixel({300, 900}), 0);
  ui.input.PointerPress(UiScene::Pixel({800, 900}), 1);
  ui.Frame();
  EXPECT_TRUE(ui.input.IsPointerDown(0));
  EXPECT_TRUE(ui.input.IsPointerDown(1));
  ui.input.PointerRelease(UiScene::Pixel({800, 900}), 1);
  ui.Frame();
  EXPECT_EQ(log.Joined(), "a.enter a.down b.enter b.down b.up b.click b.exit");
  EXPECT_TRUE(ui.input.IsPointerDown(0));
}

// A mouse goes on hovering after the release, so the exit comes with PointerLeave and not straight
// after the click.
TEST(InputRouting, AMousePointerStaysOverItsTargetAfterTheRelease) {
  UiScene ui;
  CallLog log;
  ui.input.SetKind(PointerKind::Mouse);
  SceneObject& box = ui.Box("a", nullptr, {540, 960}, {200, 200});
  box.AddComponent<Image>();
  box.AddComponent<PointerLog>(log, "a");
  ui.Click({540, 960});
  EXPECT_EQ(log.Joined(), "a.enter a.down a.up a.click");
  EXPECT_EQ(ui.input.HoveredObject(), &box);
  ui.input.PointerLeave();
  ui.Frame();
  EXPECT_EQ(log.lines.back(), "a.exit");
}

// The handler destroys the whole canvas, button included, while the click is still being
// delivered, so the input system must not go on using the objects it hit. The second click finds
// no button, which keeps the count at 1.
TEST(InputRouting, AHandlerMayDestroyTheObjectsBeingClicked) {
  UiScene ui;
  Button* button = ui.AddButton("Close", {540, 960});
  struct Closer {
    Canvas* canvas;
    int calls = 0;
    void Close() {
      ++calls;
      canvas->Object().Destroy();
    }
  } closer{ui.canvas};
  button->Clicked.Subscribe<&Closer::Close>(&closer);
  ui.input.SetKind(PointerKind::Mouse);  // the hover update after the click meets the destroyed tree
  ui.Click({540, 960});
  ui.Click({540, 960});
  EXPECT_EQ(closer.calls, 1);
  EXPECT_EQ(ui.scene.Find("Canvas"), nullptr);
}

// [SECTION] hit centres and the selection

TEST(InputHitCentre, ClickingATargetsHitCentreReachesIt) {
  UiScene ui;
  CallLog log;
  // A button on a turned, scaled panel, and a world target off the centre.
  SceneObject& panel = ui.Box("Panel", nullptr, {300, 1400}, {400, 400});
  panel.GetNode().SetLocalEulerAngles({0, 0, 30});
  panel.GetNode().SetLocalScale({1.5F, 0.5F, 1});
  SceneObject& button = ui.Box("Button", &panel.GetNode(), {300, 100}, {120, 80});
  button.AddComponent<Image>();
  button.AddComponent<PointerLog>(log, "button");
  SceneObject& tube = ui.scene.CreateObject("Tube");
  tube.GetNode().SetLocalPosition({1.5F, -2, 0});
  SceneObject& glass = ui.scene.CreateObject("Glass", &tube.GetNode());
  glass.AddComponent<CapsuleCollider>()->SetCenter({0, 0.5F, 0});
  glass.AddComponent<PointerLog>(log, "tube");

  // The tube has no collider of its own, so the area comes from its child glass. That centre is
  // world (1.5, -2 + 0.5), which gives the pixel (540 + 288, 960 + 288) = (828, 1248).
  const auto tubeCentre = HitAreaCentre(ui.scene, tube, UiScene::WIDTH, UiScene::HEIGHT);
  ASSERT_TRUE(tubeCentre.has_value());
  EXPECT_NEAR(tubeCentre->x, 540 + 1.5F * 192, 1e-3);
  EXPECT_NEAR(tubeCentre->y, 960 + 1.5F * 192, 1e-3);

  ASSERT_TRUE(ui.ClickTarget(button));
  ASSERT_TRUE(ui.ClickTarget(tube));
  EXPECT_EQ(log.Joined(), "button.enter button.down button.up button.click button.exit "
                          "tube.enter tube.down tube.up tube.click tube.exit");
  button.SetActive(false);
  // An empty result means there is nothing to click: the button is inactive, and the camera object
  // has nothing that takes hits.
  EXPECT_FALSE(HitAreaCentre(ui.scene, button, UiScene::WIDTH, UiScene::HEIGHT).has_value());
  EXPECT_FALSE(HitAreaCentre(ui.scene, ui.camera->Object(), UiScene::WIDTH, UiScene::HEIGHT).has_value());
}

TEST(InputHitCentre, IsRightOnACanvasNeverDrawnOrHitBefore) {
  UiScene ui;
  // Anchored to the top-right corner, so its place depends on the canvas's laid-out size.
  SceneObject& canvasObject = ui.scene.CreateUiObject("Fresh");
  canvasObject.AddComponent<Canvas>();
  SceneObject& button = ui.scene.CreateUiObject("Corner", &canvasObject.GetNode());
  RectNode& rect = *button.GetNode().AsRect();
  rect.SetAnchorMin({1, 1});
  rect.SetAnchorMax({1, 1});
  rect.SetAnchoredPosition({-100, -150});
  button.AddComponent<Image>();

  // No frame or raycast has run yet, so the call has to work from a canvas laid out on demand. The
  // button hangs 150 below the top-right corner, which is pixel y 150 because pixels count from
  // the top.
  const auto centre = HitAreaCentre(ui.scene, button, UiScene::WIDTH, UiScene::HEIGHT);
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(centre->x, UiScene::WIDTH - 100, 1e-3);
  EXPECT_NEAR(centre->y, 150, 1e-3);
}

// The field holds the value while a separate Text component shows it. The integer content type
// filters what is typed, and ended collects the EndEdit values, so the tests can count the edits
// that finished.
class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& object = ui.Box("Field", nullptr, {540, 960}, {400, 100});
    object.AddComponent<Image>();
    field = object.AddComponent<InputField>();
    SceneObject& label = ui.Box("Label", &object.GetNode(), {200, 50}, {400, 100});
    text = label.AddComponent<Text>();
    field->SetTextComponent(text);
    field->SetContentType(ContentType::IntegerNumber);
    field->EndEdit.Subscribe<&InputFieldTest::OnEndEdit>(this);
  }
  void OnEndEdit(const std::string& value) { ended.push_back(value); }

  UiScene ui;
  InputField* field = nullptr;
  Text* text = nullptr;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypedTextReachesTheFocusedFieldAndEnterEndsTheEdit) {
  ui.input.TypeText("5");
  ui.Frame();
  EXPECT_EQ(field->GetText(), "") << "nothing is typed into a field that is not focused";
  ui.Click({540, 960});
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(ui.input.WantsTextInput());
  // The letter is dropped and so is the second minus, which is not at the start. That leaves -123,
  // and Backspace makes it -12.
  ui.input.TypeText("-1a2-3");
  ui.input.PressKey(EditKey::Backspace);
  ui.Frame();
  EXPECT_EQ(field->GetText(), "-12");
  EXPECT_EQ(text->GetText(), "-12|");
  ui.input.PressKey(EditKey::Enter);
  // The 9 follows Enter within one frame, so the order of the events matters: the field has lost
  // focus by then and ignores it.
  ui.input.TypeText("9");
  ui.Frame();
  EXPECT_EQ(ended, std::vector<std::string>{"-12"});
  EXPECT_EQ(field->GetText(), "-12");
  EXPECT_EQ(text->GetText(), "-12");
  EXPECT_FALSE(ui.input.WantsTextInput());
}

TEST_F(InputFieldTest, ClickingElsewhereEndsTheEditAndEscapeCancelsIt) {
  ui.Click({540, 960});
  ui.input.TypeText("42");
  ui.Frame();
  ui.Click({100, 100});
  EXPECT_EQ(ended, std::vector<std::string>{"42"});
  EXPECT_EQ(ui.input.Selected(), nullptr);

  ui.Click({540, 960});
  ui.input.TypeText("7");
  // Escape puts back the text from before the edit and raises no EndEdit, so ended still holds one
  // value.
  ui.input.PressKey(EditKey::Escape);
  ui.Frame();
  EXPECT_EQ(field->GetText(), "42");
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended.size(), 1U);

  // SubmitText works without focus, filters the text as typing does (the spaces and the x go) and
  // raises EndEdit.
  field->SubmitText(" 12 x");
  EXPECT_EQ(ended.back(), "12");
}

}  // namespace
}  // namespace vials
