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
};

WebSession::WebSession() : m_loop(std::make_unique<Loop>()) {
  AudioDevice::Install(std::make_unique<WebAudioDevice>());
  Haptics::Install(std::make_unique<WebHapticsDevice>());
  int width = 0, height = 0;
  vials_page_picture(&width, &height);
  Resize(width, height);
}

WebSession::~WebSession() {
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
  emscripten_request_animation_frame_loop(
      [](double now, void* data) -> EM_BOOL {
        Loop& loop = *static_cast<Loop*>(data);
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

}  // namespace vials
