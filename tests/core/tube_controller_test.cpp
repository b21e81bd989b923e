/*
 * Checks the rules of pouring between tubes: when a segment may move, what a move changes and
 * returns, when a tube counts as filled, and when the controller reports that the target is
 * reached. The fixture wires a controller to a small owner that holds the level. Tests of single
 * moves pass their own tubes by pointer, while selection and the target check read the tubes from
 * the owner's level. The permission rule and the move are separate calls, and the move does not
 * ask the rule itself.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/tube_controller.h"
#include "platform/base/errors.h"

namespace vials {
namespace {

const Color R{1, 0, 0, 1};
const Color G{0, 1, 0, 1};
const Color B{0, 0, 1, 1};

// The first colour is the bottom and the last is the top. The number of colours is not held to the
// capacity, so a test can build an overfull tube.
TubeModel Tube(int capacity, std::initializer_list<Color> colors) {
  TubeModel tube;
  tube.SetSegmentTargetCount(capacity);
  for (const Color& c : colors) tube.Segments().emplace_back(c);
  return tube;
}

// The smallest owner of a level that the controller can be wired to.
class FakeModelController : public Component, public LevelSource {
 public:
  LevelModel& Level() override { return level; }
  LevelModel level;
};

struct Counter {
  int raised = 0;
  void OnFilled() { ++raised; }
};

// The owner is declared before the controller, so it is destroyed after the controller that refers
// to it.
class TubeControllerTest : public ::testing::Test {
 protected:
  TubeControllerTest() { controller.SetModelController(&owner); }
  FakeModelController owner;
  TubeController controller;
};

struct MoveCase {
  const char* name;
  TubeModel from;
  TubeModel to;
  bool allowed;
  friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the fixture from one base and the parameter from the other, so each case gets a fresh
// controller.
class CanMoveSegment : public TubeControllerTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CanMoveSegment, FollowsTheMoveRule) {
  const MoveCase& c = GetParam();
  EXPECT_EQ(controller.CanMoveSegment(&c.from, &c.to), c.allowed);
}

// An empty target is accepted whatever its capacity, even zero. Otherwise the target needs room
// and a matching top colour; the segments below the top do not matter, as G,R onto B,R shows.
// Colours are matched with the tolerance, so 0.999999 red goes onto full red.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanMoveSegment,
    ::testing::Values(MoveCase{"from_empty", Tube(4, {}), Tube(4, {}), false},
                      MoveCase{"onto_empty", Tube(4, {R}), Tube(4, {}), true},
                      MoveCase{"onto_empty_of_capacity_zero", Tube(4, {R}), Tube(0, {}), true},
                      MoveCase{"onto_same_colour", Tube(4, {G, R}), Tube(4, {B, R}), true},
                      MoveCase{"onto_other_colour", Tube(4, {R}), Tube(4, {G}), false},
                      MoveCase{"onto_full_same_colour", Tube(4, {R}), Tube(2, {R, R}), false},
                      MoveCase{"onto_overfull", Tube(4, {R}), Tube(1, {R, R}), false},
                      MoveCase{"onto_nearly_same_colour", Tube(4, {Color(1, 0, 0, 1)}),
                               Tube(4, {Color(0.999999F, 0, 0, 1)}), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TubeControllerTest, MissingTubesAreArgumentNullErrorsNamingTheParameter) {
  TubeModel tube = Tube(4, {R});
  // Runs the call and returns the parameter name carried by the error. A call that does not throw
  // gives "no error", which fails the comparison instead of passing unnoticed.
  auto paramOf = [](auto call) {
    try {
      call();
    } catch (const ArgumentNullError& error) {
      return error.ParamName();
    }
    return std::string("no error");
  };
  EXPECT_EQ(paramOf([&] { controller.CanMoveSegment(nullptr, &tube); }), "from");
  EXPECT_EQ(paramOf([&] { controller.CanMoveSegment(&tube, nullptr); }), "to");
  // With both missing, the first parameter is the one reported.
  EXPECT_EQ(paramOf([&] { controller.CanMoveSegment(nullptr, nullptr); }), "from");
  EXPECT_EQ(paramOf([&] { controller.MoveSegment(nullptr, &tube); }), "from");
  EXPECT_EQ(paramOf([&] { controller.MoveSegment(&tube, nullptr); }), "to");
  // The refused moves took nothing from the tube.
  EXPECT_EQ(tube.Segments().size(), 1U);
}

TEST_F(TubeControllerTest, MoveFromAnEmptyTubeIsIndexOutOfRangeAndChangesNothing) {
  TubeModel from = Tube(4, {});
  TubeModel to = Tube(4, {R});
  // The error has to come before the target is touched, so its single segment stays alone.
  EXPECT_THROW(controller.MoveSegment(&from, &to), ArgumentOutOfRangeError);
  EXPECT_EQ(to.Segments().size(), 1U);
}

TEST_F(TubeControllerTest, MoveTakesTheTopSegmentAndReturnsIndependentSnapshots) {
  TubeModel from = Tube(4, {G, R});
  TubeModel to = Tube(1, {B});  // already full: MoveSegment does not test the rule
  // Both snapshots are taken after the move: one segment is left in the source and two are in the
  // target.
  auto [fromCopy, toCopy] = controller.MoveSegment(&from, &to);
  ASSERT_EQ(from.Segments().size(), 1U);
  ASSERT_EQ(to.Segments().size(), 2U);
  EXPECT_TRUE(ColorsIdentical(to.Segments().back().Color(), R));
  EXPECT_EQ(fromCopy.Segments().size(), 1U);
  EXPECT_EQ(toCopy.Segments().size(), 2U);

  toCopy.Segments().clear();
  EXPECT_EQ(to.Segments().size(), 2U) << "changing a snapshot leaves the level alone";

  // Moves R back, so from holds two segments again while fromCopy still shows one.
  controller.MoveSegment(&to, &from);
  EXPECT_EQ(fromCopy.Segments().size(), 1U) << "a later move leaves earlier snapshots alone";
}

struct FilledCase {
  const char* name;
  TubeModel tube;
  bool filled;
  friend void PrintTo(const FilledCase& c, std::ostream* os) { *os << c.name; }
};

class IsFilled : public TubeControllerTest, public ::testing::WithParamInterface<FilledCase> {};

TEST_P(IsFilled, NeedsExactlyCapacitySegmentsOfTheBottomColour) {
  EXPECT_EQ(controller.IsFilled(GetParam().tube), GetParam().filled);
}

// The count must equal the capacity, neither less nor more: four segments in a tube of three are
// not filled. By the same rule an empty tube of capacity zero is filled, as 0 equals 0 and no
// segment differs.
INSTANTIATE_TEST_SUITE_P(Cases, IsFilled,
                         ::testing::Values(FilledCase{"four_of_four", Tube(4, {R, R, R, R}), true},
                                           FilledCase{"three_of_four", Tube(4, {R, R, R}), false},
                                           FilledCase{"four_of_five", Tube(5, {R, R, R, R}), false},
                                           FilledCase{"over_capacity", Tube(3, {R, R, R, R}), false},
                                           FilledCase{"mixed", Tube(4, {R, R, G, R}), false},
                                           // the exact comparison: near colours do not count
                                           FilledCase{"nearly_one_colour",
                                                      Tube(2, {Color(1, 0, 0, 1), Color(0.999999F, 0, 0, 1)}),
                                                      false},
                                           FilledCase{"capacity_zero_empty", Tube(0, {}), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TubeControllerTest, CanSelectLooksAtTheLevelsTubeAtTheModelIndex) {
  owner.level.Tubes().push_back(Tube(4, {R}));
  owner.level.Tubes().push_back(Tube(4, {}));
  EXPECT_TRUE(controller.CanSelect(0));
  // The index is valid, but the tube is empty: that is a plain false, not an error.
  EXPECT_FALSE(controller.CanSelect(1));
  EXPECT_THROW(controller.CanSelect(2), ArgumentOutOfRangeError);
  // With two tubes the valid indices are 0 and 1, and a negative index is refused like one past
  // the end.
  EXPECT_THROW(controller.CanSelect(-1), ArgumentOutOfRangeError);
}

TEST_F(TubeControllerTest, CheckAllTubesFilledRaisesOnlyAtExactlyTheTarget) {
  Counter counter;
  controller.TubesFilled.Subscribe<&Counter::OnFilled>(&counter);
  owner.level.SetTargetTubes(2);
  owner.level.Tubes().push_back(Tube(2, {R, R}));
  owner.level.Tubes().push_back(Tube(2, {G}));
  owner.level.Tubes().push_back(Tube(2, {G}));

  controller.CheckAllTubesFilled();
  // One tube of R,R is filled and the two with a single G are not, so the count is 1 against a
  // target of 2.
  EXPECT_EQ(counter.raised, 0);

  // Joins the two G segments in tube 1, which makes two filled tubes. Tube 2 is now empty with
  // capacity 2, so it does not count.
  controller.MoveSegment(&owner.level.Tubes()[2], &owner.level.Tubes()[1]);
  controller.CheckAllTubesFilled();
  controller.CheckAllTubesFilled();  // no change: raised again
  EXPECT_EQ(counter.raised, 2);

  owner.level.SetTargetTubes(1);  // a count above the target does not raise
  controller.CheckAllTubesFilled();
  EXPECT_EQ(counter.raised, 2);
}

}  // namespace
}  // namespace vials
