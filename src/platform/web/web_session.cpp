#include "platform/web/web_session.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <variant>
#include <vector>

#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/services/audio.h"
#include "platform/services/haptics.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_devices.h"

namespace vials {

namespace {

// FNV-1a over the bytes of a frame's commands: the same picture twice hashes the same.
struct Hash {
  std::uint64_t value = 1469598103934665603ULL;
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ULL;
  }
  template <typename T>
  void Plain(const T& v) {
    Bytes(&v, sizeof v);
  }
};

void HashCommand(Hash& h, const DrawCommand& c) {
  h.Plain(c.key.layer);
  h.Plain(c.key.z);
  h.Plain(c.key.sortingOrder);
  h.Plain(c.key.hierarchyOrder);
  if (c.clip) {
    h.Plain(c.clip->transform);
    h.Plain(c.clip->width);
    h.Plain(c.clip->height);
    h.Plain(c.clip->bottomCornerRadius);
  }
  h.Plain(c.shape.index());
  std::visit(
      [&h](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        h.Plain(s.transform);
        if constexpr (std::is_same_v<T, SpriteDraw>) {
          h.Plain(s.sprite ? s.sprite->Id() : 0);
          h.Plain(s.width), h.Plain(s.height), h.Plain(s.pivot), h.Plain(s.color), h.Plain(s.preserveAspect);
        } else if constexpr (std::is_same_v<T, LineDraw>) {
          h.Plain(s.from), h.Plain(s.to), h.Plain(s.fromColor), h.Plain(s.toColor), h.Plain(s.width);
          h.Plain(s.roundCaps);
        } else if constexpr (std::is_same_v<T, ParticlesDraw>) {
          h.Plain(s.sprite ? s.sprite->Id() : 0);
          if (!s.particles.empty()) h.Bytes(s.particles.data(), s.particles.size() * sizeof(Particle));
        } else {
          h.Bytes(s.text.data(), s.text.size());
          h.Plain(s.style.size), h.Plain(s.style.color), h.Plain(s.width), h.Plain(s.height), h.Plain(s.pivot);
          h.Bytes(s.style.font.family.data(), s.style.font.family.size());
          h.Plain(s.style.outlineWidth), h.Plain(s.style.shadowOffset), h.Plain(s.style.horizontal);
          h.Plain(s.style.vertical);
        }
      },
      c.shape);
}

}  // namespace

struct WebSession::Loop {
  Scene* scene = nullptr;
  SceneDrawer drawer;
  std::unique_ptr<FrameSurface> frame;
  double last = 0.0;
  std::uint64_t shown = 0;  // hash of the picture on the canvas; 0: none yet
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
  m_loop->shown = 0;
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
          std::vector<DrawCommand> commands = loop.drawer.Collect(drawn, loop.frame->Width(), loop.frame->Height());
          Hash hash;
          for (const DrawCommand& c : commands) HashCommand(hash, c);
          hash.Plain(loop.frame->Width()), hash.Plain(loop.frame->Height());
          if (hash.value == loop.shown) return;  // the same picture: nothing to repaint
          loop.drawer.GetPainter().Paint(*loop.frame, commands);
          loop.shown = hash.value;
          painted = true;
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
