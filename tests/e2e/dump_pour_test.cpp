// `dump pour` through `vials script`: one line for every pour in flight, as it carries, streams
// and goes home, in picture pixels at the script's size; none once the pours are over, and none
// in the balls game.

#include <gtest/gtest.h>

#include "e2e/run_vials.h"

namespace vials::test {
namespace {

TEST(DumpPour, NamesEveryPourInFlightWithItsTiltLipSurfaceAndStream) {
  // Level 1: the tube of three poured into the one of one, at 540 × 960.
  const RunResult run = RunVials("script - --seed 4 --variant liquid --size 540x960",
                                 "frames 2\nclick tube:1\nclick tube:0\nframes 6\ndump pour\nframes 14\ndump pour\n"
                                 "frames 240\ndump pour\n");
  ASSERT_EQ(run.status, 0);
  const auto dumps = OfKind(run, "pour");
  ASSERT_EQ(dumps.size(), 3U);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(dumps[i]["pours"].size(), 1U);
    const auto& pour = dumps[i]["pours"][0];
    EXPECT_EQ(pour["from"], 1);
    EXPECT_EQ(pour["to"], 0);
    EXPECT_EQ(pour["layers"], 3) << "the whole run";
    EXPECT_GE(pour["tilt"].get<double>(), 0.0);
    EXPECT_LE(pour["tilt"].get<double>(), 180.0);
    ASSERT_EQ(pour["lip"].size(), 2U);
    for (const int axis : {0, 1}) {
      EXPECT_GE(pour["lip"][axis].get<double>(), 0.0);
      EXPECT_LE(pour["lip"][axis].get<double>(), axis == 0 ? 540.0 : 960.0);
    }
    EXPECT_TRUE(pour["surface"].is_number());
  }
  // Carried over first, then pouring: tilted further, the liquid up at the lip.
  EXPECT_FALSE(dumps[0]["pours"][0]["stream"].get<bool>());
  const auto& streaming = dumps[1]["pours"][0];
  EXPECT_TRUE(streaming["stream"].get<bool>());
  EXPECT_GT(streaming["tilt"].get<double>(), dumps[0]["pours"][0]["tilt"].get<double>());
  EXPECT_NEAR(streaming["surface"].get<double>(), streaming["lip"][1].get<double>(), 40.0);
  EXPECT_TRUE(dumps[2]["pours"].empty()) << "the pour is over";

  const RunResult balls = RunVials("script - --seed 4", "frames 2\nclick tube:1\nclick tube:0\nframes 4\ndump pour\n");
  ASSERT_EQ(balls.status, 0);
  const auto none = OfKind(balls, "pour");
  ASSERT_EQ(none.size(), 1U);
  EXPECT_TRUE(none[0]["pours"].empty()) << "a ball's flight is no pour";
}

}  // namespace
}  // namespace vials::test
