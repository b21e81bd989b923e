/*
 * Runs whole desktop sessions, from window and event queue to drawing, sound and PNG screenshots,
 * on SDL drivers that need no screen or loudspeaker. The fixture sets the environment before a
 * session is made and puts the old values back afterwards. A frame hook steers each run by pushing
 * SDL events, which the loop reads at the start of a later frame; a run ends when it reads a quit.
 * Results are read from the scene's clock, the screenshot files, the bench report and the
 * installed devices.
 */
#include "platform/desktop/desktop_session.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/audio.h"
#include "platform/services/haptics.h"
#include "platform/render/camera_component.h"
#include "platform/render/frame_surface.h"
#include "platform/render/image_file.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vials {
namespace {

// The session on SDL's offscreen video driver and dummy sound: the real loop, with no display.
class DesktopSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "VIALS_SCREENSHOT_DIR",
                             "VIALS_PRESENT", "VIALS_REPAINT"}) {
      const char* value = std::getenv(name);
      // Copied at once, as a later setenv may invalidate the pointer from getenv. An empty
      // optional means the variable was not set, which differs from being set to nothing.
      m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    // Has to come before a session is made, because SDL picks its driver when its video part
    // starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id and the test name keep tests that run at the same time out of each other's
    // screenshots.
    m_dir = std::filesystem::temp_directory_path() / ("vials-desktop-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would otherwise supply an old
    // vials-1.png.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    setenv("VIALS_SCREENSHOT_DIR", m_dir.c_str(), 1);

    SceneObject& camera = m_scene.CreateObject("Main Camera");
    // Opaque red, which the tests look for as pixel value 0xFFFF0000.
    camera.AddComponent<Camera>()->SetBackgroundColor({1.0F, 0.0F, 0.0F, 1.0F});
  }
  void TearDown() override {
    // A variable that was unset before is removed again, not set to an empty value.
    for (const auto& [name, value] : m_saved) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    std::filesystem::remove_all(m_dir);
  }

  static void Push(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
  }
  static void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  // SDL numbers windows from 1, and a number is not reused after its window closes, so a few ids
  // are tried. Gives null when none of them is open.
  static SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 16; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
  }

  std::map<std::string, std::optional<std::string>> m_saved;
  std::filesystem::path m_dir;
  Scene m_scene;
};

TEST_F(DesktopSessionTest, RunsFramesUntilQuitAndScreenshotsThePresentedFrame) {
  DesktopSession session(WindowSettings{"Vials test", 540, 960});
  session.SetFrameHook([](std::int64_t frame) {
    if (frame == 2) PushKey(SDLK_F12);  // read by frame 3, written after it is drawn
    // Pushed during frame 3 and read at the start of the next turn, after the screenshot of frame
    // 3 is written.
    if (frame == 3) PushKey(SDLK_ESCAPE);
  });
  session.Run(m_scene);

  EXPECT_EQ(m_scene.Clock().FrameCount(), 3) << "the quit is read before the fourth frame steps";
  EXPECT_GT(m_scene.Clock().Elapsed(), 0.0);
  EXPECT_LE(m_scene.Clock().Elapsed(), 3 * FrameClock::MAX_FRAME_TIME);
  const auto shot = m_dir / "vials-1.png";
  ASSERT_TRUE(std::filesystem::exists(shot));
  // No partly written file is left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(m_dir / "vials-1.png.part"));
  const CairoSurface image = ReadPngFile(shot.string());
  EXPECT_EQ(cairo_image_surface_get_width(image.Get()), 540);
  EXPECT_EQ(cairo_image_surface_get_height(image.Get()), 960);
  // Cairo stores a pixel as one native 32-bit number with alpha in the top byte, so reading whole
  // words gives the same value on either byte order.
  const auto* pixel = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image.Get()));
  EXPECT_EQ(pixel[0], 0xFFFF0000U) << "the camera's background, drawn by the scene drawer";
}

TEST_F(DesktopSessionTest, PointerEventsReachTheSinkInFramePixelsAndResizesRefitThePicture) {
  DesktopSession session(WindowSettings{"Vials test", 800, 960});
  std::vector<std::string> calls;
  DesktopInput input;
  input.press = [&](Vector2 at) { calls.push_back("press " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y))); };
  input.release = [&](Vector2 at) { calls.push_back("release " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y))); };
  input.resize = [&](int width, int height) { calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height)); };
  session.SetInput(std::move(input));
  EXPECT_EQ(session.Window().Picture().x, 0);  // no bars: the picture takes the window's shape

  session.SetFrameHook([&](std::int64_t frame) {
    if (frame == 1) {
      // The press and the release are queued together in one frame, and both must arrive, in that
      // order.
      for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 400;
        event.button.y = 480;
        SDL_PushEvent(&event);
      }
    }
    // The steps are a frame apart on purpose: the new size is in place before F12 is read, and the
    // quit follows after the frame that F12 captures.
    if (frame == 2) SDL_SetWindowSize(TheWindow(), 270, 480);
    if (frame == 3) PushKey(SDLK_F12);
    if (frame == 4) Push(SDL_QUIT);
  });
  session.Run(m_scene);

  // The first resize comes before any pointer event and tells the sink the starting size.
  EXPECT_EQ(calls, (std::vector<std::string>{"resize 800x960", "press 400,480", "release 400,480", "resize 270x480"}));
  const CairoSurface image = ReadPngFile((m_dir / "vials-1.png").string());
  // The screenshot has the new window's size, so the frame was redrawn at 270 × 480 and not scaled
  // from 800 × 960.
  EXPECT_EQ(cairo_image_surface_get_width(image.Get()), 270);
  EXPECT_EQ(cairo_image_surface_get_height(image.Get()), 480);
}

TEST_F(DesktopSessionTest, FramesArePacedToTheDisplayAndToATargetFrameRate) {
  // Only lower bounds: the pacing must hold frames back; a busy machine may make them slower.
  DesktopSession session(WindowSettings{"Vials test", 540, 960});
  const int refresh = m_scene.Clock().ScreenRefreshRate();
  // The bounds below divide by the refresh rate.
  ASSERT_GT(refresh, 0);
  std::int64_t quitAfter = 31;
  session.SetFrameHook([&](std::int64_t frame) {
    if (frame == quitAfter) Push(SDL_QUIT);
  });
  auto start = std::chrono::steady_clock::now();
  session.Run(m_scene);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 31 frames have 30 gaps between them, and one is left as slack. At 60 Hz that asks for at least
  // 29 / 60, about 0.48 s.
  EXPECT_GE(wall, 29.0 / refresh);
  EXPECT_GE(m_scene.Clock().Elapsed(), 29.0 / refresh) << "the frame times are the measured ones";

  m_scene.Clock().SetTargetFrameRate(20);
  // Counts on the frame number going on from the first run: 31 + 11 = 42 leaves 11 frames for the
  // second one.
  quitAfter += 11;
  start = std::chrono::steady_clock::now();
  session.Run(m_scene);
  wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Eleven frames have ten gaps of 0.05 s. With one as slack, the run must last at least 0.45 s.
  EXPECT_GE(wall, 9.0 / 20.0);
}

TEST_F(DesktopSessionTest, TheDefaultWindowIsPortraitAndFitsASmallDisplay) {
  SDL_Rect usable{};
  {
    DesktopSession session(WindowSettings{});
    // Asked while the session is alive, since SDL answers this only with its video part running.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const Letterbox& picture = session.Window().Picture();
    EXPECT_LE(picture.height, std::min(WindowSettings::DEFAULT_HEIGHT, usable.h));
    // For a 9:16 picture this gives 9, as with 540 × 16 / 960. The tolerance allows for rounding
    // to whole pixels.
    EXPECT_NEAR(picture.width * 16.0 / picture.height, 9.0, 0.05);
    EXPECT_EQ(picture.x, 0);
    EXPECT_EQ(picture.y, 0);
  }
}

TEST_F(DesktopSessionTest, BenchMeasuresEachPartOfTheFramesWork) {
  DesktopSession session(WindowSettings{"Vials test", 540, 960});
  // The bench stops by itself after five frames, with no quit event needed.
  const BenchReport report = session.RunBench(m_scene, 5);
  EXPECT_EQ(report.frames, 5);
  EXPECT_EQ(m_scene.Clock().FrameCount(), 5);
  EXPECT_GT(report.drawMs, 0.0);
  // The drawing is a part of the frame's work, so it cannot take longer than the whole.
  EXPECT_GE(report.frameMs, report.drawMs);
  EXPECT_GT(report.peakRssMb, 1.0);
  EXPECT_GT(report.firstFrameMs, 0.0);

  const auto json = nlohmann::json::parse(report.Json());
  for (const char* key : {"frames", "frame_ms", "update_ms", "draw_ms", "upload_ms", "peak_rss_mb", "first_frame_ms",
                          "renderer", "painted_fraction", "picture"}) {
    EXPECT_TRUE(json.contains(key)) << key;
  }
  EXPECT_EQ(json["picture"], "540x960");
}

TEST_F(DesktopSessionTest, EitherPresentPathShowsTheFrameAndAStillSceneIsPaintedOnce) {
  struct Case {
    const char* present;
    const char* repaint;
    bool windowSurface;
    // The first frame has to be painted and the other four need nothing, so the sorted fractions
    // are 0, 0, 0, 0, 1 and the median is 0. With "full", each frame paints everything and the
    // median is 1.
    double paintedFraction;  // the median over five frames of a scene where nothing moves
  };
  const Case cases[] = {
      {"surface", "", true, 0.0},
      {"texture", "", false, 0.0},
      {"texture", "full", false, 1.0},  // the old way, kept to compare with
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.present) + " " + c.repaint);
    // Set before the session of this pass is made. That session ends with the loop body, so the
    // next pass starts with a new window and its own settings.
    setenv("VIALS_PRESENT", c.present, 1);
    setenv("VIALS_REPAINT", c.repaint, 1);
    DesktopSession session(WindowSettings{"Vials test", 540, 960});
    EXPECT_EQ(session.Window().PresentPath() == DesktopWindow::Path::WindowSurface, c.windowSurface);
    EXPECT_EQ(session.Window().RendererName() == "window-surface", c.windowSurface);
    const BenchReport report = session.RunBench(m_scene, 5);
    EXPECT_EQ(report.paintedFraction, c.paintedFraction);
    bool shot = false;
    // std::exchange returns the old value and stores true, so the first frame asks for a
    // screenshot and each later one for the quit.
    session.SetFrameHook([&shot](std::int64_t) { PushKey(std::exchange(shot, true) ? SDLK_ESCAPE : SDLK_F12); });
    session.Run(m_scene);
    const CairoSurface image = ReadPngFile((m_dir / "vials-1.png").string());
    ASSERT_EQ(image.Width(), 540);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image.Get()))[0], 0xFFFF0000U);
    // Removed so that the next pass cannot read this pass's picture in place of its own.
    std::filesystem::remove(m_dir / "vials-1.png");
  }
}

TEST_F(DesktopSessionTest, InstallsSoundAndHapticsDevicesAndPutsSilentOnesBack) {
  {
    // The inner scope ends the session, and its destructor is what puts the headless devices back.
    DesktopSession session(WindowSettings{"Vials test", 540, 960});
    EXPECT_EQ(AudioDevice::Current().Name(), "sdl");
    EXPECT_EQ(Haptics::Device().Name(), "sdl");
    // without a controller every request is dropped
    Haptics::Transient({});
    Haptics::Continuous({0.5F, 0.5F, 0.2F});
    Haptics::Pattern({});
    Haptics::Vibrate();
    // Runs frames with the haptic requests already made, to show that they do not disturb the
    // loop.
    session.RunBench(m_scene, 2);
  }
  EXPECT_EQ(AudioDevice::Current().Name(), "headless");
  EXPECT_EQ(Haptics::Device().Name(), "headless");

  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // A sound driver that cannot be opened does not stop the session from being made or from running
  // frames.
  DesktopSession silent(WindowSettings{"Vials test", 540, 960});
  EXPECT_EQ(AudioDevice::Current().Name(), "headless") << "no sound output: the game plays on silently";
  EXPECT_EQ(silent.RunBench(m_scene, 2).frames, 2);
}

TEST_F(DesktopSessionTest, WithoutADisplayTheSessionSaysSo) {
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // With no driver named and no display to be found, the constructor throws. TearDown brings the
  // removed variables back for the tests that follow.
  EXPECT_THROW(DesktopSession(WindowSettings{}), NoDisplayError);
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  // A video driver unknown to SDL ends in the same error as a missing display.
  EXPECT_THROW(DesktopSession(WindowSettings{}), NoDisplayError);
  // The failed constructors left no SDL sound device installed.
  EXPECT_EQ(AudioDevice::Current().Name(), "headless");
}

}  // namespace
}  // namespace vials
