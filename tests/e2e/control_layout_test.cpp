// The controls on every screen shape, through `dump layout`, in both games with the developer's
// controls on: no two controls overlap, so a tap meant for one never lands on another. On the
// board at rest that holds for every control drawn; with a dialog open, for the controls in
// play (those under the dialog's shadow take no tap).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "e2e/run_vials.h"

namespace vials::test {
namespace {

struct Box {
  double x, y, w, h;
  static Box Of(const nlohmann::json& r) { return {r["x"], r["y"], r["w"], r["h"]}; }
  bool Meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

struct Size {
  int width, height;
};

// portrait phones, a landscape phone and a tablet both ways
const Size SIZES[] = {{1080, 1920}, {1080, 2400}, {844, 390}, {1024, 768}, {768, 1024}};
const char* const VARIANTS[] = {"balls", "liquid"};

class ControlLayout : public ::testing::TestWithParam<std::tuple<Size, const char*>> {};

void ExpectApart(const nlohmann::json& layout, bool inPlayOnly, const std::string& screen) {
  SCOPED_TRACE(screen);
  const auto& controls = layout["controls"];
  int considered = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (inPlayOnly && !controls[i].value("interactable", true)) continue;
    ++considered;
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      if (inPlayOnly && !controls[j].value("interactable", true)) continue;
      EXPECT_FALSE(Box::Of(controls[i]["rect"]).Meets(Box::Of(controls[j]["rect"])))
          << controls[i]["name"] << " " << controls[i]["rect"] << " meets " << controls[j]["name"] << " "
          << controls[j]["rect"];
    }
  }
  EXPECT_GE(considered, 2);
}

TEST_P(ControlLayout, NoTwoControlsOverlap) {
  const auto [size, variant] = GetParam();
  const std::string prefs = PrefsAtLevel(TempDir("controls"), 5);
  ::setenv("VIALS_DEVELOPER", "1", 1);
  const RunResult run = RunVials("script - --seed 5 --prefs " + prefs + " --variant " + variant + " --size " +
                                     std::to_string(size.width) + "x" + std::to_string(size.height) + " 2>/dev/null",
                                 "frames 3\ndump layout\n"
                                 "click menu\nwait 0.5\ndump layout\nclick menu.close\nwait 0.5\n"
                                 "click skip\nwait 1.5\ndump layout\n");
  ::unsetenv("VIALS_DEVELOPER");
  ASSERT_EQ(run.status, 0);
  const auto dumps = OfKind(run, "layout");
  ASSERT_EQ(dumps.size(), 3U);
  bool skip = false;
  bool fps = false;
  for (const auto& control : dumps[0]["controls"]) {
    skip = skip || control["name"] == "Canvas/SkipButton";
    fps = fps || control["name"] == "DeveloperTools/FrameRateButton";
  }
  EXPECT_TRUE(skip && fps) << "the developer's controls are on screen";
  ExpectApart(dumps[0], false, "the board");
  ExpectApart(dumps[1], true, "the menu");
  ExpectApart(dumps[2], true, "the congratulations");
}

INSTANTIATE_TEST_SUITE_P(ShapesAndGames, ControlLayout,
                         ::testing::Combine(::testing::ValuesIn(SIZES), ::testing::ValuesIn(VARIANTS)),
                         [](const auto& info) {
                           const Size& size = std::get<0>(info.param);
                           return std::string(std::get<1>(info.param)) + "_" + std::to_string(size.width) + "x" +
                                  std::to_string(size.height);
                         });

}  // namespace
}  // namespace vials::test
