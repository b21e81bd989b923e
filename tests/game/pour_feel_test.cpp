// How quick a pour feels in the real liquid scene at 60 frames a second, counted from the tap
// that names the target until both tubes of the pour take taps at once again: a neighbour pour of
// one layer, a run of four layers, and a pour that fills its target (which bursts as its last
// layer lands). Where the source's run needs several pours they are tapped one after the other
// as soon as the tubes are free, and counted together.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "flow/flow_game.h"
#include "interaction/board_fixture.h"
#include "interaction/tube_change_animation_liquid.h"
#include "presentation/level_controller.h"

namespace vials {
namespace {

using testing::FlowGame;
using testing::MakeLevel;

constexpr int FPS = 60;

struct PourFrames {
  int free = 0;    // from the target's tap until both tubes are free again
  int burst = -1;  // from the target's tap until the filled tube's burst is heard; -1: none
  int landed = -1; // ... until the last stream ended, its last layer in the target
  int pours = 0;   // tap pairs it took to pour the whole run
};

class PourFeel : public ::testing::Test {
 protected:
  // A generated level first: the tutorial's hints stay out of the way.
  PourFeel()
      : game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 5); }, {}, GameVariant::Liquid) {}

  void Show(LevelModel level) {
    // No stuck dialog over a board made for timing.
    game.host->Aids().OnStuck = nullptr;
    game.frames->RunFrames(2);
    game.host->Models().SetLevel(std::move(level));
    game.host->GetScene().Find("Level")->GetComponent<LevelController>()->UpdateLevel();
    game.frames->RunFrames(2);
  }

  TubeChangeAnimationLiquid& Pour() { return *dynamic_cast<TubeChangeAnimationLiquid*>(game.host->ChangeAnimation()); }
  const TubeViewBase* View(int index) { return game.host->View().Tubes().at(static_cast<std::size_t>(index)).Get(); }
  bool Free(int from, int to) { return !Pour().Holds(View(from)) && !Pour().Holds(View(to)); }

  // Pours the source's top run into the target, tapping again while some of it is left and it
  // still fits.
  PourFrames PourRun(int from, int to) {
    PourFrames frames;
    const std::size_t sounds = game.trace.size();
    auto heardBurst = [&] {
      for (std::size_t i = sounds; i < game.trace.size(); ++i) {
        if (game.trace[i].value("kind", "") == "sound" && game.trace[i].value("clip", "") == "tube_filled") return true;
      }
      return false;
    };
    const TubeModel& source = game.host->Models().Level().Tubes().at(static_cast<std::size_t>(from));
    const Color run = source.Segments().back().Color();
    int counted = 0;
    bool counting = false;
    while (!source.Segments().empty() && ColorsIdentical(source.Segments().back().Color(), run) && frames.pours < 8) {
      const std::size_t before = source.Segments().size();
      game.Click("tube:" + std::to_string(from));
      if (counting) ++counted;
      game.Click("tube:" + std::to_string(to));
      counting = true;
      ++counted;
      if (source.Segments().size() == before) break;  // it no longer fits
      ++frames.pours;
      if (frames.burst < 0 && heardBurst()) frames.burst = counted;
      bool streamed = false;
      while (!Free(from, to) && counted < 10 * FPS) {
        game.frames->Step();
        ++counted;
        if (frames.burst < 0 && heardBurst()) frames.burst = counted;
        const bool streaming = !Pour().Pours().empty() && Pour().Pours().front().stream;
        if (streamed && !streaming) frames.landed = counted;
        streamed = streaming;
      }
    }
    frames.free = counted;
    return frames;
  }

  FlowGame game;
};

TEST_F(PourFeel, NeighbourRunAndFillingPoursFreeTheirTubesInTime) {
  // One row of five, the last tube empty so that the board is never stuck: 1 and 2 are
  // neighbours.
  Show(MakeLevel(4, 2, {"gbyr", "gbr", "yyr", "bgy", ""}));
  const PourFrames neighbour = PourRun(1, 2);
  Show(MakeLevel(6, 1, {"gbgby", "yrrrr", "", "bgyb", ""}));
  const PourFrames run = PourRun(1, 2);
  Show(MakeLevel(4, 1, {"gbyg", "gbr", "rrr", "bgyb", ""}));
  const PourFrames fill = PourRun(1, 2);
  std::printf("neighbour: %d frames (%d pours); run of four: %d frames (%d pours); filling: %d frames, burst at %d\n",
              neighbour.free, neighbour.pours, run.free, run.pours, fill.free, fill.burst);
  EXPECT_EQ(game.host->Models().Level().Tubes()[2].Segments().size(), 4U);
  EXPECT_LE(neighbour.free, FPS);
  EXPECT_LE(run.free, FPS * 16 / 10);
  EXPECT_EQ(run.pours, 1) << "the whole run in one pour";
  ASSERT_GE(fill.burst, 0);
  EXPECT_NEAR(fill.burst, fill.landed, 1) << "the burst as the last layer lands";
  EXPECT_LT(fill.burst, fill.free) << "before the source is home";
}

}  // namespace
}  // namespace vials
