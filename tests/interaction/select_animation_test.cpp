// Select animations: the ball lift and lowering with their sound calls, one own animation at a
// time, the liquid tube lift relative to where it stands, and CleanUp.

#include <gtest/gtest.h>

#include "interaction/board_fixture.h"

namespace vials {
namespace {

using testing::Board;
using testing::FeedbackLog;
using testing::MakeLevel;
using testing::TubeTemplate;
using testing::Variant;

// Three segments in four slots of height 1: the top point at local y 5 (0.5 extra glass).
class BallSelectTest : public ::testing::Test {
 protected:
  BallSelectTest() {
    board.Show(MakeLevel(4, 2, {"rgb", "rg", ""}));
    board.Frames(1);
  }
  TubeSelectAnimationBall& Animation() { return *board.selectAnimation; }
  // frames until the own animation rests
  int RunOut() {
    int frames = 0;
    while (Animation().IsPlaying() && frames < 1000) {
      board.Frames(1);
      ++frames;
    }
    return frames;
  }

  Board board;
};

TEST_F(BallSelectTest, LiftsTheTopBallToTheTopOfTheGlassWithTheSelectionSoundFirst) {
  ASSERT_FLOAT_EQ(board.View(0).Top()->LocalPosition().y, 5.0F);
  Animation().PlaySelectAnimation(&board.View(0));
  EXPECT_EQ(board.feedback->calls, std::vector<std::string>{"selected"});
  EXPECT_NEAR(board.SlotY(0, 2), 2.0F + 7.0F / 60.0F, 1e-4) << "the first frame already moves";
  const int frames = RunOut();
  EXPECT_NEAR(frames, 2.5 / 7.0 * 60.0, 1.5);
  EXPECT_FLOAT_EQ(board.SlotY(0, 2), 4.5F);
  EXPECT_FLOAT_EQ(board.SlotY(0, 1), 1.0F) << "only the top ball moves";

  board.feedback->calls.clear();
  Animation().PlayUnselectAnimation(&board.View(0));
  board.Frames(2);
  EXPECT_TRUE(board.feedback->calls.empty()) << "the unselect call comes at the end";
  RunOut();
  EXPECT_FLOAT_EQ(board.SlotY(0, 2), 2.0F);
  EXPECT_EQ(board.feedback->calls, std::vector<std::string>{"unselected"});
}

TEST_F(BallSelectTest, ANewAnimationStopsTheRunningOneWhereItIs) {
  Animation().PlaySelectAnimation(&board.View(0));
  board.Frames(5);
  const float left = board.SlotY(0, 2);
  Animation().PlaySelectAnimation(&board.View(1));
  RunOut();
  EXPECT_FLOAT_EQ(board.SlotY(0, 2), left) << "the first ball stays where the lift left it";
  EXPECT_FLOAT_EQ(board.SlotY(1, 1), 4.5F);
  EXPECT_EQ(board.feedback->Count("selected"), 2);

  Animation().PlayUnselectAnimation(&board.View(1));
  board.Frames(3);
  Animation().CleanUp();
  const float stopped = board.SlotY(1, 1);
  board.Frames(30);
  EXPECT_FLOAT_EQ(board.SlotY(1, 1), stopped) << "CleanUp stops the own animation";
  EXPECT_FALSE(Animation().IsPlaying());
  EXPECT_EQ(board.feedback->Count("unselected"), 0);
}

TEST_F(BallSelectTest, ARoutineOfTheCallerRunsBesideTheOwnAnimation) {
  Animation().PlaySelectAnimation(&board.View(1));
  const RoutineHandle lowering = Animation().StartRoutine(Animation().PlayAnimationRoutine(&board.View(0), false));
  // at rest already: no motion, and the unselect call once the motion has run out after a frame
  board.Frames(1);
  EXPECT_TRUE(Animation().IsPlaying()) << "the caller's routine did not replace the own one";
  EXPECT_FALSE(Animation().IsRoutineRunning(lowering));
  EXPECT_EQ(board.feedback->Count("unselected"), 1);
  EXPECT_FLOAT_EQ(board.SlotY(0, 2), 2.0F);
}

TEST_F(BallSelectTest, AnEmptyTubeWaitsAFrameAndMovesNothing) {
  Animation().PlaySelectAnimation(&board.View(2));
  EXPECT_TRUE(Animation().IsPlaying());
  board.Frames(1);
  EXPECT_FALSE(Animation().IsPlaying());
  EXPECT_EQ(board.feedback->calls, std::vector<std::string>{"selected"});
}

class LiquidSelectTest : public ::testing::Test {
 protected:
  LiquidSelectTest() {
    SceneObject& object = scene.CreateObject("Select");
    feedback = object.AddComponent<FeedbackLog>();
    animation = object.AddComponent<TubeSelectAnimationLiquid>();
    animation->SetAudioEffectsController(feedback);
    tube = scene.Instantiate(TubeTemplate({Variant::Liquid}), nullptr);
    tube->Root()->GetNode().SetWorldPosition({2.0F, -1.0F, 0.0F});
    runner.Step();
  }
  float Y() const { return tube->Root()->GetNode().WorldPosition().y; }

  Scene scene;
  FrameRunner runner{scene};
  FeedbackLog* feedback = nullptr;
  TubeSelectAnimationLiquid* animation = nullptr;
  TubeViewBase* tube = nullptr;
};

TEST_F(LiquidSelectTest, LiftsTheWholeTubeByTheOffsetInOneSecond) {
  animation->PlaySelectAnimation(tube);
  int frames = 0;
  while (animation->IsPlaying() && frames < 1000) {
    runner.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_EQ(tube->Root()->GetNode().WorldPosition(), Vector3(2.0F, 0.0F, 0.0F));
  EXPECT_EQ(feedback->calls, std::vector<std::string>{"selected"});
}

// Quick taps interrupt motions all the time: a tube always comes back to its row, and a lift
// always ends Offset above it, wherever an interrupted motion left the tube.
TEST_F(LiquidSelectTest, ALoweringAfterAHalfLiftEndsAtRest) {
  animation->PlaySelectAnimation(tube);
  runner.RunFrames(29);  // the start moved it once already: half a unit up
  ASSERT_NEAR(Y(), -0.5F, 1e-4);
  animation->PlayUnselectAnimation(tube);
  runner.RunFrames(120);
  EXPECT_NEAR(Y(), -1.0F, 1e-4);
  EXPECT_EQ(feedback->calls, (std::vector<std::string>{"selected", "unselected"}));
  // and again, the other way round: a lift after a half lowering ends a whole offset up
  animation->PlaySelectAnimation(tube);
  runner.RunFrames(120);
  animation->PlayUnselectAnimation(tube);
  runner.RunFrames(29);
  animation->PlaySelectAnimation(tube);
  runner.RunFrames(120);
  EXPECT_NEAR(Y(), 0.0F, 1e-4);
}

// A caller's lowering (the reselect routine, a pour's last step) and an own lift of the same tube
// at one speed would pull it both ways for ever: the newer motion takes the tube over.
TEST_F(LiquidSelectTest, TwoMotionsOfOneTubeEndTheNewerOneTakesItOver) {
  animation->PlaySelectAnimation(tube);
  runner.RunFrames(120);
  RoutineHandle lowering = animation->StartRoutine(animation->PlayAnimationRoutine(tube, false));
  runner.RunFrames(10);
  animation->PlaySelectAnimation(tube);
  runner.Step();
  EXPECT_FALSE(animation->IsRoutineRunning(lowering)) << "the older motion ended";
  runner.RunFrames(120);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_NEAR(Y(), 0.0F, 1e-4) << "a whole offset above the rest place";
}

}  // namespace
}  // namespace vials
