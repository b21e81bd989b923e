#include "platform/desktop/desktop_window.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>

#include "platform/base/log.h"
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

// Pixel formats Cairo's ARGB32 can paint straight into: a native-endian 32-bit word with red,
// green and blue in its three low bytes (the top byte is alpha, or ignored).
bool CairoCanPaint(Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }

// The window surface without a graphics device; VIALS_PRESENT=texture or surface overrides.
DesktopWindow::Path ChoosePath() {
  const char* chosen = std::getenv("VIALS_PRESENT");
  const std::string name = chosen != nullptr ? chosen : "";
  if (name == "texture") return DesktopWindow::Path::Texture;
  if (name == "surface") return DesktopWindow::Path::WindowSurface;
  if (!name.empty()) Log::Warning("VIALS_PRESENT=" + name + " is neither texture nor surface; choosing by the machine");
  return HasGpu() ? DesktopWindow::Path::Texture : DesktopWindow::Path::WindowSurface;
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
    m_path = ChoosePath();
    if (m_path == Path::WindowSurface && !CairoCanPaint(SDL_GetWindowPixelFormat(m_window))) {
      Log::Info(std::string("the window's pixels are ") + SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(m_window)) +
                ", not 32-bit RGB: the frame goes through a texture");
      m_path = Path::Texture;
    }
    if (m_path == Path::Texture) OpenRenderer();
  }
  if (m_window == nullptr || (m_path == Path::Texture && m_renderer == nullptr)) {
    const std::string why = SDL_GetError();
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    SDL_Quit();
    throw NoDisplayError("cannot open the game window (" + why + ")");
  }
  SDL_SetWindowMinimumSize(m_window, MIN_WIDTH, MIN_HEIGHT);
  UpdateLayout();
  AcquireFrame();
  SDL_ShowWindow(m_window);
}

void DesktopWindow::OpenRenderer() {
  m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_PRESENTVSYNC);
  // no accelerated renderer (or none with vsync): the software one always works
  if (m_renderer == nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
  SDL_RendererInfo info;
  m_vsync = m_renderer != nullptr && SDL_GetRendererInfo(m_renderer, &info) == 0 &&
            (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

DesktopWindow::~DesktopWindow() {
  m_frame.reset();
  if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
  if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
  SDL_DestroyWindow(m_window);
  SDL_Quit();
}

void DesktopWindow::PixelSize(int& width, int& height) const {
  const int status = m_renderer != nullptr ? SDL_GetRendererOutputSize(m_renderer, &width, &height)
                                           : (SDL_GetWindowSizeInPixels(m_window, &width, &height), 0);
  if (status != 0 || width <= 0 || height <= 0) SDL_GetWindowSize(m_window, &width, &height);
}

bool DesktopWindow::UpdateLayout() {
  int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
  PixelSize(pixelWidth, pixelHeight);
  if (m_path == Path::WindowSurface) {
    // A resize renews the window's surface, and with it the frame's pixels: painted afresh.
    m_frame.reset();
    m_surface = nullptr;
    if (SDL_Surface* surface = SDL_GetWindowSurface(m_window)) {
      pixelWidth = surface->w;
      pixelHeight = surface->h;
    }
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
  if (m_renderer == nullptr) return;
  if (m_texture != nullptr && m_textureWidth == m_letterbox.width && m_textureHeight == m_letterbox.height) return;
  if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
  // ARGB8888 is a native-endian 32-bit word, as Cairo's ARGB32: the frame's bytes go in as they are.
  m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m_letterbox.width,
                                m_letterbox.height);
  m_textureWidth = m_texture != nullptr ? m_letterbox.width : 0;
  m_textureHeight = m_texture != nullptr ? m_letterbox.height : 0;
  if (m_texture != nullptr) SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
}

bool DesktopWindow::AcquireFrame() {
  if (m_path == Path::Texture) {
    MakeTexture();
    if (m_frame && m_frame->Width() == m_letterbox.width && m_frame->Height() == m_letterbox.height) return false;
    m_frame = std::make_unique<FrameSurface>(m_letterbox.width, m_letterbox.height);
    m_presentWhole = true;
    return true;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(m_window);
  if (m_frame && surface == m_surface && surface != nullptr && surface->w == m_surfaceWidth &&
      surface->h == m_surfaceHeight && surface->pitch == m_surfacePitch) {
    return false;
  }
  m_frame.reset();
  m_surface = surface;
  const bool fits = surface != nullptr && surface->pixels != nullptr && CairoCanPaint(surface->format->format) &&
                    m_letterbox.x + m_letterbox.width <= surface->w && m_letterbox.y + m_letterbox.height <= surface->h;
  if (!fits) {
    // No surface to paint into for now (the window is being remade): paint aside until there is.
    if (surface == nullptr) Log::Warning(std::string("no window surface: ") + SDL_GetError());
    m_surface = nullptr;
    m_frame = std::make_unique<FrameSurface>(m_letterbox.width, m_letterbox.height);
    return true;
  }
  m_surfaceWidth = surface->w;
  m_surfaceHeight = surface->h;
  m_surfacePitch = surface->pitch;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));  // the bars
  auto* pixels = static_cast<unsigned char*>(surface->pixels) + static_cast<std::ptrdiff_t>(m_letterbox.y) * surface->pitch +
                 static_cast<std::ptrdiff_t>(m_letterbox.x) * 4;
  m_frame = std::make_unique<FrameSurface>(pixels, m_letterbox.width, m_letterbox.height, surface->pitch);
  m_presentWhole = true;
  return true;
}

void DesktopWindow::Upload(std::span<const PixelRect> changed) {
  if (m_path == Path::WindowSurface || (changed.empty() && !m_presentWhole)) return;
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  if (m_texture == nullptr || !m_frame) return;
  cairo_surface_t* surface = m_frame->Surface();
  cairo_surface_flush(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const PixelRect whole{0, 0, std::min(m_frame->Width(), m_textureWidth), std::min(m_frame->Height(), m_textureHeight)};
  auto upload = [&](const PixelRect& rect) {
    const PixelRect area = rect.Intersection(whole);
    if (area.Empty()) return;
    const SDL_Rect to{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
    SDL_UpdateTexture(m_texture, &to, pixels + static_cast<std::ptrdiff_t>(area.y0) * stride + static_cast<std::ptrdiff_t>(area.x0) * 4,
                      stride);
  };
  if (m_presentWhole) {
    upload(whole);
  } else {
    for (const PixelRect& rect : changed) upload(rect);
  }
  const SDL_Rect area{0, 0, whole.x1, whole.y1};
  const SDL_Rect to{m_letterbox.x, m_letterbox.y, whole.x1, whole.y1};
  SDL_RenderCopy(m_renderer, m_texture, &area, &to);
}

void DesktopWindow::Present(std::span<const PixelRect> changed) {
  if (changed.empty() && !m_presentWhole) return;
  if (m_path == Path::Texture) {
    SDL_RenderPresent(m_renderer);
    m_presentWhole = false;
    return;
  }
  if (m_surface == nullptr) return;  // painting aside: nothing to show yet
  int status = 0;
  if (m_presentWhole) {
    status = SDL_UpdateWindowSurface(m_window);
  } else {
    m_rects.clear();
    for (const PixelRect& rect : changed) {
      m_rects.push_back({m_letterbox.x + rect.x0, m_letterbox.y + rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0});
    }
    status = SDL_UpdateWindowSurfaceRects(m_window, m_rects.data(), static_cast<int>(m_rects.size()));
  }
  m_presentWhole = false;
  if (status != 0) {
    // The surface went (a resize on its way): the next frame takes the new one and paints it whole.
    m_frame.reset();
    m_surface = nullptr;
  }
}

void DesktopWindow::SetVsync(bool on) {
  if (m_renderer != nullptr && SDL_RenderSetVSync(m_renderer, on ? 1 : 0) == 0) m_vsync = on;
}

std::string DesktopWindow::RendererName() const {
  if (m_path == Path::WindowSurface) return "window-surface";
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(m_renderer, &info) != 0 || info.name == nullptr) return "unknown";
  return info.name;
}

}  // namespace vials
