#include "platform/desktop/desktop_window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "platform/render/frame_surface.h"

namespace vials {

namespace {

constexpr int MIN_WIDTH = Letterbox::ASPECT_WIDTH * 16;
constexpr int MIN_HEIGHT = Letterbox::ASPECT_HEIGHT * 16;
// room left on a small display for the title bar and the panels the usable area may not count
constexpr int DISPLAY_MARGIN = 48;

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The default size, or a smaller 9:16 one where the display is too small for it.
void DefaultSize(int& width, int& height) {
  width = WindowSettings::DEFAULT_WIDTH;
  height = WindowSettings::DEFAULT_HEIGHT;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
  const int room = usable.h - DISPLAY_MARGIN;
  if (room >= height || room < MIN_HEIGHT) return;
  height = room;
  width = height * Letterbox::ASPECT_WIDTH / Letterbox::ASPECT_HEIGHT;
}

// Whether the machine shows a graphics device. Without one a GL renderer is Mesa's CPU
// rasteriser: some 90 MB more resident memory and a slower present than SDL's own software
// renderer for what is one 1:1 copy of a frame Cairo has already drawn.
bool HasGpu() {
#ifdef __linux__
  std::error_code ignored;
  return std::filesystem::exists("/dev/dri", ignored) || std::filesystem::exists("/dev/nvidia0", ignored);
#else
  return true;
#endif
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowSettings& settings) {
  // Without a display server SDL would try the console's framebuffer drivers and take long to
  // fail; an explicit SDL_VIDEODRIVER is left to try.
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !EnvSet("SDL_VIDEODRIVER")) {
    throw NoDisplayError("no display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not set)");
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // the click that brings the window forward is a tap on the board too
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, settings.title.c_str());
  if (!HasGpu()) {
    // (environment variables of the same names still win over these)
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string why = SDL_GetError();
    SDL_Quit();
    throw NoDisplayError("no display to open the game window on (" + why + ")");
  }

  int width = settings.width, height = settings.height;
  if (width <= 0 || height <= 0) DefaultSize(width, height);
  m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (m_window != nullptr) {
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    // no accelerated renderer (or none with vsync): the software one always works
    if (m_renderer == nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (m_window == nullptr || m_renderer == nullptr) {
    const std::string why = SDL_GetError();
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    SDL_Quit();
    throw NoDisplayError("cannot open the game window (" + why + ")");
  }
  SDL_SetWindowMinimumSize(m_window, MIN_WIDTH, MIN_HEIGHT);
  SDL_RendererInfo info;
  m_vsync = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  UpdateLayout();
  MakeTexture();
  SDL_ShowWindow(m_window);
}

DesktopWindow::~DesktopWindow() {
  if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
  SDL_DestroyRenderer(m_renderer);
  SDL_DestroyWindow(m_window);
  SDL_Quit();
}

bool DesktopWindow::UpdateLayout() {
  int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
  if (SDL_GetRendererOutputSize(m_renderer, &pixelWidth, &pixelHeight) != 0) {
    pixelWidth = windowWidth;
    pixelHeight = windowHeight;
  }
  const Letterbox before = m_letterbox;
  m_letterbox = Letterbox::Fit(windowWidth, windowHeight, pixelWidth, pixelHeight);
  return m_letterbox.width != before.width || m_letterbox.height != before.height;
}

int DesktopWindow::RefreshRate() const {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

void DesktopWindow::MakeTexture() {
  if (m_texture != nullptr && m_textureWidth == m_letterbox.width && m_textureHeight == m_letterbox.height) return;
  if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
  // ARGB8888 is a native-endian 32-bit word, as Cairo's ARGB32: the frame's bytes go in as they are.
  m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m_letterbox.width,
                                m_letterbox.height);
  m_textureWidth = m_texture != nullptr ? m_letterbox.width : 0;
  m_textureHeight = m_texture != nullptr ? m_letterbox.height : 0;
  if (m_texture != nullptr) SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
}

void DesktopWindow::Upload(const FrameSurface& frame) {
  MakeTexture();
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  if (m_texture == nullptr) return;
  cairo_surface_t* surface = frame.Surface();
  cairo_surface_flush(surface);
  const int width = std::min(frame.Width(), m_textureWidth);
  const int height = std::min(frame.Height(), m_textureHeight);
  const SDL_Rect area{0, 0, width, height};
  SDL_UpdateTexture(m_texture, &area, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
  const SDL_Rect to{m_letterbox.x, m_letterbox.y, width, height};
  SDL_RenderCopy(m_renderer, m_texture, &area, &to);
}

void DesktopWindow::Present() { SDL_RenderPresent(m_renderer); }

void DesktopWindow::SetVsync(bool on) {
  if (SDL_RenderSetVSync(m_renderer, on ? 1 : 0) == 0) m_vsync = on;
}

std::string DesktopWindow::RendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(m_renderer, &info) != 0 || info.name == nullptr) return "unknown";
  return info.name;
}

}  // namespace vials
