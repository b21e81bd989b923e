/*
 * Checks how nodes are ordered, placed, reparented and found in a scene, and how rectangles are
 * laid out inside a parent rectangle. Node tests share a fixture with one root called parent; the
 * rectangle tests build their own canvas. Expected positions can be worked out by hand: a local
 * point is scaled, then turned, then moved by its parent. Destroying a node takes effect on child
 * lists and path lookups at once, without a frame in between.
 */
#include "platform/scene/node.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/scene.h"

namespace vials {
namespace {

constexpr float TOLERANCE = 1e-4F;

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
  EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
  EXPECT_NEAR(actual.z, expected.z, TOLERANCE) << what;
}

// Joins the names without a separator, so the order reads clearly only with names of one letter.
std::string ChildNames(const Node& node) {
  std::string names;
  for (const Node* child : node.Children()) names += child->Object().Name();
  return names;
}

class NodeTest : public ::testing::Test {
 protected:
  Scene scene;
  // Bound to a node the scene creates, so it must be declared after the scene.
  Node& parent = scene.CreateObject("parent").GetNode();
};

TEST_F(NodeTest, ChildrenKeepSiblingOrderAndMoveToFirst) {
  for (const char* name : {"a", "b", "c", "d"}) scene.CreateObject(name, &parent);
  EXPECT_EQ(ChildNames(parent), "abcd");
  parent.Child(2).SetAsFirstSibling();
  EXPECT_EQ(ChildNames(parent), "cabd");
  // The index counts after the node is taken out: without c the list is "abd", and c put at index
  // 2 gives "abcd".
  parent.Child(0).SetSiblingIndex(2);
  EXPECT_EQ(ChildNames(parent), "abcd");
  parent.Child(0).SetAsLastSibling();
  EXPECT_EQ(ChildNames(parent), "bcda");
  EXPECT_EQ(parent.Child(3).SiblingIndex(), 3);
  parent.Child(1).SetSiblingIndex(99);
  EXPECT_EQ(ChildNames(parent), "bdac") << "an index past the end moves it last";
  EXPECT_THROW(parent.Child(4), ArgumentOutOfRangeError);
}

TEST_F(NodeTest, DestroyedChildrenLeaveTheSiblingOrderAtOnce) {
  for (const char* name : {"a", "b", "c"}) scene.CreateObject(name, &parent);
  // the usual loop over the children that destroys each one is safe
  for (Node* child : parent.Children()) {
    if (child->Object().Name() != "b") child->Object().Destroy();
  }
  // No step has run yet, so a and c must have left the list as soon as they were destroyed.
  EXPECT_EQ(ChildNames(parent), "b");
  EXPECT_EQ(parent.ChildCount(), 1);
  EXPECT_EQ(parent.Child(0).SiblingIndex(), 0);
  scene.CreateObject("e", &parent).GetNode().SetAsFirstSibling();
  EXPECT_EQ(ChildNames(parent), "eb");
  // A frame later the order must be the same.
  scene.Step(0.1);
  EXPECT_EQ(ChildNames(parent), "eb");
}

TEST_F(NodeTest, WorldPlacementComposesTheParentsRotationScaleAndPosition) {
  parent.SetLocalPosition({1, 2, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 2, 2});
  Node& child = scene.CreateObject("child", &parent).GetNode();
  child.SetLocalPosition({1, 0, 0});
  ExpectNear(child.WorldPosition(), {1, 4, 0}, "scaled by 2, turned to +y, moved by (1, 2)");
  ExpectNear(child.WorldEulerAngles(), {0, 0, 90});

  // The way back: less the parent's position this is (-2, 0, 3), turned by -90 degrees (0, 2, 3),
  // and halved (0, 1, 1.5).
  child.SetWorldPosition({-1, 2, 3});
  ExpectNear(child.LocalPosition(), {0, 1, 1.5F}, "the local point that lands there");
  ExpectNear(parent.InverseTransformPoint(child.WorldPosition()), child.LocalPosition());

  child.SetWorldRotation(Quaternion::Identity());
  // Angles are reported from 0 up to 360, so -90 reads as 270.
  ExpectNear(child.LocalEulerAngles(), {0, 0, 270}, "undoes the parent's roll");
  ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST_F(NodeTest, ReparentingKeepsWorldPlacementOrLocalValuesAsAsked) {
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalScale({2, 2, 2});
  Node& other = scene.CreateObject("other").GetNode();
  other.SetLocalPosition({3, 4, 0});

  other.SetParent(&parent);  // world stays
  ExpectNear(other.WorldPosition(), {3, 4, 0});
  // (3 - 10) / 2 = -3.5 and 4 / 2 = 2. To keep a world scale of 1 under a parent scaled by 2, the
  // local scale has to become 0.5.
  ExpectNear(other.LocalPosition(), {-3.5F, 2, 0});
  ExpectNear(other.LossyScale(), {1, 1, 1});

  other.SetParent(nullptr, false);  // local stays
  ExpectNear(other.WorldPosition(), {-3.5F, 2, 0});
  EXPECT_EQ(other.Parent(), nullptr);
  EXPECT_EQ(scene.Roots().Count(), 2);

  // The parent would end up below its own child, a loop that no walk up to the root could leave.
  EXPECT_THROW(parent.SetParent(&scene.CreateObject("below", &parent).GetNode()), ArgumentError);
}

TEST_F(NodeTest, RotateTurnsAboutTheNodesOwnAxes) {
  parent.SetLocalEulerAngles({0, 90, 0});
  // In the other order the yaw would first put +x on the z axis, where the roll leaves it, so the
  // check tells the two orders apart.
  parent.Rotate({0, 0, 90});
  // own roll first, then the existing yaw: +x goes to +y
  ExpectNear(parent.LocalRotation() * Vector3(1, 0, 0), {0, 1, 0});
}

TEST_F(NodeTest, FindFollowsAPathOfChildNames) {
  Node& panel = scene.CreateObject("Panel", &parent).GetNode();
  Node& button = scene.CreateObject("Button", &panel).GetNode();
  EXPECT_EQ(parent.Find("Panel/Button"), &button);
  EXPECT_EQ(parent.Find("Panel/Missing"), nullptr);
  // A path given to the scene starts with the name of a root; a path given to a node starts with
  // its children.
  EXPECT_EQ(scene.Find("parent/Panel/Button"), &button.Object());
  EXPECT_EQ(scene.Find("parent"), &parent.Object());
  button.Object().Destroy();
  EXPECT_EQ(scene.Find("parent/Panel/Button"), nullptr);
  // The destroyed node can no longer be found by path, but it still knows its parent.
  EXPECT_TRUE(button.IsChildOf(parent));
}

// Rectangles: the parent is 200 x 100 with its pivot at the centre.
struct RectCase {
  const char* name;
  // The anchors are fractions of the parent rectangle and mark out an area in it. The size delta
  // is added to the size of that area, and the anchored position moves the pivot from its place in
  // it.
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expectedRect;        // in the node's own space
  Vector2 expectedPosition; // the pivot in the parent's space
};

// Top edge, worked through: the anchors span 200 × 0, and adding (0, 30) gives 200 × 30. The pivot
// is at the top, so the rectangle runs from -30 to 0 in its own space. The parent's top is at 50,
// and 50 - 4 puts the pivot at 46.
const RectCase RECT_CASES[] = {
    {"centred fixed size", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.5F, 0.5F}, {0, 0}, {40, 20}, {-20, -10, 40, 20}, {0, 0}},
    {"stretched with a margin", {0, 0}, {1, 1}, {0.5F, 0.5F}, {0, 0}, {-20, -10}, {-90, -45, 180, 90}, {0, 0}},
    {"bottom left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {0, 0, 10, 10}, {-95, -45}},
    {"top edge stretched, pivot at the top", {0, 1}, {1, 1}, {0.5F, 1}, {0, -4}, {0, 30}, {-100, -30, 200, 30}, {0, 46}},
    {"right half", {0.5F, 0}, {1, 1}, {0, 0.5F}, {0, 0}, {0, 0}, {0, -50, 100, 100}, {0, 0}},
};

TEST(RectNode, LaysItsRectangleOutInTheParentRectangle) {
  Scene scene;
  RectNode& canvas = scene.CreateUiObject("canvas").GetNode().MakeRect();
  // The canvas has no parent rectangle to stretch in, so its size delta is its whole size.
  canvas.SetSizeDelta({200, 100});
  for (const RectCase& c : RECT_CASES) {
    RectNode& rect = scene.CreateUiObject(c.name, &canvas.GetNode()).GetNode().MakeRect();
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.anchoredPosition);
    rect.SetSizeDelta(c.sizeDelta);
    EXPECT_TRUE(rect.LocalRect() == c.expectedRect)
        << c.name << ": " << rect.LocalRect().x << "," << rect.LocalRect().y << " " << rect.LocalRect().width << "x"
        << rect.LocalRect().height;
    EXPECT_TRUE(rect.GetNode().LocalPosition().XY() == c.expectedPosition) << c.name;
  }
}

TEST(RectNode, FollowsTheParentsSizeAndTakesLocalMovesIntoItsAnchoredPosition) {
  Scene scene;
  RectNode& canvas = scene.CreateUiObject("canvas").GetNode().MakeRect();
  canvas.SetSizeDelta({200, 100});
  canvas.GetNode().SetLocalPosition({1000, 500, 0});
  RectNode& rect = scene.CreateUiObject("rect", &canvas.GetNode()).GetNode().MakeRect();
  rect.SetAnchorMin({1, 1});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({10, 10});
  // Half the canvas is (100, 50), added to its position of (1000, 500).
  ExpectNear(rect.GetNode().WorldPosition(), {1100, 550, 0}, "the top right corner of the canvas");

  canvas.SetSizeDelta({400, 100});
  ExpectNear(rect.GetNode().WorldPosition(), {1200, 550, 0}, "the anchor follows a wider canvas");

  rect.GetNode().SetLocalPosition({150, 40, -1});
  // The anchor is the canvas corner at (200, 50), so a local (150, 40) is (-50, -10) away from it.
  // An anchored position has no depth, so z has to be kept on the node.
  EXPECT_TRUE(rect.AnchoredPosition() == Vector2(-50, -10));
  EXPECT_EQ(rect.GetNode().LocalPosition().z, -1.0F);

  Vector3 corners[4];
  rect.WorldCorners(corners);
  // The pivot is at (1150, 540) in the world and in the middle of a 10 × 10 rectangle, so the
  // corners lie 5 away on each axis.
  ExpectNear(corners[0], {1145, 535, -1}, "bottom left");
  ExpectNear(corners[2], {1155, 545, -1}, "top right");
}

TEST(RectNode, UnderAPlainParentIsPlacedByItsAnchoredPosition) {
  Scene scene;
  Node& plain = scene.CreateObject("plain").GetNode();
  plain.SetLocalPosition({5, 5, 0});
  SceneObject& ui = scene.CreateUiObject("ui", &plain);
  // A UI object has its rectangle from the start, so the pointer is used without a check.
  RectNode& rect = *ui.GetNode().AsRect();
  rect.SetAnchoredPosition({1, 2});
  rect.SetSizeDelta({30, 40});
  // With no parent rectangle there is nothing for the anchors to span: the position is (5 + 1, 5 +
  // 2) and the size is the size delta alone.
  ExpectNear(ui.GetNode().WorldPosition(), {6, 7, 0});
  EXPECT_TRUE(rect.Size() == Vector2(30, 40));
  EXPECT_EQ(plain.AsRect(), nullptr);
}

}  // namespace
}  // namespace vials
