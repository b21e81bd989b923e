#pragma once
// DesktopWindow: the SDL window and the frame painted for it, at the picture's own pixel size
// (the drawable's, not the window's units, so it is sharp on high-density screens), between
// the bars. Two ways to show it, chosen when the window opens:
//   - the window surface (no graphics device): the frame is the window's own pixels, painted
//     in place; presenting hands the changed rectangles to the display, with no copy at all;
//   - a texture (a graphics device): the frame is an image of its own; its changed rectangles
//     are copied into one streaming texture, which the renderer lays between the bars and
//     presents in step with the display.
// VIALS_PRESENT=texture or VIALS_PRESENT=surface picks one by hand (to compare them).
//
// Opening it starts SDL's video; closing it ends SDL altogether, so it is the last SDL object
// to go (after the audio and haptics devices are replaced).

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/desktop/letterbox.h"
#include "platform/render/damage.h"
#include "platform/render/frame_surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace vials {

// No display to open a window on. The message says why, in one line.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowSettings {
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;

  std::string title = "Vials";
  // window size in the display's units; 0: 540 × 960, made smaller to fit a small display
  int width = 0;
  int height = 0;
};

class DesktopWindow {
 public:
  // Throws NoDisplayError when neither DISPLAY nor WAYLAND_DISPLAY is set (unless
  // SDL_VIDEODRIVER names a driver to try) or SDL cannot open video or the window.
  explicit DesktopWindow(const WindowSettings& settings);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Measures the drawable again (after a resize or a move to another display); true when the
  // picture's pixel size changed.
  bool UpdateLayout();
  const Letterbox& Picture() const { return m_letterbox; }
  // The display's refresh rate in hertz, 60 when it does not say.
  int RefreshRate() const;

  enum class Path { WindowSurface, Texture };
  Path PresentPath() const { return m_path; }

  // Makes the frame ready for this frame's painting: true when it is new or its pixels are
  // lost (a new window surface after a resize), so the whole picture must be painted.
  bool AcquireFrame();
  // The frame, the picture's size; valid until the next AcquireFrame.
  FrameSurface& Frame() { return *m_frame; }

  // Copies the frame's changed rectangles to where they are shown (texture path; the window
  // surface needs no copy) and lays the picture between the bars.
  void Upload(std::span<const PixelRect> changed);
  // Shows the changed rectangles; with none, nothing is presented.
  void Present(std::span<const PixelRect> changed);
  // The next present shows the whole window again (it was exposed).
  void PresentWholeNext() { m_presentWhole = true; }

  bool Vsync() const { return m_vsync; }
  // Presents without waiting for the display (benchmarks).
  void SetVsync(bool on);
  // "window-surface", or the texture path's renderer: "opengl", "software", ...
  std::string RendererName() const;

 private:
  void OpenRenderer();
  void MakeTexture();
  void PixelSize(int& width, int& height) const;

  SDL_Window* m_window = nullptr;
  Path m_path = Path::Texture;
  // texture path
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  int m_textureWidth = 0;
  int m_textureHeight = 0;
  // window-surface path: the surface the frame lies over
  SDL_Surface* m_surface = nullptr;
  int m_surfaceWidth = 0;
  int m_surfaceHeight = 0;
  int m_surfacePitch = 0;
  std::vector<SDL_Rect> m_rects;  // the changed rectangles in window pixels, reused

  std::unique_ptr<FrameSurface> m_frame;
  Letterbox m_letterbox;
  bool m_vsync = false;
  bool m_presentWhole = true;
};

}  // namespace vials
