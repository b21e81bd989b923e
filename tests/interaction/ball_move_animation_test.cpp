// The ball flight: the arc's control point, flights within one column, the drop into the
// landing slot, CleanUp during a flight, and MoveVertically.

#include <gtest/gtest.h>

#include "interaction/board_fixture.h"
#include "interaction/scene_object_extensions.h"

namespace vials {
namespace {

using testing::Board;
using testing::MakeLevel;

TEST(TubeChangeAnimationBall, PutsTheArcsControlPointAboveOrBelowByTheTubeHeights) {
  struct Case {
    const char* name;
    Vector3 from, to;
    Vector2 peak;
  };
  const Case cases[] = {
      {"downwards", {-1, 3, 0}, {1, 1, 0}, {0, 3.25F}},
      {"level", {-1, 2, 0}, {1, 2, 0}, {0, 2.25F}},
      {"upwards", {-1, 1, 0}, {1, 3, 0}, {0, 4}},
      {"downwards below the origin: under the start", {-1, -2, 0}, {1, -3, 0}, {0, -2.1666667F}},
  };
  for (const Case& c : cases) {
    const Vector2 peak = TubeChangeAnimationBall::CalculatePeak(c.from, c.to);
    EXPECT_FLOAT_EQ(peak.x, c.peak.x) << c.name;
    EXPECT_NEAR(peak.y, c.peak.y, 1e-5) << c.name;
  }
}

// Two tubes of one column (rows of one): the ball flies straight down, in front, at
// VerticalSpeed, and ends at the target's top.
TEST(TubeChangeAnimationBall, FliesStraightWithinOneColumnInFrontOfTheTubes) {
  Board board;
  board.Show(MakeLevel(4, 2, {"rg", ""}));
  board.layout->SetItemPerRow(1);
  board.layout->Refresh();
  const Vector3 start = board.View(0).Top()->WorldPosition();
  const Vector3 end = board.View(1).Top()->WorldPosition();
  ASSERT_GT(start.y, end.y);
  board.Tap(0);
  board.Tap(1);
  board.Frames(2);  // forward phase, then the flight starts
  ASSERT_EQ(board.changeAnimation->SegmentsAnimated().size(), 1U);
  Ref<TubeSegmentViewBase> ball = board.changeAnimation->SegmentsAnimated()[0];
  std::vector<Vector3> path;
  while (ball != nullptr) {
    path.push_back(ball->Root()->GetNode().WorldPosition());
    board.Frames(1);
  }
  ASSERT_GT(path.size(), 3U);
  for (const Vector3& p : path) {
    EXPECT_FLOAT_EQ(p.x, start.x);
    EXPECT_FLOAT_EQ(p.z, -1.0F);
  }
  EXPECT_NEAR(path[1].y - path[2].y, 5.0F / 60.0F, 1e-4) << "VerticalSpeed";
  EXPECT_FLOAT_EQ(path.back().y, end.y);
}

TEST(TubeChangeAnimationBall, ArcsBetweenColumnsAndDropsIntoTheLandingSlot) {
  Board board;
  board.Show(MakeLevel(4, 2, {"rg", "g"}));
  board.Tap(0);
  board.Tap(1);
  board.Frames(1);
  EXPECT_EQ(board.Shown(0), "r") << "the source is refreshed before the flight";
  board.Frames(1);
  ASSERT_EQ(board.changeAnimation->SegmentsAnimated().size(), 1U);
  Ref<TubeSegmentViewBase> flying = board.changeAnimation->SegmentsAnimated()[0];
  EXPECT_TRUE(ColorsIdentical(testing::SegmentColor(*flying), testing::LetterColor('g')));
  float highest = -1e9F;
  while (flying != nullptr) {
    highest = std::max(highest, flying->Root()->GetNode().WorldPosition().y);
    board.Frames(1);
  }
  EXPECT_GT(highest, board.View(0).Top()->WorldPosition().y) << "an arc, not a line";

  // the drop: from the target's top to slot 1's height, then the real ball
  ASSERT_EQ(board.changeAnimation->SegmentsAnimated().size(), 1U);
  Ref<TubeSegmentViewBase> dropping = board.changeAnimation->SegmentsAnimated()[0];
  const float landing = board.View(1).Segments()[1]->Root()->GetNode().WorldPosition().y;
  float last = dropping->Root()->GetNode().WorldPosition().y;
  EXPECT_NEAR(last, board.View(1).Top()->WorldPosition().y, 7.0F / 60.0F + 1e-4F) << "one step below the top";
  EXPECT_EQ(board.Shown(1), "g");
  while (dropping != nullptr) {
    last = dropping->Root()->GetNode().WorldPosition().y;
    board.Frames(1);
  }
  EXPECT_FLOAT_EQ(last, landing);
  EXPECT_EQ(board.Shown(1), "gg") << "the real ball appears as the temporary one goes";
}

TEST(TubeChangeAnimationBall, CleanUpRemovesEveryBallInFlight) {
  Board board;
  board.Show(MakeLevel(4, 4, {"rg", "g", "rr", ""}));
  board.Tap(0);
  board.Tap(1);
  board.Tap(2);
  board.Tap(3);
  board.Frames(3);
  ASSERT_EQ(board.changeAnimation->SegmentsAnimated().size(), 2U);
  std::vector<Ref<TubeSegmentViewBase>> balls = board.changeAnimation->SegmentsAnimated();
  board.changeAnimation->CleanUp();
  EXPECT_TRUE(board.changeAnimation->SegmentsAnimated().empty());
  for (const auto& ball : balls) EXPECT_EQ(ball, nullptr);
  board.Frames(120);  // the phases run on without their balls
  EXPECT_EQ(board.scene.Find("Ball"), nullptr);
}

// An earlier move into the target is still landing: the later drop goes to the slot of the
// oldest state the view does not show yet, not to its own.
TEST(TubeChangeAnimationBall, DropsToTheOldestPendingSlotOfABusyTarget) {
  Board board;
  board.Show(MakeLevel(4, 4, {"gg", "", "g"}));
  board.Tap(0);
  board.Tap(2);
  board.Tap(0);
  board.Tap(2);  // the same flight, one frame behind: its drop starts while the first still falls
  std::vector<std::pair<Ref<TubeSegmentViewBase>, float>> drops;  // each drop ball and where it was last
  while (board.selection->MovesInFlight() > 0) {
    board.Frames(1);
    for (const auto& ball : board.changeAnimation->SegmentsAnimated()) {
      // drops stay at the tubes' depth; flights are brought to the front
      if (ball->Root()->GetNode().WorldPosition().z < -0.5F) continue;
      auto known = std::find_if(drops.begin(), drops.end(), [&](const auto& d) { return d.first == ball; });
      if (known == drops.end()) drops.emplace_back(ball, 0.0F);
    }
    for (auto& [ball, y] : drops) {
      if (ball != nullptr) y = ball->Root()->GetNode().WorldPosition().y;
    }
  }
  const float slot1 = board.View(2).Segments()[1]->Root()->GetNode().WorldPosition().y;
  ASSERT_EQ(drops.size(), 2U);
  EXPECT_FLOAT_EQ(drops[0].second, slot1);
  EXPECT_FLOAT_EQ(drops[1].second, slot1);
  EXPECT_EQ(board.Shown(2), "ggg");
}

TEST(SceneObjectExtensions, MoveVerticallyEndsOnTheTargetKeepingXAndZ) {
  struct Case {
    const char* name;
    float startY, targetY;
    int frames;  // until it has ended
  };
  const Case cases[] = {
      {"up one unit at 6 a second: 10 frames", 0.0F, 1.0F, 10},
      {"already there: at the target in its first frame, ended on the next", 2.0F, 2.0F, 1},
      {"down", 3.0F, 1.5F, 15},
  };
  for (const Case& c : cases) {
    Scene scene;
    FrameRunner runner(scene);
    SceneObject& ball = scene.CreateObject("Ball");
    auto* owner = ball.AddComponent<testing::FeedbackLog>();
    ball.GetNode().SetLocalPosition({0.5F, c.startY, -2.0F});
    runner.Step();  // started within a frame, as the animations start it
    const RoutineHandle handle = owner->StartRoutine(SceneObjectExtensions::MoveVertically(&ball, c.targetY, 6.0F));
    if (c.startY != c.targetY) {
      EXPECT_NE(ball.GetNode().LocalPosition().y, c.startY) << c.name << ": moved at once";
    }
    int frames = 0;
    while (owner->IsRoutineRunning(handle) && frames < 100) {
      runner.Step();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.name;
    EXPECT_EQ(ball.GetNode().LocalPosition(), Vector3(0.5F, c.targetY, -2.0F)) << c.name;
  }
}

TEST(SceneObjectExtensions, AMoveThatEasesInTakesAsLongAndStartsSlowThenSpeedsUp) {
  Scene scene;
  FrameRunner runner(scene);
  auto* owner = scene.CreateObject("Owner").AddComponent<testing::FeedbackLog>();
  SceneObject& ball = scene.CreateObject("Ball");
  ball.GetNode().SetLocalPosition({0.5F, 6.0F, -2.0F});
  runner.Step();
  // Down six units at 6 a second on average: 60 frames, the fraction squared along the way.
  const RoutineHandle handle =
      owner->StartRoutine(SceneObjectExtensions::MoveVertically(&ball, 0.0F, 6.0F, MoveEasing::EaseIn));
  std::vector<float> heights{ball.GetNode().LocalPosition().y};
  while (owner->IsRoutineRunning(handle) && heights.size() < 200) {
    runner.Step();
    heights.push_back(ball.GetNode().LocalPosition().y);
  }
  // 60 frames of motion (one more when the fraction's sum falls a hair short of 1), then the end.
  EXPECT_NEAR(static_cast<double>(heights.size()), 61.0, 1.0);
  EXPECT_NEAR(heights[0], 6.0F - 6.0F / 3600.0F, 1e-4) << "a sixtieth of the way squared";
  EXPECT_NEAR(heights[29], 4.5F, 1e-3) << "a quarter of the way at half the time";
  for (std::size_t i = 2; i < 59; ++i) EXPECT_GT(heights[i - 1] - heights[i], heights[i - 2] - heights[i - 1]) << i;
  EXPECT_EQ(ball.GetNode().LocalPosition(), Vector3(0.5F, 0.0F, -2.0F));
}

TEST(SceneObjectExtensions, MoveVerticallyLeavesADestroyedObjectAlone) {
  Scene scene;
  FrameRunner runner(scene);
  auto* owner = scene.CreateObject("Owner").AddComponent<testing::FeedbackLog>();
  SceneObject& ball = scene.CreateObject("Ball");
  const RoutineHandle handle = owner->StartRoutine(SceneObjectExtensions::MoveVertically(&ball, 5.0F, 1.0F));
  runner.RunFrames(3);
  ball.Destroy();
  runner.RunFrames(400);
  EXPECT_FALSE(owner->IsRoutineRunning(handle));
}

}  // namespace
}  // namespace vials
