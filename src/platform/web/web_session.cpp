#include "platform/web/web_session.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/audio.h"
#include "platform/services/haptics.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_devices.h"

namespace vials {

struct WebSession::Loop {
  Scene* scene = nullptr;
  SceneDrawer drawer;
  std::unique_ptr<FrameSurface> frame;
  double last = 0.0;
  bool held = false;  // the test hook's pause: no step, no paint
};

namespace {
// The session the page shows, for the test hook's calls.
WebSession* g_shown = nullptr;
}  // namespace

WebSession::WebSession() : m_loop(std::make_unique<Loop>()) {
  AudioDevice::Install(std::make_unique<WebAudioDevice>());
  Haptics::Install(std::make_unique<WebHapticsDevice>());
  int width = 0, height = 0;
  vials_page_picture(&width, &height);
  Resize(width, height);
}

WebSession::~WebSession() {
  if (g_shown == this) g_shown = nullptr;
  emscripten_cancel_main_loop();
  AudioDevice::Install(nullptr);
  Haptics::Install(nullptr);
}

void WebSession::Resize(int width, int height) {
  width = std::clamp(width, 1, FrameSurface::MAX_SIDE);
  height = std::clamp(height, 1, FrameSurface::MAX_SIDE);
  if (m_loop->frame && m_loop->frame->Width() == width && m_loop->frame->Height() == height) return;
  m_loop->frame = std::make_unique<FrameSurface>(width, height);
  m_loop->drawer.GetPainter().Invalidate();  // a resized canvas has lost its picture
}

int WebSession::Width() const { return m_loop->frame->Width(); }
int WebSession::Height() const { return m_loop->frame->Height(); }

void WebSession::Run(Scene& scene) {
  m_loop->scene = &scene;
  m_loop->last = emscripten_get_now();
  g_shown = this;
  emscripten_request_animation_frame_loop(
      [](double now, void* data) -> EM_BOOL {
        Loop& loop = *static_cast<Loop*>(data);
        if (loop.held) {
          loop.last = now;  // the game's clock stands still meanwhile
          return EM_TRUE;
        }
        const double frameTime = std::clamp((now - loop.last) / 1000.0, 0.0, FrameClock::MAX_FRAME_TIME);
        loop.last = now;
        const double start = emscripten_get_now();
        bool painted = false;
        loop.scene->SetDrawer([&loop, &painted](Scene& drawn) {
          // Only the rectangles whose picture changed are painted again; none when nothing did.
          painted = !loop.drawer.DrawChanges(drawn, *loop.frame).empty();
        });
        AudioDevice::Current().Advance(frameTime);
        loop.scene->Step(frameTime);
        loop.scene->SetDrawer({});
        vials_page_frame_done(emscripten_get_now() - start, painted ? 1 : 0);
        return EM_TRUE;
      },
      m_loop.get());
}

void WebSession::HoldShown(bool held) {
  if (g_shown != nullptr) g_shown->m_loop->held = held;
}

void WebSession::RepaintShown() {
  if (g_shown == nullptr || g_shown->m_loop->scene == nullptr) return;
  Loop& loop = *g_shown->m_loop;
  loop.drawer.Draw(*loop.scene, *loop.frame);
}

}  // namespace vials

// The test hook's window.vials.hold and .repaint: a test compares the picture the frames'
// repaints of their changes left on the canvas with the same picture painted whole.
extern "C" EMSCRIPTEN_KEEPALIVE void vials_hold(int held) { vials::WebSession::HoldShown(held != 0); }
extern "C" EMSCRIPTEN_KEEPALIVE void vials_repaint() { vials::WebSession::RepaintShown(); }
