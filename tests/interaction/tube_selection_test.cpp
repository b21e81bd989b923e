// TubeSelectionView: the selection table, moves that run side by side, filled tubes, the win
// check, Disable during moves, and a tube that becomes a source while a move still lands in it.

#include <string>

#include <gtest/gtest.h>

#include "interaction/board_fixture.h"
#include "platform/base/errors.h"

namespace vials {
namespace {

using testing::Board;
using testing::LetterColor;
using testing::MakeLevel;

// Every view shows its model tube.
::testing::AssertionResult ViewsShowTheModel(Board& board) {
  for (int i = 0; i < static_cast<int>(board.Model().Tubes().size()); ++i) {
    if (board.Shown(i) != board.ModelOf(i)) {
      return ::testing::AssertionFailure() << "tube " << i << " shows '" << board.Shown(i) << "', the model holds '"
                                           << board.ModelOf(i) << "'";
    }
  }
  return ::testing::AssertionSuccess();
}

// A tap on a tube, optionally after some frames.
struct Tap {
  int tube;
  int framesBefore = 0;
};

struct SelectionCase {
  const char* name;
  std::vector<Tap> taps;
  int selectedEvents;
  int selectedTube;  // -1: Idle
  std::vector<std::string> model;
};

// 0 "rrg", 1 "gg", 2 empty, 3 full "rgbr", 4 "b"
LevelModel TableLevel() { return MakeLevel(4, 4, {"rrg", "gg", "", "rgbr", "b"}); }

TEST(TubeSelection, FollowsTheSelectionTable) {
  const std::vector<std::string> start{"rrg", "gg", "", "rgbr", "b"};
  const SelectionCase cases[] = {
      {"idle, an empty tube: nothing", {{2}}, 0, -1, start},
      {"idle, a tube with segments: selected", {{0}}, 1, 0, start},
      {"selected, the same tube: unselected", {{0}, {0, 5}}, 2, -1, start},
      {"selected, an allowed target: one segment moves", {{0}, {1}}, 2, -1, {"rr", "ggg", "", "rgbr", "b"}},
      {"selected, an empty tube: always allowed", {{0}, {2}}, 2, -1, {"rr", "gg", "g", "rgbr", "b"}},
      {"selected, another top colour: raised twice, the other is selected", {{0}, {4}}, 3, 4, start},
      {"selected, a full tube: raised twice, the full one is selected", {{0}, {3}}, 3, 3, start},
      {"idle, the target of a running move: nothing", {{0}, {1}, {1, 2}}, 2, -1, {"rr", "ggg", "", "rgbr", "b"}},
      {"selected, the target of a running move: treated like any tube", {{0}, {1}, {4, 2}, {1, 2}}, 5, 1,
       {"rr", "ggg", "", "rgbr", "b"}},
      {"after the move into it has landed, the target can be selected", {{0}, {1}, {1, 240}}, 3, 1,
       {"rr", "ggg", "", "rgbr", "b"}},
  };
  for (const SelectionCase& c : cases) {
    Board board;
    board.Show(TableLevel());
    for (const Tap& tap : c.taps) {
      board.Frames(tap.framesBefore);
      board.Tap(tap.tube);
    }
    EXPECT_EQ(board.selectedEvents, c.selectedEvents) << c.name;
    TubeViewBase* expected = c.selectedTube >= 0 ? &board.View(c.selectedTube) : nullptr;
    EXPECT_EQ(board.selection->SelectedTube(), expected) << c.name;
    for (std::size_t i = 0; i < c.model.size(); ++i) EXPECT_EQ(board.ModelOf(static_cast<int>(i)), c.model[i]) << c.name;
    ASSERT_TRUE(board.Settle()) << c.name;
    EXPECT_TRUE(ViewsShowTheModel(board)) << c.name;
  }
}

TEST(TubeSelection, LiftsTheSelectionAndLowersAReselectedTubeBeforeLiftingTheNewOne) {
  Board board;
  board.Show(TableLevel());
  const float rest = board.SlotY(0, 2);
  board.Tap(0);
  board.Frames(3);
  const float partway = board.SlotY(0, 2);
  EXPECT_GT(partway, rest);
  board.Tap(0);  // lowering starts from where the lift got to
  board.Frames(1);
  EXPECT_LT(board.SlotY(0, 2), partway);
  ASSERT_TRUE(board.Settle());
  EXPECT_FLOAT_EQ(board.SlotY(0, 2), rest);

  board.Tap(0);
  ASSERT_TRUE(board.Settle());
  const float lifted = board.SlotY(0, 2);
  board.feedback->calls.clear();
  board.Tap(4);  // refused: 0 comes down, then 4 goes up
  board.Frames(90);
  EXPECT_FLOAT_EQ(board.SlotY(0, 2), rest);
  EXPECT_FLOAT_EQ(board.SlotY(4, 0), lifted) << "every lift ends at the top of the glass";
  EXPECT_EQ(board.feedback->calls, (std::vector<std::string>{"unselected", "selected"}));
}

TEST(TubeSelection, ANullTubeIsAnArgumentError) {
  Board board;
  board.Show(TableLevel());
  try {
    board.View(0).Selected.Raise(nullptr);
    FAIL() << "no error";
  } catch (const ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "tube");
  }
  EXPECT_EQ(board.selectedEvents, 0);
}

TEST(TubeSelection, TwoMovesIntoOneTubeShowItsStatesInMoveOrderWhicheverLandsFirst) {
  // The second move comes from the nearer tube, so in the second case it lands first.
  struct Case {
    const char* name;
    int firstSource, secondSource;
  };
  for (const Case& c : {Case{"the first lands first", 1, 0}, Case{"the second lands first", 0, 1}}) {
    Board board;
    // g from 0 (two cells away) and from 1 (next to it) into the empty tube 2
    board.Show(MakeLevel(4, 4, {"gg", "rg", "", "", "rrg"}));
    board.layout->SetItemPerRow(5);
    board.layout->Refresh();
    board.Tap(c.firstSource);
    board.Tap(2);
    board.Frames(2);
    board.Tap(c.secondSource);
    board.Tap(2);
    EXPECT_EQ(board.selection->MovesInFlight(), 2) << c.name;
    EXPECT_EQ(board.ModelOf(2), "gg") << c.name;
    board.Tap(2);  // idle: a tube listed twice as a target cannot be picked up
    EXPECT_EQ(board.selection->SelectedTube(), nullptr) << c.name;

    std::vector<std::string> shown{board.Shown(2)};
    while (board.selection->MovesInFlight() > 0) {
      board.Frames(1);
      if (board.Shown(2) != shown.back()) shown.push_back(board.Shown(2));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "g", "gg"})) << c.name;
    EXPECT_TRUE(ViewsShowTheModel(board)) << c.name;
  }
}

TEST(TubeSelection, AFilledTubeBurstsInItsColourAtItsTopAndNoLongerReacts) {
  Board board;
  board.Show(MakeLevel(3, 3, {"bbb", "rr", "r", ""}));
  board.Tap(2);
  board.Tap(1);
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(board.feedback->Count("filled"), 1);
  EXPECT_EQ(board.feedback->Count("vibration"), 1);
  SceneObject* burst = board.scene.Find("Burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->GetNode().WorldPosition(), board.View(1).Top()->WorldPosition());
  EXPECT_EQ(burst->GetNode().LocalScale(), Vector3(2.0F, 2.0F, 2.0F));
  auto* colors = burst->GetComponent<ExplosionColorController>();
  EXPECT_TRUE(ColorsIdentical(colors->Particles()[0]->Main().startColor, LetterColor('r')));

  board.Tap(1);
  EXPECT_EQ(board.selection->SelectedTube(), nullptr) << "a filled tube is not listened to";
  EXPECT_EQ(board.tubesFilled, 0) << "two of three target tubes";
  board.Tap(0);  // a tube filled from the start is still listened to: it may be poured from
  EXPECT_EQ(board.selection->SelectedTube(), &board.View(0));
}

TEST(TubeSelection, TheWinIsRaisedOnceAtTheEndOfTheLastMoveWhetherOrNotItIsTheWinningOne) {
  struct Case {
    const char* name;
    bool otherMoveAfter;
  };
  for (const Case& c : {Case{"the winning move alone", false}, Case{"another move still animating", true}}) {
    Board board;
    // capacity 2, target 2: "rr" is filled, 1 → 2 fills "gg"; "b" can go to the empty tube
    board.Show(MakeLevel(2, 2, {"rr", "g", "g", "b", ""}));
    board.Tap(1);
    board.Tap(2);
    if (c.otherMoveAfter) {
      board.Frames(4);
      board.Tap(3);
      board.Tap(4);
    }
    int raisedInFlight = -1;
    while (board.selection->MovesInFlight() > 0) {
      board.Frames(1);
      if (board.tubesFilled > 0 && raisedInFlight < 0) raisedInFlight = board.selection->MovesInFlight();
    }
    EXPECT_EQ(board.tubesFilled, 1) << c.name;
    EXPECT_EQ(raisedInFlight, 0) << c.name << ": raised by the routine that ended last";
    board.Frames(60);
    EXPECT_EQ(board.tubesFilled, 1) << c.name;
    EXPECT_TRUE(ViewsShowTheModel(board)) << c.name;
  }
}

TEST(TubeSelection, DisableDuringMovesStopsThemAndTheRebuiltViewsShowTheModel) {
  Board board;
  board.Show(MakeLevel(3, 3, {"rr", "r", "gg", "g", "", "b"}));
  board.Tap(1);
  board.Tap(0);  // fills "rrr", in flight
  board.Tap(3);
  board.Tap(2);
  board.Frames(10);
  ASSERT_EQ(board.selection->MovesInFlight(), 2);
  ASSERT_FALSE(board.changeAnimation->SegmentsAnimated().empty());
  board.Tap(5);  // a selection when the level is rebuilt
  ASSERT_EQ(board.selection->SelectedTube(), &board.View(5));

  board.levelController->UpdateLevel();
  EXPECT_EQ(board.selection->MovesInFlight(), 0);
  EXPECT_TRUE(board.changeAnimation->SegmentsAnimated().empty());
  EXPECT_EQ(board.selection->SelectedTube(), nullptr) << "the old selection's view is gone";
  EXPECT_EQ(board.ModelOf(0), "rrr");
  EXPECT_EQ(board.ModelOf(2), "ggg");
  board.Frames(240);
  EXPECT_EQ(board.scene.Find("Ball"), nullptr) << "no temporary ball left";
  EXPECT_EQ(board.tubesFilled, 0);
  EXPECT_EQ(board.feedback->Count("filled"), 0);
  EXPECT_TRUE(ViewsShowTheModel(board));
  board.Tap(0);
  EXPECT_EQ(board.selection->SelectedTube(), nullptr) << "a tube filled in flight is done once rebuilt";
  board.Tap(5);
  EXPECT_EQ(board.selection->SelectedTube(), &board.View(5)) << "rebuilt views listen";
}

// A tube into which a move is still landing becomes a source through a refused tap. Whatever
// the timing, its view ends as its model, and a tube the first move filled and the second
// emptied again keeps reacting to taps.
TEST(TubeSelection, ATargetThatBecomesASourceEndsShowingItsModelAtAnyTiming) {
  for (int gap = 0; gap <= 60; ++gap) {
    Board board;
    // capacity 3: 1 → 0 fills "rrr"; then 2 (g) on 0 is refused and selects 0; 0 → 3 takes an r
    board.Show(MakeLevel(3, 2, {"rr", "r", "g", ""}));
    board.Tap(1);
    board.Tap(0);
    board.Frames(gap);
    board.Tap(2);
    board.Tap(0);
    if (board.selection->SelectedTube() != &board.View(0)) {
      // the first move had landed and frozen the filled tube: nothing more to show
      EXPECT_EQ(board.ModelOf(0), "rrr") << "gap " << gap;
      continue;
    }
    board.Tap(3);
    ASSERT_TRUE(board.Settle()) << "gap " << gap;
    EXPECT_EQ(board.ModelOf(0), "rr") << "gap " << gap;
    EXPECT_EQ(board.ModelOf(3), "r") << "gap " << gap;
    EXPECT_TRUE(ViewsShowTheModel(board)) << "gap " << gap;
    EXPECT_EQ(board.feedback->Count("filled"), 0) << "gap " << gap << ": the tube is not full any more";
    board.Tap(0);
    EXPECT_EQ(board.selection->SelectedTube(), &board.View(0)) << "gap " << gap << ": still listened to";
  }
}

TEST(TubeSelection, ASelectedTubeThatAMoveFillsStopsBeingTheSelection) {
  Board board;
  board.Show(MakeLevel(3, 2, {"rr", "r", "g", ""}));
  board.Tap(1);
  board.Tap(0);  // fills 0, still landing
  board.Tap(2);
  board.Tap(0);  // refused: 0 is the selection while the move lands
  ASSERT_EQ(board.selection->SelectedTube(), &board.View(0));
  ASSERT_TRUE(board.Settle());
  EXPECT_EQ(board.feedback->Count("filled"), 1);
  EXPECT_EQ(board.selection->SelectedTube(), nullptr);
  board.Tap(3);
  EXPECT_EQ(board.ModelOf(0), "rrr") << "nothing leaves a filled tube";
}

// Lifts and lowerings that overlap a landing, another lift or a move: once everything has run
// out, no ball is left hanging outside its slot.
TEST(TubeSelection, OverlappingLiftsAndLandingsLeaveEveryBallAtRest) {
  struct Case {
    std::string name;
    LevelModel level;
    std::vector<Tap> taps;
  };
  std::vector<Case> cases;
  // 1 → 0 fills 0 while it lands; 2 is selected, and 0 (refused) becomes the selection: the
  // reselect lifts the landing ball, and the filled tube must put it back.
  for (int gap = 0; gap <= 40; gap += 4) {
    cases.push_back({"a reselect onto a tube that its landing move fills, gap " + std::to_string(gap),
                     MakeLevel(3, 2, {"rr", "r", "g", ""}),
                     {{1}, {0}, {2, gap}, {0}}});
  }
  for (int gap = 1; gap <= 16; gap += 5) {
    // the lift of 0 is still running when 4 (refused) is tapped
    cases.push_back({"a reselect while the lift runs, gap " + std::to_string(gap), TableLevel(), {{0}, {4, gap}}});
    // 4 is tapped again while the reselect is lifting it
    cases.push_back({"the reselected tube unselected during its lift, gap " + std::to_string(gap), TableLevel(),
                     {{4}, {0, 40}, {0, 25 + gap}}});
    // a move leaves 0 while the reselect is still lowering 4: 0's new top must not rise
    cases.push_back({"a move from the reselected tube before its lift, gap " + std::to_string(gap), TableLevel(),
                     {{4}, {0, 40}, {2, gap}}});
    // 1 is selected while 0 is still being lowered: 0's ball goes on to its slot
    cases.push_back({"another tube selected during a lowering, gap " + std::to_string(gap), TableLevel(),
                     {{0}, {0, 40}, {1, gap}}});
    // 3 (refused) is tapped while the reselect from 0 to 4 still lowers 0
    cases.push_back({"a second reselect during the first one's lowering, gap " + std::to_string(gap), TableLevel(),
                     {{0}, {4, 40}, {3, gap}}});
  }
  for (Case& c : cases) {
    Board board;
    board.Show(std::move(c.level));
    for (const Tap& tap : c.taps) {
      board.Frames(tap.framesBefore);
      board.Tap(tap.tube);
    }
    board.Frames(300);
    EXPECT_TRUE(testing::BallsAtRest(board)) << c.name;
    EXPECT_TRUE(ViewsShowTheModel(board)) << c.name;
  }
}

TEST(TubeSelection, MovesTappedWhileTheSelectionIsSwitchedOffAreIgnored) {
  Board board;
  board.Show(TableLevel());
  board.selection->Object().SetActive(false);
  board.Tap(0);
  EXPECT_EQ(board.selection->SelectedTube(), nullptr);
  EXPECT_EQ(board.selectedEvents, 0);
}

}  // namespace
}  // namespace vials
