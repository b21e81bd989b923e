#include "platform/desktop/desktop_session.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "platform/services/audio.h"
#include "platform/desktop/desktop_event_router.h"
#include "platform/desktop/frame_pacer.h"
#include "platform/desktop/sdl_audio_device.h"
#include "platform/desktop/sdl_haptics_device.h"
#include "platform/services/haptics.h"
#include "platform/base/log.h"
#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"
#include "platform/scene/scene.h"

namespace vials {

namespace {

using Clock = std::chrono::steady_clock;

// Taken while the program's statics are set up, before main: the start the first frame is
// measured from.
const Clock::time_point PROGRAM_START = Clock::now();

double SinceEpoch(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }
double Now() { return SinceEpoch(Clock::now()); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) return *middle;
  return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

double CpuSeconds() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PeakRssMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// to `places` decimals, printed as such (a tenth is not a double)
bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Whether there is anything to play sound on. With neither a sound card nor a sound server,
// SDL's ALSA backend fills the terminal with its library's errors before it gives up; the game
// says so in one line instead. An explicit SDL_AUDIODRIVER is always tried.
bool SoundOutputPossible() {
#ifdef __linux__
  if (EnvSet("SDL_AUDIODRIVER") || EnvSet("PULSE_SERVER")) return true;
  std::error_code ignored;
  if (std::filesystem::exists("/dev/snd", ignored)) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    const std::filesystem::path folder(runtime);
    return std::filesystem::exists(folder / "pulse" / "native", ignored) ||
           std::filesystem::exists(folder / "pipewire-0", ignored);
  }
  return false;
#else
  return true;
#endif
}

bool IsInput(Uint32 type) {
  switch (type) {
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT:
      return true;
    default: return false;
  }
}

double Round(double value, int places) {
  const double scale = std::pow(10.0, places);
  return std::round(value * scale) / scale;
}

}  // namespace

std::string BenchReport::Json() const {
  nlohmann::ordered_json line;
  line["frames"] = frames;
  line["seed"] = seed;
  line["moves"] = moves;
  line["frame_ms"] = Round(frameMs, 3);
  line["update_ms"] = Round(updateMs, 3);
  line["draw_ms"] = Round(drawMs, 3);
  line["upload_ms"] = Round(uploadMs, 3);
  line["peak_rss_mb"] = Round(peakRssMb, 1);
  line["first_frame_ms"] = Round(firstFrameMs, 1);
  line["renderer"] = renderer;
  line["painted_fraction"] = Round(paintedFraction, 4);
  line["picture"] = std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight);
  return line.dump();
}

std::string IdleReport::Json() const {
  nlohmann::ordered_json line;
  line["idle_seconds"] = Round(seconds, 2);
  line["cpu_per_second"] = Round(cpuPerSecond, 4);
  line["frames"] = frames;
  line["presented_frames"] = presentedFrames;
  line["renderer"] = renderer;
  return line.dump();
}

struct DesktopSession::Samples {
  std::vector<double> update, draw, upload, frame, painted;
};

struct DesktopSession::Loop {
  DesktopEventRouter router;
  FramePacer pacer;
  SceneDrawer drawer;
  // VIALS_REPAINT=full paints every frame whole, as before damage tracking (to compare).
  bool repaintWhole = false;
  std::vector<PixelRect> changed;  // what this frame painted
  double paintedShare = 0.0;       // of the picture
  std::int64_t frames = 0;
  double drawSeconds = 0.0;
  std::optional<double> firstPresent;
  int refreshRate = 60;
  int screenshots = 0;
  int stillFrames = 0;  // frames in a row that changed nothing on screen
  int fittedWidth = 0;  // the picture size the input was last told
  int fittedHeight = 0;
};

DesktopSession::DesktopSession(const WindowSettings& settings)
    : m_window(std::make_unique<DesktopWindow>(settings)), m_loop(std::make_unique<Loop>()) {
  if (SoundOutputPossible()) {
    AudioDevice::Install(SdlAudioDevice::Open());
  } else {
    Log::Info("no audio output (no sound card or sound server); the game plays silently");
    AudioDevice::Install(nullptr);
  }
  if (const char* driver = SDL_GetCurrentAudioDriver(); driver != nullptr && std::string(driver) == "dummy") {
    Log::Info("sound goes to SDL's dummy driver; the game plays silently");
  }
  Haptics::Install(std::make_unique<SdlHapticsDevice>());
  m_loop->refreshRate = m_window->RefreshRate();
  if (const char* repaint = std::getenv("VIALS_REPAINT"); repaint != nullptr && std::string(repaint) == "full") {
    m_loop->repaintWhole = true;
  }
  FitFrame();
}

DesktopSession::~DesktopSession() {
  // Both devices hold SDL subsystems; SDL_Quit (the window's) must come after them.
  AudioDevice::Install(nullptr);
  Haptics::Install(nullptr);
  m_loop.reset();
  m_window.reset();
}

void DesktopSession::SetInput(DesktopInput input) {
  m_loop->router.SetInput(std::move(input));
  const Letterbox& picture = m_window->Picture();
  if (const auto& resize = m_loop->router.Input().resize) resize(picture.width, picture.height);
}

void DesktopSession::FitFrame() {
  const Letterbox& picture = m_window->Picture();
  m_loop->router.SetLetterbox(picture);
  if (picture.width == m_loop->fittedWidth && picture.height == m_loop->fittedHeight) return;
  m_loop->fittedWidth = picture.width;
  m_loop->fittedHeight = picture.height;
  if (const auto& resize = m_loop->router.Input().resize) resize(picture.width, picture.height);
}

void DesktopSession::Run(Scene& scene) {
  while (Frame(scene, false, nullptr)) {
  }
}

BenchReport DesktopSession::RunBench(Scene& scene, int frames) {
  m_window->SetVsync(false);
  Samples samples;
  for (int i = 0; i < frames; ++i) {
    if (!Frame(scene, true, &samples)) break;
  }
  BenchReport report;
  report.frames = static_cast<int>(samples.frame.size());
  report.frameMs = Median(samples.frame);
  report.updateMs = Median(samples.update);
  report.drawMs = Median(samples.draw);
  report.uploadMs = Median(samples.upload);
  report.paintedFraction = Median(samples.painted);
  report.peakRssMb = PeakRssMb();
  report.firstFrameMs = m_loop->firstPresent.value_or(0.0) * 1000.0;
  report.renderer = m_window->RendererName();
  report.pictureWidth = m_window->Picture().width;
  report.pictureHeight = m_window->Picture().height;
  return report;
}

IdleReport DesktopSession::RunIdle(Scene& scene, double seconds) {
  IdleReport report;
  report.renderer = m_window->RendererName();
  if (!Frame(scene, false, nullptr)) return report;  // the first frame paints everything
  const double start = Now();
  const double cpuStart = CpuSeconds();
  while (Now() - start < seconds) {
    if (!Frame(scene, false, nullptr)) break;
    ++report.frames;
    report.presentedFrames += m_loop->changed.empty() ? 0 : 1;
  }
  report.seconds = Now() - start;
  report.cpuPerSecond = report.seconds > 0.0 ? (CpuSeconds() - cpuStart) / report.seconds : 0.0;
  return report;
}

bool DesktopSession::Frame(Scene& scene, bool bench, Samples* samples) {
  Loop& loop = *m_loop;
  FrameClock& clock = scene.Clock();
  if (!bench) {
    // Nothing has changed for a while: wait for input or the scene's next timer, not the display.
    const double idle = FramePacer::IdleWait(loop.stillFrames, scene.NextTimer());
    if (idle > 0.0) SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(idle * 1000.0))));
  }
  clock.SetScreenRefreshRate(loop.refreshRate);
  const double rate = FramePacer::FrameRate(loop.refreshRate, clock.TargetFrameRate());
  const double begin = Now();
  // A benchmark's frames run as fast as they go, but each advances the game by one frame at the
  // display's rate: the same motion per frame as in play, whatever the path's speed.
  const double measured = loop.pacer.BeginFrame(begin, rate);
  const double frameTime = bench ? loop.pacer.Period() : measured;

  bool screenshot = false, resized = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (IsInput(event.type)) loop.stillFrames = 0;  // what it sets off may take a frame to show
    switch (loop.router.Route(event)) {
      case DesktopEventRouter::Action::Quit: return false;
      case DesktopEventRouter::Action::Screenshot: screenshot = true; break;
      case DesktopEventRouter::Action::Resized: resized = true; break;
      case DesktopEventRouter::Action::Exposed:
        // the display lost what the window showed: show and paint it all again
        m_window->PresentWholeNext();
        loop.drawer.GetPainter().Invalidate();
        break;
      case DesktopEventRouter::Action::DisplayChanged:
        loop.refreshRate = m_window->RefreshRate();
        resized = true;  // another display may have another pixel density
        break;
      case DesktopEventRouter::Action::Controllers:
        if (SdlHapticsDevice* haptics = SdlHapticsDevice::Installed()) haptics->ControllersChanged();
        break;
      case DesktopEventRouter::Action::None: break;
    }
  }
  if (resized) {
    m_window->UpdateLayout();
    FitFrame();
  }
  if (m_window->AcquireFrame()) loop.drawer.GetPainter().Invalidate();

  ++loop.frames;
  if (m_frameHook) m_frameHook(loop.frames);

  // The drawer hook is the scene's step 8; the session owns it only while it runs frames.
  loop.drawSeconds = 0.0;
  loop.changed.clear();
  FrameSurface& frame = m_window->Frame();
  scene.SetDrawer([&loop, &frame](Scene& drawn) {
    const double start = Now();
    if (loop.repaintWhole) {
      loop.drawer.Draw(drawn, frame);
      loop.changed.assign(1, PixelRect{0, 0, frame.Width(), frame.Height()});
    } else {
      const std::span<const PixelRect> painted = loop.drawer.DrawChanges(drawn, frame);
      loop.changed.assign(painted.begin(), painted.end());
    }
    loop.drawSeconds += Now() - start;
  });
  struct DrawerReset {
    Scene& scene;
    ~DrawerReset() { scene.SetDrawer({}); }
  } reset{scene};

  const double stepStart = Now();
  AudioDevice::Current().Advance(frameTime);
  if (SdlHapticsDevice* haptics = SdlHapticsDevice::Installed()) haptics->Advance(frameTime);
  scene.Step(frameTime);
  const double stepEnd = Now();
  long long painted = 0;
  for (const PixelRect& rect : loop.changed) painted += rect.Area();
  loop.paintedShare = static_cast<double>(painted) / (static_cast<double>(frame.Width()) * frame.Height());
  loop.stillFrames = loop.changed.empty() ? loop.stillFrames + 1 : 0;
  m_window->Upload(loop.changed);
  const double uploaded = Now();

  if (!bench) {
    const double sleep = loop.pacer.SleepBeforePresent(uploaded, m_window->Vsync(), rate < loop.refreshRate);
    if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
  }
  const double presentStart = Now();
  m_window->Present(loop.changed);
  const double presented = Now();
  loop.pacer.PresentTook(presented - presentStart);
  if (!loop.firstPresent) loop.firstPresent = presented - SinceEpoch(PROGRAM_START);

  if (samples != nullptr) {
    const double update = stepEnd - stepStart - loop.drawSeconds;
    const double upload = (uploaded - stepEnd) + (presented - presentStart);
    samples->update.push_back(update * 1000.0);
    samples->draw.push_back(loop.drawSeconds * 1000.0);
    samples->upload.push_back(upload * 1000.0);
    samples->frame.push_back((update + loop.drawSeconds + upload) * 1000.0);
    samples->painted.push_back(loop.paintedShare);
  }
  if (screenshot) WriteScreenshot();
  return true;
}

void DesktopSession::WriteFrame(const std::string& path) const { m_window->Frame().WritePng(path); }

void DesktopSession::WriteScreenshot() {
  const char* folder = std::getenv("VIALS_SCREENSHOT_DIR");
  if (folder == nullptr || *folder == '\0') return;
  const std::filesystem::path path =
      std::filesystem::path(folder) / ("vials-" + std::to_string(++m_loop->screenshots) + ".png");
  // Written aside and renamed, so whoever waits for the file never reads half of it.
  std::filesystem::path partial = path;
  partial += ".part";
  try {
    WriteFrame(partial.string());
    std::filesystem::rename(partial, path);
    Log::Info("screenshot " + path.string());
  } catch (const std::exception& error) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    Log::Warning(std::string("no screenshot: ") + error.what());
  }
}

}  // namespace vials
