// Every screen shape with every dialog open, through `dump layout`, in both games: landscape
// phones, a landscape and an upright tablet, a tall phone, a small old one and a notched phone
// (its insets given with --insets). On each screen every control and every text's ink lies inside
// the picture and the screen's safe area, no two controls in play overlap, and no tube lies under
// one of the screen's controls or the level title. Then the board's size where the shape matters:
// at 844 x 390 every tap target of every shape of level is at least 44 pixels wide with a gap
// beside it, and level 111 is shown at least 0.8 times as wide as at 390 x 844. A malformed
// --insets is a usage error.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/level_solver.h"
#include "e2e/run_vials.h"
#include "platform/services/sqlite_preference_store.h"

namespace vials::test {
namespace {

struct Box {
  double x, y, w, h;
  static Box Of(const nlohmann::json& r) { return {r["x"], r["y"], r["w"], r["h"]}; }
  bool Meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  // Inside `o`, give or take half a pixel of rounding.
  bool Within(const Box& o) const {
    return x >= o.x - 0.5 && y >= o.y - 0.5 && x + w <= o.x + o.w + 0.5 && y + h <= o.y + o.h + 0.5;
  }
};

struct Screen {
  int width, height;
  const char* insets;  // --insets, or none
};

const Screen SCREENS[] = {{844, 390, nullptr},  {1280, 720, nullptr},  {2532, 1170, nullptr}, {1024, 768, nullptr},
                          {768, 1024, nullptr}, {1080, 2400, nullptr}, {320, 480, nullptr},   {390, 844, "47,0,34,0"}};
const char* const VARIANTS[] = {"liquid", "balls"};

std::string SizeArgs(const Screen& screen) {
  std::string args = " --size " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
  if (screen.insets != nullptr) args += std::string(" --insets ") + screen.insets;
  return args;
}

// Moves from the level's start to a board that can no longer be won: a walk of legal moves,
// checked after each by the test's solver.
std::vector<std::pair<int, int>> DeadEnd(const nlohmann::json& level) {
  SolverLevel state = ReadSolverLevel(level);
  std::mt19937 pick(9);
  for (int walk = 0; walk < 200; ++walk) {
    SolverLevel board = state;
    std::vector<std::pair<int, int>> moves;
    for (int step = 0; step < 12; ++step) {
      std::vector<std::pair<int, int>> legal;
      const int n = static_cast<int>(board.tubes.size());
      for (int from = 0; from < n; ++from) {
        for (int to = 0; to < n; ++to) {
          const auto& a = board.tubes[static_cast<std::size_t>(from)];
          const auto& b = board.tubes[static_cast<std::size_t>(to)];
          if (from == to || a.empty() || static_cast<int>(b.size()) >= board.capacity[static_cast<std::size_t>(to)]) continue;
          if (b.empty() || b.back() == a.back()) legal.emplace_back(from, to);
        }
      }
      if (legal.empty()) break;
      const auto move = legal[pick() % legal.size()];
      auto& source = board.tubes[static_cast<std::size_t>(move.first)];
      board.tubes[static_cast<std::size_t>(move.second)].push_back(source.back());
      source.pop_back();
      moves.push_back(move);
      if (!Solve(board, 300000)) return moves;
    }
  }
  return {};
}

const std::vector<std::pair<int, int>>& DeadEndOfLevel9() {
  static const std::vector<std::pair<int, int>> moves = [] {
    const std::string prefs = PrefsAtLevel(TempDir("deadend"), 9);
    const RunResult run = RunVials("script - --seed 5 --prefs " + prefs + " 2>/dev/null", "frames 2\ndump level\n");
    const auto levels = OfKind(run, "level");
    return levels.empty() ? std::vector<std::pair<int, int>>{} : DeadEnd(levels[0]["json"]);
  }();
  return moves;
}

// The script: each dialog opened in turn, a dump with each.
std::string DialogWalk() {
  std::string script =
      "frames 3\ndump layout\n"
      "click menu\nwait 0.5\ndump layout\n"
      "click menu.reset\nwait 0.5\ndump layout\nclick confirm.cancel\nwait 0.5\n"
      "click menu.background\nwait 0.5\ndump layout\nclick backgrounds.close\nwait 0.5\nclick menu.close\nwait 0.5\n";
  for (const auto& [from, to] : DeadEndOfLevel9()) {
    script += "click tube:" + std::to_string(from) + "\nclick tube:" + std::to_string(to) + "\nwait 2.5\n";
  }
  script += "wait 2\ndump layout\nclick stuck.restart\nwait 1\n";
  const std::string cheat =
      "click cheat.activate\nclick cheat.activate\nclick cheat.activate\nclick cheat.activate\n"
      "click cheat.activate\nclick cheat.activate\nclick cheat.activate\n"
      "press cheat.hold:0\nframes 2\nrelease cheat.hold:0\nframes 20\n";
  script += cheat + "dump layout\ntype cheat.input win\nclick cheat.validate\nwait 2\ndump layout\n";
  script += "click next\nwait 1\n" + cheat + "type cheat.input 2\nclick cheat.validate\nwait 1\ndump layout\n";
  return script;
}

const char* const SCREEN_NAMES[] = {"the board",       "the settings",    "the reset question", "the backgrounds",
                                    "the stuck dialog", "the cheat panel", "the congratulations", "the colour hint"};
// The dialog each dump shows, by the start of its root's path.
const char* const DIALOG_PATHS[] = {nullptr,       "Dialogs/Menu",       "Dialogs/Confirmation", "BackgroundsCanvas/",
                                    "Dialogs/Stuck", "DeveloperTools/CheatPanel", "Dialogs/Congratulations",
                                    "Hints/ColorHint"};

class ScreenShapes : public ::testing::TestWithParam<std::tuple<Screen, const char*>> {};

TEST_P(ScreenShapes, EveryDialogKeepsInsideTheSafeAreaAndClearOfTheBoard) {
  const auto [screen, variant] = GetParam();
  ASSERT_FALSE(DeadEndOfLevel9().empty()) << "a walk to a lost board";
  const std::string prefs = PrefsAtLevel(TempDir("shapes"), 9);
  const RunResult run = RunVials("script - --seed 5 --prefs " + prefs + " --variant " + variant + SizeArgs(screen) +
                                     " 2>/dev/null",
                                 DialogWalk());
  ASSERT_EQ(run.status, 0);
  const auto dumps = OfKind(run, "layout");
  ASSERT_EQ(dumps.size(), std::size(SCREEN_NAMES));
  const Box picture{0, 0, static_cast<double>(screen.width), static_cast<double>(screen.height)};
  for (std::size_t d = 0; d < dumps.size(); ++d) {
    SCOPED_TRACE(SCREEN_NAMES[d]);
    const nlohmann::json& layout = dumps[d];
    const Box safe = Box::Of(layout["screenSafeArea"]);
    EXPECT_TRUE(safe.Within(picture));
    if (screen.insets != nullptr) {
      EXPECT_LT(safe.h, picture.h) << "the insets are in force";
    }
    if (const char* path = DIALOG_PATHS[d]) {
      bool open = false;
      for (const auto& dialog : layout["dialogs"]) open = open || dialog["name"].get<std::string>().starts_with(path);
      EXPECT_TRUE(open) << path << " is open: " << layout["dialogs"];
    }
    std::vector<Box> inPlay;
    std::vector<Box> screenControls;
    for (const auto& control : layout["controls"]) {
      const Box rect = Box::Of(control["rect"]);
      EXPECT_TRUE(rect.Within(safe)) << control["name"] << " " << control["rect"];
      if (control["dialog"].is_null()) screenControls.push_back(rect);
      if (!control["interactable"].get<bool>()) continue;
      for (std::size_t i = 0; i < inPlay.size(); ++i) {
        EXPECT_FALSE(rect.Meets(inPlay[i])) << control["name"] << " overlaps";
      }
      inPlay.push_back(rect);
    }
    for (const auto& text : layout["texts"]) {
      if (text["ink"].is_null()) continue;
      EXPECT_TRUE(Box::Of(text["ink"]).Within(safe)) << text["name"] << " \"" << text["text"] << "\" " << text["ink"];
      if (text["dialog"].is_null() && text["name"] == "Canvas/LevelNumber") screenControls.push_back(Box::Of(text["box"]));
    }
    for (const auto& tube : layout["tubes"]) {
      for (const char* part : {"glass", "target"}) {
        const Box rect = Box::Of(tube[part]);
        EXPECT_TRUE(rect.Within(picture)) << "tube " << tube["index"] << " " << part << " " << tube[part];
        for (const Box& control : screenControls) {
          EXPECT_FALSE(rect.Meets(control)) << "tube " << tube["index"] << " " << part;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ScreenShapes,
                         ::testing::Combine(::testing::ValuesIn(SCREENS), ::testing::ValuesIn(VARIANTS)),
                         [](const auto& info) {
                           const Screen& screen = std::get<0>(info.param);
                           return std::string(std::get<1>(info.param)) + "_" + std::to_string(screen.width) + "x" +
                                  std::to_string(screen.height) + (screen.insets != nullptr ? "_notched" : "");
                         });

// The tubes of one board: their tap targets, left to right within each row.
std::vector<Box> Targets(const std::string& variant, int level, bool extra, const Screen& screen) {
  const std::string prefs = PrefsAtLevel(TempDir("targets"), level);
  const RunResult run = RunVials("script - --seed 5 --prefs " + prefs + " --variant " + variant + SizeArgs(screen) +
                                     " 2>/dev/null",
                                 std::string("frames 2\n") + (extra ? "click add\nframes 2\n" : "") + "dump layout\n");
  std::vector<Box> targets;
  const auto dumps = OfKind(run, "layout");
  if (dumps.size() != 1) return targets;
  for (const auto& tube : dumps[0]["tubes"]) targets.push_back(Box::Of(tube["target"]));
  return targets;
}

class WideScreenBoard : public ::testing::TestWithParam<const char*> {};

// One level of each row of the parameter table, the longest rows, and the extra tube on the
// longest boards.
TEST_P(WideScreenBoard, EveryTapTargetIsAtLeast44PixelsWideWithAGapBesideIt) {
  const struct {
    int level;
    bool extra;
  } boards[] = {{1, false}, {2, false}, {3, false}, {11, false}, {20, true}, {57, false},
                {84, true}, {111, false}, {111, true}, {113, true}};
  for (const auto& board : boards) {
    SCOPED_TRACE("level " + std::to_string(board.level) + (board.extra ? " with the extra tube" : ""));
    const std::vector<Box> targets = Targets(GetParam(), board.level, board.extra, {844, 390, nullptr});
    ASSERT_FALSE(targets.empty());
    for (std::size_t i = 0; i < targets.size(); ++i) {
      EXPECT_GE(targets[i].w, 44.0) << "tube " << i;
      for (std::size_t j = i + 1; j < targets.size(); ++j) {
        const Box grown{targets[i].x - 1, targets[i].y, targets[i].w + 2, targets[i].h};
        EXPECT_FALSE(grown.Meets(targets[j])) << "tubes " << i << " and " << j << " leave no gap";
      }
    }
  }
}

TEST_P(WideScreenBoard, Level111TurnedSidewaysIsShownAtLeastFourFifthsAsWide) {
  auto narrowest = [](const std::vector<Box>& targets) {
    double w = 1e9;
    for (const Box& b : targets) w = std::min(w, b.w);
    return w;
  };
  const double sideways = narrowest(Targets(GetParam(), 111, false, {844, 390, nullptr}));
  const double upright = narrowest(Targets(GetParam(), 111, false, {390, 844, nullptr}));
  ASSERT_LT(upright, 1e9);
  EXPECT_GE(sideways, 0.8 * upright) << "844x390: " << sideways << ", 390x844: " << upright;
}

INSTANTIATE_TEST_SUITE_P(BothGames, WideScreenBoard, ::testing::ValuesIn(VARIANTS));

// Off the reference shape every theme's decoration keeps out from behind the screen's controls
// and the level title: it lines the band between them.
TEST_P(ScreenShapes, TheThemesDecorationsKeepClearOfTheControlsAndTheTitle) {
  const auto [screen, variant] = GetParam();
  for (const auto& [theme, id] : {std::pair{"Ocean", 1}, {"Meadow", 2}, {"Night", 3}, {"Candy", 4}}) {
    SCOPED_TRACE(theme);
    const std::string prefs = TempDir(theme) + "/prefs.sqlite3";
    {
      std::string problem;
      auto store = SqlitePreferenceStore::Open(prefs, problem);
      ASSERT_TRUE(store) << problem;
      store->SetInt("Theme_0", 1);
      store->SetInt("Theme_" + std::to_string(id), 1);
      store->SetString("CurrentThemeName", theme);
      store->SetInt("LevelNumber", 9);
    }
    const RunResult run = RunVials("script - --seed 5 --prefs " + prefs + " --variant " + variant + SizeArgs(screen) +
                                       " 2>/dev/null",
                                   "frames 3\ndump layout\n");
    const auto dumps = OfKind(run, "layout");
    ASSERT_EQ(dumps.size(), 1U);
    ASSERT_FALSE(dumps[0]["decoration"].is_null()) << "the theme has a decoration";
    // Edge to edge with a control is clear of it: a pixel is left for rounding.
    const Box drawn = Box::Of(dumps[0]["decoration"]);
    const Box decoration{drawn.x + 1, drawn.y + 1, drawn.w - 2, drawn.h - 2};
    EXPECT_GT(decoration.w * decoration.h, 0.3 * screen.width * screen.height) << "it still lines the screen";
    for (const auto& control : dumps[0]["controls"]) {
      if (control["dialog"].is_null()) {
        EXPECT_FALSE(decoration.Meets(Box::Of(control["rect"]))) << control["name"];
      }
    }
    for (const auto& text : dumps[0]["texts"]) {
      if (text["name"] == "Canvas/LevelNumber") {
        EXPECT_FALSE(decoration.Meets(Box::Of(text["ink"]))) << "the title";
      }
    }
  }
}

TEST(Insets, AMalformedValueIsAUsageErrorNamingTheForm) {
  for (const char* value : {"1,2,3", "a,b,c,d", "1,2,3,4,5", "-1,0,0,0", "1;2;3;4", "", "1,,2,3"}) {
    SCOPED_TRACE(value);
    const RunResult run = RunVials(std::string("script - --insets '") + value + "' 2>&1", "frames 1\n");
    EXPECT_EQ(run.status, 2);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_NE(run.lines.back().find("--insets must be T,R,B,L"), std::string::npos) << run.lines.back();
  }
  const RunResult crowded = RunVials("script - --size 400x300 --insets 0,200,0,200 2>&1", "frames 1\n");
  EXPECT_EQ(crowded.status, 2);
  ASSERT_FALSE(crowded.lines.empty());
  EXPECT_NE(crowded.lines.back().find("leave no room"), std::string::npos) << crowded.lines.back();
}

}  // namespace
}  // namespace vials::test
