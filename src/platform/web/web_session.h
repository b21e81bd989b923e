#pragma once
// WebSession: the game in a page. It installs the browser's sound and vibration, and runs a
// scene's frames on requestAnimationFrame: the measured frame time (clamped like the window's),
// the audio clock, Scene::Step, and a repaint of only what changed on the canvas. A hidden page
// gets no animation frames, so the game sleeps.

#include <cstdint>
#include <functional>
#include <memory>

namespace vials {

class Scene;

class WebSession {
 public:
  WebSession();
  ~WebSession();
  WebSession(const WebSession&) = delete;
  WebSession& operator=(const WebSession&) = delete;

  // Starts the frame loop and returns; the page calls back every animation frame.
  void Run(Scene& scene);
  // The picture changed size (the page was resized or turned): the next frame repaints.
  void Resize(int width, int height);
  int Width() const;
  int Height() const;

  // For the page's test hook, on the session shown: its frames stop (no step, no paint, the
  // game's clock standing still) or go on; its picture is painted again whole.
  static void HoldShown(bool held);
  static void RepaintShown();

 private:
  struct Loop;
  std::unique_ptr<Loop> m_loop;
};

}  // namespace vials
