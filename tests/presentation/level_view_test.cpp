// LevelView and LevelController: one view per tube in model order, tubes per row, the layout's
// per-level settings, rebuilding, and the analytics of a start and a restart.

#include <gtest/gtest.h>

#include "generation/level_assets.h"
#include "interaction/board_fixture.h"
#include "platform/services/analytics.h"
#include "platform/base/errors.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"
#include "platform/base/trace.h"

namespace vials {
namespace {

using testing::Board;
using testing::MakeLevel;

// The first tube holds "rg" and the others are empty. The check keeps a count of zero from writing
// to an entry that isn't there.
LevelModel LevelOf(int tubes, int capacity = 4) {
  std::vector<std::string> contents(static_cast<std::size_t>(tubes), "");
  if (tubes > 0) contents[0] = "rg";
  return MakeLevel(capacity, 1, contents);
}

TEST(LevelView, BuildsOneViewPerTubeInModelOrderWithTheLevelsCapacity) {
  Board board;
  LevelModel level = MakeLevel(5, 2, {"rgb", "", "g"});
  board.levelView->SetSegmentsHeight(0.8F);
  board.Show(std::move(level));

  ASSERT_EQ(board.levelView->Tubes().size(), 3U);
  for (int i = 0; i < 3; ++i) {
    TubeViewBase& view = board.View(i);
    EXPECT_EQ(view.ModelIndex(), i);
    EXPECT_EQ(view.SegmentsCount(), 5) << "every tube has the level's capacity";
    EXPECT_FLOAT_EQ(view.SegmentHeight(), 0.8F);
    EXPECT_EQ(view.Segments().size(), 5U);
    EXPECT_EQ(board.Shown(i), board.ModelOf(i));
    EXPECT_EQ(view.Root()->GetNode().Parent(), board.levelView->TubesRoot().Get());
    // The layout's targets must follow the model's order too, because a tube's place on screen
    // comes from its index in that list.
    EXPECT_EQ(board.layout->Targets()[static_cast<std::size_t>(i)].Get(), &view.Root()->GetNode());
  }
  // The item height follows from the level: 5 segments of 0.8 make 4, and the offset lowers each
  // tube by half of that.
  EXPECT_FLOAT_EQ(board.layout->ItemHeight(), 4.0F);
  EXPECT_EQ(board.layout->ItemOffset(), Vector3(0.0F, -2.0F, 0.0F));
  EXPECT_LT(board.View(0).Root()->GetNode().LocalPosition().x, board.View(1).Root()->GetNode().LocalPosition().x);
}

TEST(LevelView, TakesTubesPerRowFromTheTableByTubeCountOrTheMaximum) {
  struct Case {
    std::vector<int> table;
    int tubes;
    int perRow;
  };
  // The table is indexed by the tube count itself: 7 tubes read entry 7, which is 4, and 2 tubes
  // read entry 2. Eight tubes are past its end and get the maximum of 6, as does any count with an
  // empty table. A zero entry is raised to 1.
  const std::vector<int> eight{1, 1, 2, 3, 2, 3, 3, 4};
  const Case cases[] = {
      {eight, 7, 4},  {eight, 8, 6}, {eight, 2, 2}, {{}, 7, 6}, {{}, 12, 6},
      {{0, 0, 0}, 2, 1},  // a zero entry would divide by zero in the layout
  };
  for (const Case& c : cases) {
    Board board;
    board.levelView->ItemRowCounts() = c.table;
    board.Show(LevelOf(c.tubes));
    EXPECT_EQ(board.layout->ItemPerRow(), c.perRow) << c.tubes << " tubes, table of " << c.table.size();
  }
}

TEST(LevelView, ASecondSetupReplacesTheViewsAndReconnectsTheSelection) {
  Board board;
  board.Show(LevelOf(4));
  // Taken with one set of views in place, as the measure for leftovers after the rebuilds.
  const int objects = board.scene.ObjectCount();
  Ref<TubeViewBase> old = &board.View(0);
  board.levelController->UpdateLevel();
  board.levelController->UpdateLevel();
  // A frame passes before the count, so that objects whose removal waits for the frame are gone by
  // then.
  board.Frames(1);
  EXPECT_EQ(old, nullptr) << "the old views are destroyed";
  EXPECT_EQ(board.scene.ObjectCount(), objects) << "exactly one set of views";
  // After two rebuilds the new view still has a single handler; a second would answer each tap
  // twice.
  EXPECT_EQ(board.View(0).Selected.HandlerCount(), 1U);

  board.Tap(0);
  EXPECT_EQ(board.selection->SelectedTube(), &board.View(0));
}

TEST(LevelView, ANullModelChangesNothing) {
  Board board;
  board.Show(LevelOf(3));
  Ref<TubeViewBase> view = &board.View(0);
  try {
    board.levelView->Setup(nullptr);
    FAIL() << "no error";
  } catch (const ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "model");
  }
  // The old view is still alive, so the null model was refused before anything was torn down.
  EXPECT_NE(view, nullptr);
  EXPECT_EQ(board.levelView->Tubes().size(), 3U);
  EXPECT_EQ(board.View(0).Selected.HandlerCount(), 1U) << "the selection was not disabled";
}

// The analytics lines of the trace, in order.
class TraceLines {
 public:
  TraceLines() {
    Trace::SetObserver([this](const std::string& kind, const nlohmann::json& fields) {
      // Other kinds of trace entry are dropped, which lets the test compare the whole list
      // exactly.
      if (kind == "analytics" || kind == "progression") lines.push_back(kind + " " + fields.dump());
    });
  }
  // The observer captures this, so it has to be removed before the object goes away.
  ~TraceLines() { Trace::SetObserver(nullptr); }
  std::vector<std::string> lines;
};

TEST(LevelController, StartAndRestartProduceTheLevelAndReportItAsAStart) {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  // A fixed seed makes the random choices repeatable. The test still compares the restart with the
  // layout it read after the start, not with letters written out here.
  Random::Seed(3);
  Board board;
  board.modelController->SetColors(LevelAssets::LoadPalette());
  TraceLines trace;

  board.levelController->StartLevel(12);
  const std::string start = testing::Letters(board.Model().Tubes()[0]);
  ASSERT_EQ(board.levelView->Tubes().size(), board.Model().Tubes().size());
  // a move, then back to the starting layout
  auto& tubes = board.Model().Tubes();
  // The last segment of the first tube is copied to the last tube before it is popped, so the
  // first tube must not be empty. This makes tube 0 differ from start, and only a real reset can
  // bring it back.
  tubes.back().Segments().push_back(tubes.front().Segments().back());
  tubes.front().Segments().pop_back();
  board.levelController->RestartLevel(12);
  EXPECT_EQ(board.Shown(0), start);

  // Each start or restart sends its event to both services and then one progression entry. A
  // restart has its own event name, but its progression status is "Start" again. The keys are in
  // alphabetical order because the JSON library sorts them.
  const std::vector<std::string> expected{
      R"(analytics {"name":"LevelStart","params":{"level":12},"service":"platform"})",
      R"(analytics {"name":"LevelStart","params":{"level":12},"service":"product"})",
      R"(progression {"name":"level_12","status":"Start"})",
      R"(analytics {"name":"LevelRestart","params":{"level":12},"service":"platform"})",
      R"(analytics {"name":"LevelRestart","params":{"level":12},"service":"product"})",
      R"(progression {"name":"level_12","status":"Start"})",
  };
  EXPECT_EQ(trace.lines, expected);
}

TEST(LevelController, UpdateLevelShowsAnAddedTubeWithoutANewLayout) {
  Board board;
  board.Show(MakeLevel(4, 1, {"rgrg", ""}));
  board.modelController->AddEmptyTube();
  // The tube was added to the model alone; this rebuilds the views from the model as it stands, so
  // "rgrg" is kept.
  board.levelController->UpdateLevel();
  ASSERT_EQ(board.levelView->Tubes().size(), 3U);
  EXPECT_EQ(board.Shown(0), "rgrg");
  // The added tube is empty but still gets the level's capacity of 4.
  EXPECT_EQ(board.View(2).SegmentsCount(), 4);
}

}  // namespace
}  // namespace vials
