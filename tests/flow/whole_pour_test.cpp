// The liquid game's pour of a whole run through the whole scene: level 1 won by its one pour
// (and not by the balls game's one move), undo taking a pour back in one tap, a hint marking a
// pour the plan carries on after, taps on a pouring tube kept and acted on through the pointer,
// and the pouring sound fitted to the stream.

#include <gtest/gtest.h>

#include <string>

#include "flow/player_aids_controller.h"
#include "flow_game.h"
#include "generation/level_json.h"
#include "interaction/tube_change_animation_liquid.h"
#include "level_text.h"
#include "presentation/liquid_body.h"

namespace vials {
namespace {

using testing::FlowGame;

auto AtLevel(int level) {
  return [level](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, level); };
}

void Settle(FlowGame& game) {
  ASSERT_TRUE(game.frames->RunUntil([&] { return game.host->Selection().MovesInFlight() == 0; }, 600));
}

std::string Tube(FlowGame& game, int index) {
  const auto& palette = game.host->Models().Colors();
  std::string letters;
  for (const TubeSegmentModel& segment : game.host->Models().Level().Tubes()[static_cast<std::size_t>(index)].Segments()) {
    for (std::size_t c = 0; c < palette.size(); ++c) {
      if (ColorsMatch(palette[c], segment.Color())) letters += static_cast<char>('A' + c);
    }
  }
  return letters;
}

// A hand-made board as the level's layout, brought on by the replay button.
void PutBoard(FlowGame& game, int capacity, int target, const std::string& tubes) {
  const auto& palette = game.host->Models().Colors();
  AppSettings::SetCurrentLevel(test::LevelFromText(capacity, target, tubes, [&palette](char letter) {
    return palette[static_cast<std::size_t>(letter - 'A')];
  }));
  game.Click("replay");
  game.frames->RunFrames(2);
}

// Level 1: one blue layer and a tube of three. The full tube poured into the other fills it.
TEST(WholePour, LevelOneIsWonByPouringTheFullTubeOnlyInTheLiquidGame) {
  for (const GameVariant variant : {GameVariant::Liquid, GameVariant::Balls}) {
    const bool liquid = variant == GameVariant::Liquid;
    SCOPED_TRACE(liquid ? "liquid" : "balls");
    FlowGame game([](PreferenceStore&) {}, {}, variant);
    game.frames->RunFrames(3);
    game.Click("tube:1");
    game.Click("tube:0");
    Settle(game);
    EXPECT_EQ(game.Count("analytics", {{"name", "LevelCompleted"}, {"service", "platform"}}), liquid ? 1U : 0U);
    EXPECT_EQ(game.host->Models().Level().Tubes()[0].Segments().size(), liquid ? 4U : 2U);
    EXPECT_EQ(game.host->Aids().Steps().size(), liquid ? 3U : 1U) << "a step a segment";
  }
}

TEST(WholePour, UndoTakesThePourBackInOneTapAndTheBallsGameOneBall) {
  for (const GameVariant variant : {GameVariant::Liquid, GameVariant::Balls}) {
    const bool liquid = variant == GameVariant::Liquid;
    SCOPED_TRACE(liquid ? "liquid" : "balls");
    FlowGame game(AtLevel(12), {}, variant);
    game.frames->RunFrames(2);
    PutBoard(game, 4, 2, "ABBB|AAA|B||");
    game.Click("tube:0");
    game.Click("tube:3");
    Settle(game);
    EXPECT_EQ(Tube(game, 3), liquid ? "BBB" : "B");
    game.frames->Step();
    game.Click("undo");
    Settle(game);
    EXPECT_EQ(Tube(game, 0), "ABBB") << "all of it back";
    EXPECT_EQ(Tube(game, 3), "");
    EXPECT_TRUE(game.host->Aids().Steps().empty());
    EXPECT_FALSE(game.host->Aids().CanUndo());
  }
}

// The hint marks a pour; followed, it moves the plan's whole run, and the plan goes on from there.
TEST(WholePour, AHintMarksAWholePourAndThePlanGoesOnAfterIt) {
  FlowGame game(AtLevel(12), {}, GameVariant::Liquid);
  game.frames->RunFrames(2);
  PutBoard(game, 4, 2, "BAAA|BBB|A|");
  game.Click("hint");
  ASSERT_TRUE(game.frames->RunUntil([&] { return game.Count("hint") > 0; }, 200));
  const auto hint = game.Lines("hint").back();
  ASSERT_FALSE(hint["from"].is_null());
  const std::vector<SolveMove> plan = *game.host->Aids().Plan();
  const int from = hint["from"].get<int>();
  const int to = hint["to"].get<int>();
  std::size_t pour = 0;
  while (pour < plan.size() && plan[pour] == SolveMove{from, to}) ++pour;
  ASSERT_GT(pour, 1U) << "the hint's pour is a run of layers";
  game.Click("tube:" + std::to_string(from));
  game.Click("tube:" + std::to_string(to));
  Settle(game);
  EXPECT_EQ(game.host->Aids().Steps().size(), pour) << "the pour made the plan's moves of it";
  EXPECT_FALSE(game.host->Aids().HintShown());
  ASSERT_NE(game.host->Aids().Plan(), nullptr) << "the rest of the plan is kept";
  EXPECT_EQ(*game.host->Aids().Plan(), std::vector<SolveMove>(plan.begin() + static_cast<std::ptrdiff_t>(pour), plan.end()));
}

// "A into C, then B into C" clicked at once through the pointer: the tap on C, busy in the first
// pour, is kept (its tap target stays where it stands) and pours B the moment C is let go.
TEST(WholePour, ClicksOnABusyTubeAreKeptAndActedOnWhenItIsFree) {
  FlowGame game(AtLevel(12), {}, GameVariant::Liquid);
  game.frames->RunFrames(2);
  PutBoard(game, 4, 3, "BA|CA|AA|BBB|CCC|");
  for (const char* tube : {"tube:0", "tube:2", "tube:1", "tube:2"}) {
    ASSERT_TRUE(game.Has(tube)) << tube << " takes a tap";
    game.Click(tube);
  }
  auto* pour = dynamic_cast<TubeChangeAnimationLiquid*>(game.host->ChangeAnimation());
  ASSERT_NE(pour, nullptr);
  EXPECT_EQ(game.host->Selection().KeptTap(), game.host->View().Tubes()[2].Get());
  Settle(game);
  game.frames->RunFrames(40);
  EXPECT_EQ(Tube(game, 2), "AAAA");
  EXPECT_EQ(Tube(game, 0), "B");
  EXPECT_EQ(Tube(game, 1), "C");
}

// The frame a pour takes a tube from the board, its proxy shows the tube's liquid already: no
// frame shows an empty glass in its place (the first pour of a game included).
TEST(WholePour, TheProxiesShowTheLiquidFromThePoursFirstFrame) {
  FlowGame game(AtLevel(12), {}, GameVariant::Liquid);
  game.frames->RunFrames(2);
  PutBoard(game, 4, 2, "BAAA|B|BBA|A");
  game.Click("tube:0");
  game.Click("tube:3");
  auto* pour = dynamic_cast<TubeChangeAnimationLiquid*>(game.host->ChangeAnimation());
  ASSERT_NE(pour, nullptr);
  ASSERT_EQ(pour->PoursInFlight(), 1);
  const auto proxies = pour->Proxies();
  for (const std::size_t i : {std::size_t{0}, std::size_t{1}}) {
    const auto* body = proxies.at(i)->GetComponent<LiquidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->Cut().liquidArea, 0.0) << (i == 0 ? "the source" : "the target") << " proxy";
  }
}

// The trace of a pour's sound: the start clip ends as the stream begins, the loop runs from the
// stream's first frame to its last, the end clip follows.
TEST(WholePour, ThePouringLoopSoundsForTheWholeStream) {
  FlowGame game(AtLevel(12), {}, GameVariant::Liquid);
  game.frames->RunFrames(2);
  PutBoard(game, 4, 2, "BAAA||BBB|A");
  auto* pour = dynamic_cast<TubeChangeAnimationLiquid*>(game.host->ChangeAnimation());
  ASSERT_NE(pour, nullptr);
  auto frameOf = [&](const char* clip, const char* op) {
    for (std::size_t i = 0; i < game.trace.size(); ++i) {
      const auto& line = game.trace[i];
      if (line.value("kind", "") == "sound" && line.value("clip", "") == clip && line.value("op", "") == op) {
        return line.value("frame", -1);
      }
    }
    return -1;
  };
  // Frames numbered in the trace lines as the script runner numbers them.
  int frame = 0;
  game.trace.clear();
  game.Click("tube:0");
  game.Click("tube:1");
  int streamStart = -1;
  int streamEnd = -1;
  std::vector<std::pair<std::string, int>> sounds;
  auto stamp = [&] {
    for (auto& line : game.trace) {
      if (!line.contains("frame")) line["frame"] = frame;
    }
  };
  stamp();
  while (game.host->Selection().MovesInFlight() > 0 && frame < 600) {
    ++frame;
    game.frames->Step();
    stamp();
    const bool streaming = !pour->Pours().empty() && pour->Pours().front().stream;
    if (streaming && streamStart < 0) streamStart = frame;
    if (!streaming && streamStart >= 0 && streamEnd < 0) streamEnd = frame;
  }
  ASSERT_GT(streamStart, 0);
  ASSERT_GT(streamEnd, streamStart);
  EXPECT_NEAR(streamEnd - streamStart, pour->StreamSeconds(3) * 60.0F, 2.0F) << "three layers";
  EXPECT_EQ(frameOf("pour_process", "play"), streamStart);
  EXPECT_EQ(frameOf("pour_process", "stop"), streamEnd);
  EXPECT_EQ(frameOf("pour_end", "play"), streamEnd);
  const int start = frameOf("pour_start", "play");
  ASSERT_GE(start, 0);
  // The start clip (0.4 s) leads in; begun part-way when the carry is shorter.
  EXPECT_LE(start, streamStart);
  EXPECT_LE(streamStart - start, 25);
}

}  // namespace
}  // namespace vials
