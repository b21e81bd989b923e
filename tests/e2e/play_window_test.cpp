// `vials play` in a real window on a private X server: it opens, a click through the X server
// reaches the game, Escape or a quit request ends it with status 0 and the preference file is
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
#include "platform/render/image_file.h"
#include "platform/sqlite_preference_store.h"

namespace vials::test {
namespace {

using std::chrono::seconds;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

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

  void StartGame() {
    m_game = std::make_unique<ChildProcess>(
        std::vector<std::string>{VIALS_BINARY, "play", "--size", std::to_string(WIDTH) + "x" + std::to_string(HEIGHT),
                                 "--prefs", m_prefs, "--seed", "1"},
        std::map<std::string, std::string>{{"DISPLAY", m_display->Name()},
                                           {"WAYLAND_DISPLAY", ""},
                                           {"SDL_VIDEODRIVER", ""},
                                           {"SDL_AUDIODRIVER", "dummy"},
                                           {"VIALS_SCREENSHOT_DIR", m_shots}},
        m_output);
    ASSERT_TRUE(m_game->Started());
    const CommandResult search = Xdo("search --sync --onlyvisible --name ^Vials$");
    std::istringstream ids(search.output);
    ids >> m_window;
    ASSERT_FALSE(m_window.empty()) << "no game window within 10 s; the game said:\n" << ReadAll(m_output);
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

  // Screenshots until two in a row agree (the opening burst has settled), up to a bound.
  CairoSurface SettledScreenshot() {
    CairoSurface last = Screenshot();
    for (int i = 0; i < 40; ++i) {
      CairoSurface next = Screenshot();
      if (Differences(last.Get(), next.Get(), 0, 0, WIDTH, HEIGHT) == 0) return next;
      last = std::move(next);
    }
    ADD_FAILURE() << "the demo scene never came to rest";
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
    EXPECT_EQ(file.store->GetInt("LevelNumber"), 7) << "what was stored before the game is still there";
  }

  void StorePreference() {
    PreferenceFile file = OpenPreferenceFile(m_prefs);
    ASSERT_TRUE(file.persistent) << file.problem;
    file.store->SetInt("LevelNumber", 7);
  }

  std::unique_ptr<VirtualDisplay> m_display;
  std::unique_ptr<ChildProcess> m_game;
  std::string m_dir, m_shots, m_prefs, m_output, m_window;
  int m_shotCount = 0;
};

// The demo scene's first glass (world x −2.5, y 0.2; the camera shows 16 units over the
// picture's height) and its third, which the click must leave alone.
constexpr int FIRST_GLASS_X = WIDTH / 2 - 150, FIRST_GLASS_Y = HEIGHT / 2 - 12;
constexpr int COLUMN_HALF_WIDTH = 45;
constexpr int THIRD_GLASS_X = WIDTH / 2 + 150;

// What the click must have done. With the demo scene: the first glass was lifted, the third
// not touched.
// TODO(lead): with the game scene, click `tube:0` and assert the lifted tube here.
void ExpectClickReachedTheGame(cairo_surface_t* before, cairo_surface_t* after) {
  EXPECT_GT(Differences(before, after, FIRST_GLASS_X - COLUMN_HALF_WIDTH, 0, FIRST_GLASS_X + COLUMN_HALF_WIDTH, HEIGHT), 1000)
      << "the clicked glass did not move";
  EXPECT_EQ(Differences(before, after, THIRD_GLASS_X - COLUMN_HALF_WIDTH, 0, THIRD_GLASS_X + COLUMN_HALF_WIDTH, HEIGHT), 0)
      << "a glass that was not clicked changed";
}

TEST_F(PlayWindowTest, AClickThroughTheXServerReachesTheGameAndEscapeQuitsKeepingThePreferences) {
  StorePreference();
  StartGame();
  Xdo("mousemove --window " + m_window + " 5 5");
  const CairoSurface before = SettledScreenshot();
  ASSERT_EQ(cairo_image_surface_get_width(before.Get()), WIDTH) << "the picture fills the window";

  Xdo("mousemove --window " + m_window + " " + std::to_string(FIRST_GLASS_X) + " " + std::to_string(FIRST_GLASS_Y) +
      " click 1");
  const CairoSurface after = Screenshot();
  ExpectClickReachedTheGame(before.Get(), after.Get());

  Xdo("key Escape");
  const std::optional<int> status = m_game->Wait(seconds(10));
  ASSERT_TRUE(status.has_value()) << "Escape did not end the game";
  EXPECT_EQ(*status, 0) << ReadAll(m_output);
  ExpectPreferencesIntact();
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
  ChildProcess bench({VIALS_BINARY, "play", "--bench-frames", "30", "--prefs", m_prefs},
                     {{"DISPLAY", m_display->Name()}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", ""}},
                     m_output);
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
