// The browser build end to end: headless Chromium plays levels 1–3 on the page through its test
// hook (window.vials.script), and what it reports — analytics, progression, the stored level
// numbers, the level a reload finds, the picture — is the desktop's for the same script; the
// labels of level 1's hints and dialogs in a browser set to German or French fit their boxes
// as the desktop fits them. Skips, saying what is missing, where build-web/ (scripts/web),
// chromium or a node with WebSocket is not there.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/level_solver.h"
#include "e2e/run_vials.h"
#include "platform/render/image_file.h"

namespace vials::test {
namespace {

namespace fs = std::filesystem;

bool Succeeds(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// What the run needs that may be missing; empty when all is there.
std::string Missing(const fs::path& site) {
  std::string missing;
  if (!fs::exists(site / "index.html") || !fs::exists(site / "vials.wasm")) missing += " the browser build (run scripts/web);";
  if (!Succeeds("command -v chromium")) missing += " chromium (apt-get install chromium);";
  if (!Succeeds("node --experimental-websocket -e 'if (typeof WebSocket !== \"function\") process.exit(1)'")) {
    missing += " node with WebSocket (node 20.10 or later);";
  }
  return missing;
}

std::vector<nlohmann::json> ReadLines(const fs::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

// The lines the two builds must agree on, without their frame numbers: the page has run frames
// of its own before the script.
std::vector<nlohmann::json> Agreed(const std::vector<nlohmann::json>& lines) {
  std::vector<nlohmann::json> kept;
  for (nlohmann::json line : lines) {
    const std::string kind = line.value("kind", "");
    const bool levelKey = kind == "prefs" && line.value("key", "").find("Level") != std::string::npos;
    if (kind != "analytics" && kind != "progression" && !levelKey) continue;
    line.erase("frame");
    kept.push_back(line);
  }
  return kept;
}

// The mean difference of the two pictures' channels, 0..255, and how many pixels differ by
// more than a quarter of the range in some channel.
struct Difference {
  double mean = 255.0;
  double farShare = 1.0;
};

Difference Compare(const std::string& a, const std::string& b) {
  const CairoSurface x = ReadPngFile(a), y = ReadPngFile(b);
  Difference d;
  if (x.Width() != y.Width() || x.Height() != y.Height()) return d;
  cairo_surface_flush(x.Get());
  cairo_surface_flush(y.Get());
  const unsigned char* px = cairo_image_surface_get_data(x.Get());
  const unsigned char* py = cairo_image_surface_get_data(y.Get());
  const int stride = cairo_image_surface_get_stride(x.Get());
  double sum = 0;
  long far = 0;
  for (int row = 0; row < x.Height(); ++row) {
    for (int col = 0; col < x.Width(); ++col) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int delta = std::abs(px[row * stride + col * 4 + c] - py[row * stride + col * 4 + c]);
        sum += delta;
        worst = std::max(worst, delta);
      }
      far += worst > 64 ? 1 : 0;
    }
  }
  const double pixels = static_cast<double>(x.Width()) * x.Height();
  return {sum / (pixels * 3), static_cast<double>(far) / pixels};
}

fs::path Site() { return fs::path(VIALS_SOURCE_DIR) / "build-web"; }

// Runs one of tests/web/'s scripts on the site with `arguments`; its exit status.
int RunPage(const std::string& script, const std::string& arguments) {
  const std::string command = "node --experimental-websocket --no-warnings " + std::string(VIALS_SOURCE_DIR) +
                              "/tests/web/" + script + " " + Site().string() + " " + arguments;
  const int status = std::system(command.c_str());
  if (status != 0) ADD_FAILURE() << command;
  return status;
}

TEST(Browser, PlaysLevelsOneToThreeLikeTheDesktopAndKeepsTheProgressOverAReload) {
  const fs::path site = Site();
  if (const std::string missing = Missing(site); !missing.empty()) {
    GTEST_SKIP() << "browser test skipped; missing:" << missing;
  }
  const std::string dir = TempDir("browser");
  const std::string seed = "21";
  // The page plays the phone's game, the liquid one, as the window does for a new player.
  const std::string game = " --variant liquid";
  std::string script = "frames 2\n";
  for (int level = 1; level <= 3; ++level) {
    const RunResult probe = RunVials("script - --seed " + seed + game, script + "dump level\n");
    ASSERT_EQ(probe.status, 0) << "level " << level;
    script += WinningClicks(OfKind(probe, "level").back()["json"], "2.5");
  }
  script += "dump level\n";
  std::ofstream(dir + "/play.script") << script;  // the page's; it shows its picture on the canvas
  const RunResult desktop =
      RunVials("script - --seed " + seed + game, script + "screenshot " + dir + "/desktop.png\n");
  ASSERT_EQ(desktop.status, 0);

  ASSERT_EQ(RunPage("e2e.mjs", dir + "/play.script " + seed + " " + dir), 0);
  const auto page = ReadLines(fs::path(dir) / "trace.jsonl");
  for (const auto& line : page) {
    if (line.value("kind", "") == "error") ADD_FAILURE() << line;
  }

  // The same analytics, progression and stored level numbers, in the same order. Level 1 began
  // as the page loaded, before the script: those lines are the desktop's first three.
  auto expected = Agreed(desktop.json);
  const auto actual = Agreed(page);
  ASSERT_GE(expected.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& line = expected.front();
    const bool levelOneStart = line.value("name", "") == "level_1" ||
                               (line.value("name", "") == "LevelStart" && line["params"]["level"] == 1);
    ASSERT_TRUE(levelOneStart) << expected.front();
    expected.erase(expected.begin());
  }
  EXPECT_GT(expected.size(), 10u);
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(expected) << "\n"
                                            << ::testing::PrintToString(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "line " << i;
  }

  // The reloaded page starts at level 4 from what the browser kept.
  const auto reload = ReadLines(fs::path(dir) / "reload.jsonl");
  ASSERT_FALSE(reload.empty());
  EXPECT_EQ(reload.front()["values"]["LevelNumber"], 4) << reload.front();

  // A damaged stored level reads as missing, is reported, and stays as it was.
  nlohmann::json damaged, console;
  std::ifstream(fs::path(dir) / "damaged.json") >> damaged;
  std::ifstream(fs::path(dir) / "page.json") >> console;
  const auto values = nlohmann::json::parse(damaged["dump"][0].get<std::string>())["values"];
  EXPECT_FALSE(values.contains("LevelNumber")) << values;
  EXPECT_EQ(damaged["stored"], "i:4x");
  bool reported = false;
  for (const auto& line : console["console"]) {
    reported = reported || line.get<std::string>().find("\"LevelNumber\" in the browser's storage is damaged") != std::string::npos;
  }
  EXPECT_TRUE(reported) << console["console"];

  // A tall phone's page is filled: the game's frame is the whole page at its pixel ratio.
  const auto tall = ReadLines(fs::path(dir) / "tall.jsonl");
  ASSERT_FALSE(tall.empty());
  EXPECT_EQ(tall.back().value("width", 0), 1080) << tall.back().dump().substr(0, 200);
  EXPECT_EQ(tall.back().value("height", 0), 2400) << tall.back().dump().substr(0, 200);
  // ... and nothing on it is drawn stretched (the background's round shapes stay round).
  std::string misshapen;
  std::getline(std::ifstream(fs::path(dir) / "misshapen-tall.json"), misshapen);
  EXPECT_EQ(misshapen, "{}");

  // The picture of level 4 as the desktop paints it, within a small tolerance: the browser
  // draws the same pictures from atlases and its own text.
  const Difference d = Compare(dir + "/desktop.png", dir + "/web.png");
  EXPECT_LT(d.mean, 4.0);
  EXPECT_LT(d.farShare, 0.01);
  std::cout << "browser: mean channel difference " << d.mean << ", pixels far apart " << d.farShare * 100 << " %\n";

  // Moves in flight: what the frames left by repainting only their changes is the picture
  // painted whole.
  const Difference flight = Compare(dir + "/flight-changes.png", dir + "/flight-whole.png");
  EXPECT_LT(flight.mean, 0.05);
  EXPECT_EQ(flight.farShare, 0.0);
}

// Level 1's hints and dialogs as a new player meets them: the tap and pour hints, the settings
// with their switches on and off, the reset question, the backgrounds, the congratulations.
constexpr const char* DIALOG_WALK =
    "frames 2\ndump layout\nclick tube:0\nframes 30\ndump layout\nclick menu\nwait 0.5\ndump layout\n"
    "click menu.sound\nclick menu.vibration\nclick menu.symbols\nframes 2\ndump layout\n"
    "click menu.reset\nwait 0.5\ndump layout\nclick confirm.cancel\nwait 0.5\nclick menu.background\nwait 0.5\n"
    "dump layout\nclick backgrounds.close\nwait 0.5\nclick menu.close\nwait 0.5\nclick tube:1\nwait 2.5\n"
    "dump layout\n";

// The labels of each layout dump by name and text (a label whose text differs, the version
// with its build number, is left out).
std::vector<std::map<std::string, nlohmann::json>> Labels(const std::vector<nlohmann::json>& dumps) {
  std::vector<std::map<std::string, nlohmann::json>> out;
  for (const auto& dump : dumps) {
    if (dump.value("kind", "") != "layout") continue;
    auto& labels = out.emplace_back();
    for (const auto& text : dump["texts"]) labels[text["name"].get<std::string>() + " \"" + text["text"].get<std::string>() + "\""] = text;
  }
  return out;
}

class BrowserText : public ::testing::TestWithParam<const char*> {};

TEST_P(BrowserText, LabelsFitTheirBoxesAsOnTheDesktop) {
  if (const std::string missing = Missing(Site()); !missing.empty()) {
    GTEST_SKIP() << "browser test skipped; missing:" << missing;
  }
  const std::string locale = GetParam();
  const std::string dir = TempDir("browser-text");
  std::ofstream(dir + "/walk.script") << DIALOG_WALK;
  // The desktop's picture at each layout dump, as the page's screenshots are numbered.
  std::string desktopWalk;
  std::istringstream walk(DIALOG_WALK);
  int dumps = 0;
  for (std::string line; std::getline(walk, line);) {
    desktopWalk += line + "\n";
    if (line == "dump layout") desktopWalk += "screenshot " + dir + "/desktop-" + std::to_string(++dumps) + ".png\n";
  }
  const RunResult desktop = RunVials("script - --seed 2 --variant liquid --locale " + locale, desktopWalk);
  ASSERT_EQ(desktop.status, 0);
  ASSERT_EQ(RunPage("walk.mjs", locale + " " + dir + "/walk.script 2 " + dir + " " + dir), 0);
  const auto expected = Labels(desktop.json);
  const auto actual = Labels(ReadLines(fs::path(dir) / ("walk-" + locale + ".jsonl")));
  ASSERT_EQ(actual.size(), expected.size());
  ASSERT_EQ(expected.size(), 7u);

  std::size_t compared = 0;
  for (std::size_t dump = 0; dump < expected.size(); ++dump) {
    for (const auto& [label, want] : expected[dump]) {
      const auto found = actual[dump].find(label);
      if (found == actual[dump].end()) continue;
      const nlohmann::json& got = found->second;
      SCOPED_TRACE("dump " + std::to_string(dump) + ": " + label + "\n page " + got.dump() + "\n desktop " + want.dump());
      ++compared;
      // Fitted as the desktop fits it: inside its box, whole words, no smaller than its minimum,
      // at the desktop's size and on as many lines, as wide within the fonts' rounding.
      EXPECT_TRUE(got["fits"].get<bool>());
      EXPECT_FALSE(got["wordBroken"].get<bool>());
      EXPECT_GE(got["size"].get<double>(), got["minSize"].get<double>() - 0.1);
      EXPECT_EQ(got["lines"], want["lines"]);
      EXPECT_NEAR(got["size"].get<double>(), want["size"].get<double>(), 0.03 * want["size"].get<double>());
      const double width = want["ink"]["w"].get<double>();
      EXPECT_NEAR(got["ink"]["w"].get<double>(), width, 0.03 * width + 2.0);
    }
  }
  EXPECT_GT(compared, 30u);

  // Every picture drawn in its own shape: painted at it, sliced at its insets or kept round;
  // and each screen (the board, the settings, the reset question, the backgrounds) as the
  // desktop paints it, within a small tolerance. The congratulations are left out: their
  // confetti and fade move on in the frames the page runs before its screenshot.
  std::string misshapen;
  std::getline(std::ifstream(fs::path(dir) / ("misshapen-" + locale + ".json")), misshapen);
  EXPECT_EQ(misshapen, "{}");
  ASSERT_EQ(dumps, 7);
  for (int shot = 1; shot < dumps; ++shot) {
    const Difference d = Compare(dir + "/desktop-" + std::to_string(shot) + ".png",
                                 dir + "/" + locale + "-" + std::to_string(shot) + ".png");
    EXPECT_LT(d.mean, 4.0) << "screen " << shot;
    EXPECT_LT(d.farShare, 0.01) << "screen " << shot;
    std::cout << "browser " << locale << " screen " << shot << ": mean channel difference " << d.mean
              << ", pixels far apart " << d.farShare * 100 << " %\n";
  }
}

// A notched phone upright and turned: the page reads the browser's safe-area insets into the
// game, whose controls, dialogs and texts keep inside the safe area, no tube under a control,
// and every picture (the wide screen's collection panel too) is drawn in its own shape.
TEST(Browser, ANotchedPhoneKeepsTheControlsAndTheSettingsInsideTheSafeArea) {
  const fs::path site = Site();
  if (const std::string missing = Missing(site); !missing.empty()) {
    GTEST_SKIP() << "browser test skipped; missing:" << missing;
  }
  const std::string dir = TempDir("notch");
  ASSERT_EQ(RunPage("notch.mjs", dir), 0);
  // The page's insets in CSS pixels, at 3 picture pixels each.
  const struct {
    const char* name;
    int width, height;
    double top, right, bottom, left;
  } phones[] = {{"upright", 1170, 2532, 141, 0, 102, 0}, {"sideways", 2532, 1170, 0, 141, 63, 141}};
  for (const auto& phone : phones) {
    SCOPED_TRACE(phone.name);
    const auto dumps = ReadLines(fs::path(dir) / ("notch-" + std::string(phone.name) + ".json"));
    ASSERT_EQ(dumps.size(), 3U) << "the board, the settings and the backgrounds collection";
    for (const auto& layout : dumps) {
      EXPECT_EQ(layout["width"], phone.width);
      EXPECT_EQ(layout["height"], phone.height);
      const auto& in = layout["insets"];
      EXPECT_EQ(in["top"], phone.top);
      EXPECT_EQ(in["right"], phone.right);
      EXPECT_EQ(in["bottom"], phone.bottom);
      EXPECT_EQ(in["left"], phone.left);
      const auto& safe = layout["screenSafeArea"];
      auto inside = [&](const nlohmann::json& r) {
        return r["x"].get<double>() >= safe["x"].get<double>() - 0.5 && r["y"].get<double>() >= safe["y"].get<double>() - 0.5 &&
               r["x"].get<double>() + r["w"].get<double>() <= safe["x"].get<double>() + safe["w"].get<double>() + 0.5 &&
               r["y"].get<double>() + r["h"].get<double>() <= safe["y"].get<double>() + safe["h"].get<double>() + 0.5;
      };
      auto meets = [](const nlohmann::json& a, const nlohmann::json& b) {
        return a["x"].get<double>() < b["x"].get<double>() + b["w"].get<double>() &&
               b["x"].get<double>() < a["x"].get<double>() + a["w"].get<double>() &&
               a["y"].get<double>() < b["y"].get<double>() + b["h"].get<double>() &&
               b["y"].get<double>() < a["y"].get<double>() + a["h"].get<double>();
      };
      for (const auto& control : layout["controls"]) {
        EXPECT_TRUE(inside(control["rect"])) << control["name"] << " " << control["rect"];
        if (!control["dialog"].is_null()) continue;
        for (const auto& tube : layout["tubes"]) {
          EXPECT_FALSE(meets(tube["target"], control["rect"])) << control["name"];
        }
      }
      for (const auto& text : layout["texts"]) {
        if (!text["ink"].is_null()) {
          EXPECT_TRUE(inside(text["ink"])) << text["name"] << " " << text["ink"];
        }
      }
    }
    EXPECT_EQ(dumps[1]["dialogs"].size(), 1U) << "the settings are open";
    EXPECT_EQ(dumps[2]["dialogs"].size(), 1U) << "the collection is open";
    std::string misshapen;
    std::getline(std::ifstream(fs::path(dir) / ("notch-" + std::string(phone.name) + "-misshapen.json")), misshapen);
    EXPECT_EQ(misshapen, "{}") << "every picture in its own shape";
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, BrowserText, ::testing::Values("de", "fr"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vials::test
