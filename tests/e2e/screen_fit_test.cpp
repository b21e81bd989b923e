// The board on every screen shape, through `dump layout`: for each shape of level the parameter
// table makes (capacity × tube count, with the extra tube on some), on phones from 9:16 to 9:20
// and a 3:4 tablet, no tube's glass or tap target meets a control or the level title, every
// tube and its lift point lie inside the picture, tap targets reach up to the lift point, and
// neighbouring targets stay apart.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_vials.h"

namespace vials::test {
namespace {

struct Rect {
  double x, y, w, h;
  static Rect Of(const nlohmann::json& r) { return {r["x"], r["y"], r["w"], r["h"]}; }
  bool Meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool Inside(double width, double height) const { return x >= 0 && y >= 0 && x + w <= width && y + h <= height; }
};

struct Shape {
  int level;
  bool extraTube;
  int tubes;  // how many the board holds then
};

struct Size {
  int width, height;
};

// One level of each row of the parameter table and of each capacity within it, the longest
// rows of generated levels, and the extra tube on a six-high, a four-high and the longest board.
const Shape SHAPES[] = {{1, false, 2},   {2, false, 3},  {3, false, 6},   {6, false, 6},   {9, false, 6},
                        {11, false, 7},  {20, false, 8}, {20, true, 9},   {21, false, 8},  {31, false, 8},
                        {36, false, 9},  {50, false, 9}, {57, false, 10}, {75, false, 10}, {84, false, 11},
                        {84, true, 12},  {102, false, 11}, {110, false, 11}, {111, false, 10}, {113, false, 11},
                        {113, true, 12}};
const Size SIZES[] = {{1080, 1920}, {1080, 2400}, {1440, 3200}, {1536, 2048}};

class ScreenFit : public ::testing::TestWithParam<std::tuple<Shape, Size>> {};

TEST_P(ScreenFit, TheBoardKeepsClearOfTheControlsAndInsideThePicture) {
  const auto [shape, size] = GetParam();
  const std::string prefs = PrefsAtLevel(TempDir("fit"), shape.level);
  const std::string script = std::string("frames 2\n") + (shape.extraTube ? "click add\nframes 2\n" : "") + "dump layout\n";
  const RunResult run = RunVials("script - --seed 5 --prefs " + prefs + " --size " + std::to_string(size.width) + "x" +
                                     std::to_string(size.height) + " 2>/dev/null",
                                 script);
  ASSERT_EQ(run.status, 0);
  const auto dumps = OfKind(run, "layout");
  ASSERT_EQ(dumps.size(), 1U);
  const nlohmann::json& layout = dumps[0];
  EXPECT_EQ(layout["width"], size.width);
  EXPECT_EQ(layout["height"], size.height);
  ASSERT_EQ(layout["tubes"].size(), static_cast<std::size_t>(shape.tubes));

  std::vector<Rect> keepOut;
  for (const auto& control : layout["controls"]) keepOut.push_back(Rect::Of(control["rect"]));
  Rect title{};
  for (const auto& text : layout["texts"]) {
    if (text["name"] == "Canvas/LevelNumber") title = Rect::Of(text["box"]);
  }
  ASSERT_GT(title.w, 0) << "the level title is on screen";
  keepOut.push_back(title);
  ASSERT_GE(keepOut.size(), 4U) << "menu, replay, add and the title";

  std::vector<Rect> targets;
  for (const auto& tube : layout["tubes"]) {
    SCOPED_TRACE("tube " + tube["index"].dump());
    const Rect glass = Rect::Of(tube["glass"]);
    const Rect target = Rect::Of(tube["target"]);
    const double liftY = tube["top"]["y"];
    EXPECT_TRUE(glass.Inside(size.width, size.height));
    EXPECT_TRUE(target.Inside(size.width, size.height));
    EXPECT_GT(liftY, title.y + title.h) << "the lift point lies below the title";
    EXPECT_LE(target.y, liftY + 1) << "the tap target reaches the lift point";
    EXPECT_GE(target.y + target.h, glass.y + glass.h - 1) << "and the tube's foot";
    for (const Rect& other : keepOut) {
      EXPECT_FALSE(glass.Meets(other));
      EXPECT_FALSE(target.Meets(other));
    }
    for (const Rect& neighbour : targets) EXPECT_FALSE(target.Meets(neighbour));
    targets.push_back(target);
  }
}

INSTANTIATE_TEST_SUITE_P(ShapesAndSizes, ScreenFit, ::testing::Combine(::testing::ValuesIn(SHAPES), ::testing::ValuesIn(SIZES)),
                         [](const auto& info) {
                           const Shape& shape = std::get<0>(info.param);
                           const Size& size = std::get<1>(info.param);
                           return "level" + std::to_string(shape.level) + (shape.extraTube ? "_extra_" : "_") +
                                  std::to_string(size.width) + "x" + std::to_string(size.height);
                         });

}  // namespace
}  // namespace vials::test
