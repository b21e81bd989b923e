#pragma once
// DesktopWindow: the SDL window, its renderer and the one streaming texture the frame is
// uploaded to. The frame is drawn at the picture's own pixel size (the drawable's, not the
// window's units, so it is sharp on high-density screens) and copied 1:1 between the bars.
//
// Opening it starts SDL's video; closing it ends SDL altogether, so it is the last SDL object
// to go (after the audio and haptics devices are replaced).

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/desktop/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace vials {

class FrameSurface;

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

  // Copies the frame (the picture's size) into the texture and lays it between the bars.
  void Upload(const FrameSurface& frame);
  void Present();

  bool Vsync() const { return m_vsync; }
  // Presents without waiting for the display (benchmarks).
  void SetVsync(bool on);
  // "opengl", "software", ...
  std::string RendererName() const;

 private:
  void MakeTexture();

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  int m_textureWidth = 0;
  int m_textureHeight = 0;
  Letterbox m_letterbox;
  bool m_vsync = false;
};

}  // namespace vials
