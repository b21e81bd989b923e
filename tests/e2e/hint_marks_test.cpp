// The hint's arrows through `dump layout`, in both games on the 1080-wide reference: each arrow's
// ink (four fifths of its picture's width) is at least 48 pixels across, it stands on its own
// tube's column, and under a tube of the row above it stands nearer its own tube's mouth than
// that tube's foot, so the upper tube never seems to own it.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_vials.h"

namespace vials::test {
namespace {

struct Box {
  double x, y, w, h;
  static Box Of(const nlohmann::json& r) { return {r["x"], r["y"], r["w"], r["h"]}; }
  double MidX() const { return x + w * 0.5; }
  double MidY() const { return y + h * 0.5; }
};

class HintMarks : public ::testing::TestWithParam<const char*> {};

TEST_P(HintMarks, EachArrowIsLargeAndKeepsToItsOwnTube) {
  int underARow = 0;
  for (int level : {5, 20, 111, 113}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string prefs = PrefsAtLevel(TempDir("marks"), level);
    const RunResult run = RunVials("script - --seed 5 --prefs " + prefs + " --variant " + GetParam() + " 2>/dev/null",
                                   "frames 3\nclick hint\nwait 1\ndump layout\n");
    ASSERT_EQ(run.status, 0);
    const auto hints = OfKind(run, "hint");
    const auto dumps = OfKind(run, "layout");
    ASSERT_EQ(hints.size(), 1U);
    ASSERT_EQ(dumps.size(), 1U);
    const auto& tubes = dumps[0]["tubes"];
    for (const char* which : {"source", "target"}) {
      SCOPED_TRACE(which);
      const nlohmann::json& rect = dumps[0]["hintMarks"][which];
      ASSERT_FALSE(rect.is_null()) << "the arrow is shown";
      const Box arrow = Box::Of(rect);
      EXPECT_GE(arrow.w * 0.8, 48.0);
      const int index = hints[0][std::string(which) == "source" ? "from" : "to"].get<int>();
      const Box own = Box::Of(tubes[static_cast<std::size_t>(index)]["glass"]);
      EXPECT_GT(arrow.MidX(), own.x) << "on its tube's column";
      EXPECT_LT(arrow.MidX(), own.x + own.w);
      EXPECT_LT(arrow.MidY(), own.MidY()) << "over its tube";
      for (const auto& tube : tubes) {
        const Box other = Box::Of(tube["glass"]);
        const bool above = other.y + other.h < own.y && other.x < own.x + own.w && own.x < other.x + other.w;
        if (!above) continue;
        ++underARow;
        const double toOwnMouth = std::abs(arrow.MidY() - own.y);
        const double toUpperFoot = std::abs(arrow.MidY() - (other.y + other.h));
        EXPECT_LT(toOwnMouth * 2.0, toUpperFoot) << "tube " << index << " under tube " << tube["index"];
      }
    }
  }
  EXPECT_GT(underARow, 0) << "some arrow stood under a tube of the row above";
}

INSTANTIATE_TEST_SUITE_P(BothGames, HintMarks, ::testing::Values("liquid", "balls"));

}  // namespace
}  // namespace vials::test
