// `vials play` in a real window on a private X server: it opens, a tube clicked through the X
// server is lifted, Escape or a quit request ends it with status 0 and the preference file is
// left whole. Skipped where Xvfb or xdotool is missing (scripts/setup installs both).

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <cairo.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "e2e/run_vials.h"
#include "e2e/window_harness.h"
#include "game/bench_moves.h"
#include "game/game_scene.h"
#include "generation/app_settings.h"
#include "platform/headless/frame_runner.h"
#include "platform/input/input_system.h"
#include "platform/services/preferences.h"
#include "platform/render/image_file.h"
#include "platform/services/resources.h"
#include "platform/scene/scene_object.h"
#include "platform/services/sqlite_preference_store.h"

namespace vials::test {
namespace {

using std::chrono::seconds;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// the stored level the game starts on: a generated one, no tutorial hint over the board
constexpr int LEVEL = 7;

std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// How many pixels differ between two frames inside a rectangle; frames of another size than
// the window's differ everywhere.
int Differences(cairo_surface_t* a, cairo_surface_t* b, int x0, int y0, int x1, int y1) {
  for (cairo_surface_t* frame : {a, b}) {
    if (cairo_image_surface_get_width(frame) != WIDTH || cairo_image_surface_get_height(frame) != HEIGHT) {
      return WIDTH * HEIGHT;
    }
  }
  const int stride = cairo_image_surface_get_stride(a);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    const auto* ra = reinterpret_cast<const std::uint32_t*>(pa + static_cast<std::ptrdiff_t>(y) * stride);
    const auto* rb = reinterpret_cast<const std::uint32_t*>(pb + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = x0; x < x1; ++x) count += ra[x] != rb[x] ? 1 : 0;
  }
  return count;
}

// The game on its own X server, with its screenshots (F12) in a folder of the test's.
class PlayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool"}) {
      if (!HaveProgram(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it): no window test";
    }
    m_display = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(m_display->Name().empty()) << m_display->Problem();
    m_dir = TempDir("play");
    m_shots = m_dir + "/shots";
    std::filesystem::create_directories(m_shots);
    m_prefs = m_dir + "/prefs.sqlite3";
    m_output = m_dir + "/output.txt";
  }

  void StartGame(const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments{VIALS_BINARY, "play", "--size", std::to_string(WIDTH) + "x" + std::to_string(HEIGHT),
                                       "--prefs", m_prefs, "--seed", "1"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    m_game = std::make_unique<ChildProcess>(arguments, GameEnvironment({{"VIALS_SCREENSHOT_DIR", m_shots}}), m_output);
    ASSERT_TRUE(m_game->Started());
    const CommandResult search = Xdo("search --sync --onlyvisible --name ^Vials$");
    std::istringstream ids(search.output);
    ids >> m_window;
    ASSERT_FALSE(m_window.empty()) << "no game window within 10 s; the game said:\n" << ReadAll(m_output);
  }

  // The private display and nothing of the desktop the tests run from: no other display, no
  // sound, and no session bus (SDL would talk to the real one, or have libdbus try to start
  // one and keep what it read).
  std::map<std::string, std::string> GameEnvironment(std::map<std::string, std::string> more = {}) const {
    more.insert({{"DISPLAY", m_display->Name()},
                 {"WAYLAND_DISPLAY", ""},
                 {"SDL_VIDEODRIVER", ""},
                 {"SDL_AUDIODRIVER", "dummy"},
                 {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}});
    return more;
  }

  CommandResult Xdo(const std::string& arguments) {
    return RunCommand("DISPLAY=" + m_display->Name() + " xdotool " + arguments, 10);
  }

  // F12 with the pointer over the window (no window manager here: keys go where it points);
  // the game writes the next frame it presents.
  CairoSurface Screenshot() {
    const std::string path = m_shots + "/vials-" + std::to_string(++m_shotCount) + ".png";
    Xdo("key F12");
    if (!WaitForFile(path, std::chrono::milliseconds(10000))) {
      ADD_FAILURE() << "no screenshot " << path << "; the game said:\n" << ReadAll(m_output);
      return CairoSurface::CreateImage(WIDTH, HEIGHT);
    }
    return ReadPngFile(path);
  }

  // Screenshots until two in a row agree (what moved has come to rest), up to a bound.
  CairoSurface SettledScreenshot() {
    CairoSurface last = Screenshot();
    for (int i = 0; i < 40; ++i) {
      CairoSurface next = Screenshot();
      if (Differences(last.Get(), next.Get(), 0, 0, WIDTH, HEIGHT) == 0) return next;
      last = std::move(next);
    }
    ADD_FAILURE() << "the picture never came to rest";
    return last;
  }

  void ExpectPreferencesIntact() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(m_prefs.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    PreferenceFile file = OpenPreferenceFile(m_prefs);
    ASSERT_TRUE(file.persistent) << file.problem;
    EXPECT_EQ(file.store->GetInt("LevelNumber"), LEVEL) << "what was stored before the game is still there";
  }

  void StorePreference() {
    PreferenceFile file = OpenPreferenceFile(m_prefs);
    ASSERT_TRUE(file.persistent) << file.problem;
    file.store->SetInt("LevelNumber", LEVEL);
  }

  std::unique_ptr<VirtualDisplay> m_display;
  std::unique_ptr<ChildProcess> m_game;
  std::string m_dir, m_shots, m_prefs, m_output, m_window;
  int m_shotCount = 0;
};

// Where the tubes of a level stand in the window's frame: the same board built here, headless,
// as the game builds it (the layout depends on the level number alone).
std::vector<Vector2> TubeCentres(int level) {
  ScopedMemoryPreferences preferences;
  AppSettings::SetLevelNumber(level);
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  BallsScene host;
  FrameRunner(host.GetScene()).RunFrames(2);
  std::vector<Vector2> centres;
  while (SceneObject* tube = host.ResolveTarget("tube:" + std::to_string(centres.size()))) {
    const auto centre = HitAreaCentre(host.GetScene(), *tube, WIDTH, HEIGHT);
    if (!centre) break;
    centres.push_back(*centre);
  }
  return centres;
}

// Pixels that changed around a tube (its glass and the room it is lifted into).
int ChangedAround(cairo_surface_t* before, cairo_surface_t* after, const Vector2& centre) {
  const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
  return Differences(before, after, std::max(0, x - 30), std::max(0, y - 160), std::min(WIDTH, x + 30),
                     std::min(HEIGHT, y + 160));
}

TEST_F(PlayWindowTest, AClickedTubeIsLiftedAndEscapeQuitsKeepingThePreferences) {
  const std::vector<Vector2> tubes = TubeCentres(LEVEL);
  ASSERT_GE(tubes.size(), 3U);
  StorePreference();
  StartGame();
  Xdo("mousemove --window " + m_window + " 5 5");
  const CairoSurface before = SettledScreenshot();
  ASSERT_EQ(cairo_image_surface_get_width(before.Get()), WIDTH) << "the picture fills the window";

  Xdo("mousemove --window " + m_window + " " + std::to_string(static_cast<int>(tubes[0].x)) + " " +
      std::to_string(static_cast<int>(tubes[0].y)) + " click 1");
  const CairoSurface lifted = SettledScreenshot();
  EXPECT_GT(ChangedAround(before.Get(), lifted.Get(), tubes[0]), 500) << "the clicked tube was not lifted";
  EXPECT_EQ(ChangedAround(before.Get(), lifted.Get(), tubes.back()), 0) << "a tube that was not clicked moved";

  Xdo("key Escape");
  const std::optional<int> status = m_game->Wait(seconds(10));
  ASSERT_TRUE(status.has_value()) << "Escape did not end the game";
  EXPECT_EQ(*status, 0) << ReadAll(m_output);
  ExpectPreferencesIntact();
}

TEST_F(PlayWindowTest, InThePromoLayoutF3ShowsTheFrameRateAndTheCaptureButtonWritesTheFrameShown) {
  StorePreference();
  const std::string promo = m_dir + "/promo";
  StartGame({"--promo", "--screenshots", promo});
  Xdo("mousemove --window " + m_window + " 5 5");
  const CairoSurface before = SettledScreenshot();
  // the label stands under where the menu button would be, top left
  Xdo("key F3");
  const CairoSurface shown = Screenshot();
  EXPECT_GT(Differences(before.Get(), shown.Get(), 15, 90, 200, 150), 200) << "F3 showed no frame rate";
  Xdo("key F3");
  const CairoSurface hidden = SettledScreenshot();
  EXPECT_EQ(Differences(before.Get(), hidden.Get(), 0, 0, WIDTH, HEIGHT), 0) << "a second F3 hides it again";

  // the capture button, bottom centre
  Xdo("mousemove --window " + m_window + " " + std::to_string(WIDTH / 2) + " " + std::to_string(HEIGHT - 55) + " click 1");
  auto pictures = [&promo] {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(promo, ignored)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("promo_screenshot_") && name.ends_with(".png")) found.push_back(entry.path().string());
    }
    return found;
  };
  ASSERT_TRUE(WaitUntil([&] { return pictures().size() == 2; }, std::chrono::milliseconds(10000)))
      << "not two pictures; the game said:\n" << ReadAll(m_output);
  for (const std::string& path : pictures()) {
    const CairoSurface picture = ReadPngFile(path);
    EXPECT_EQ(cairo_image_surface_get_width(picture.Get()), WIDTH) << path;
    EXPECT_EQ(cairo_image_surface_get_height(picture.Get()), HEIGHT) << path;
    // the confetti flies, and the button (there before the click) keeps out of the picture
    EXPECT_GT(Differences(before.Get(), picture.Get(), 0, 0, WIDTH, HEIGHT / 2), 2000) << path;
    EXPECT_EQ(Differences(before.Get(), picture.Get(), WIDTH / 2 - 60, HEIGHT - 70, WIDTH / 2 + 60, HEIGHT - 40), 120 * 30)
        << path;
  }
  Xdo("key Escape");
  const std::optional<int> status = m_game->Wait(seconds(10));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0) << ReadAll(m_output);
}

TEST_F(PlayWindowTest, AQuitRequestEndsTheGameCleanly) {
  StorePreference();
  StartGame();
  m_game->Signal(SIGTERM);  // SDL turns it into the quit a window's close button sends
  const std::optional<int> status = m_game->Wait(seconds(10));
  ASSERT_TRUE(status.has_value()) << "the quit request did not end the game";
  EXPECT_EQ(*status, 0) << ReadAll(m_output);
  ExpectPreferencesIntact();
}

TEST_F(PlayWindowTest, BenchFramesPrintsOneLineOfMedians) {
  ChildProcess bench({VIALS_BINARY, "play", "--bench-frames", "30", "--prefs", m_prefs}, GameEnvironment(), m_output);
  const std::optional<int> status = bench.Wait(seconds(30));
  ASSERT_TRUE(status.has_value());
  const std::string output = ReadAll(m_output);
  ASSERT_EQ(*status, 0) << output;
  nlohmann::json report;
  for (std::istringstream lines(output); !lines.eof();) {
    std::string line;
    std::getline(lines, line);
    if (auto parsed = nlohmann::json::parse(line, nullptr, false); parsed.is_object()) report = parsed;
  }
  ASSERT_TRUE(report.is_object()) << output;
  EXPECT_EQ(report["frames"], 30);
  for (const char* key : {"frame_ms", "update_ms", "draw_ms", "upload_ms", "peak_rss_mb", "first_frame_ms"}) {
    EXPECT_TRUE(report[key].is_number()) << key;
  }
  EXPECT_EQ(report["seed"], BenchMoves::DEFAULT_SEED) << "not the clock's";
  EXPECT_GE(report["moves"], 1);
}

TEST_F(PlayWindowTest, BenchFramesWithOneSeedPlayTheSameMovesEveryRun) {
  std::vector<nlohmann::json> reports;
  for (int run = 0; run < 2; ++run) {
    ChildProcess bench({VIALS_BINARY, "play", "--bench-frames", "300", "--seed", "5"}, GameEnvironment(), m_output);
    const std::optional<int> status = bench.Wait(seconds(60));
    ASSERT_TRUE(status.has_value());
    const std::string output = ReadAll(m_output);
    ASSERT_EQ(*status, 0) << output;
    for (std::istringstream lines(output); !lines.eof();) {
      std::string line;
      std::getline(lines, line);
      if (auto parsed = nlohmann::json::parse(line, nullptr, false); parsed.is_object()) reports.push_back(parsed);
    }
  }
  ASSERT_EQ(reports.size(), 2U);
  for (const nlohmann::json& report : reports) EXPECT_EQ(report["seed"], 5) << report;
  EXPECT_GE(reports[0]["moves"], 2) << "a move in flight all along: one after another landed";
  EXPECT_EQ(reports[0]["moves"], reports[1]["moves"]);
}

TEST(PlayWithoutDisplay, SaysToUseAScriptAndExitsWithStatusTwoWithoutTouchingThePreferences) {
  const std::string prefs = TempDir("nodisplay") + "/prefs.sqlite3";
  const CommandResult result = RunCommand(
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + VIALS_BINARY + " play --prefs " + prefs + " 2>&1");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
  EXPECT_NE(result.output.find("vials script"), std::string::npos) << result.output;
  EXPECT_FALSE(std::filesystem::exists(prefs));
}

}  // namespace
}  // namespace vials::test
