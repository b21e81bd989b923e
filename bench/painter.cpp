// Drawing one 1080 × 1920 frame. The target: the level frame (12 tubes of 6 balls over a
// background, 300 particles, 10 labels) in under 8 ms, and a frame where one thing moved,
// painted as changes, in under 3 ms. The reference cases show what the
// caches save: balls drawn as gradients every frame against blitted, and a full-screen
// gradient against its cached rasterisation.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/art_paint.h"
#include "art/art_preview.h"
#include "platform/base/random.h"
#include "platform/render/camera.h"
#include "platform/render/painter.h"

namespace vials {
namespace {

const SpriteLibrary& Library() {
  static const SpriteLibrary library = [] {
    SpriteLibrary l;
    RegisterArt(l);
    return l;
  }();
  return library;
}

// 1 background and 12 glass sprites, 72 balls in 8 colours, 300 particles (200 soft sparks, 100
// turning confetti pieces) and 10 labels.
std::vector<DrawCommand> LevelFrame() {
  const SpriteLibrary& library = Library();
  const OrthographicCamera camera{{0, 0}, 8, 1080, 1920};
  const Affine world = camera.WorldToScreenTransform();
  const CanvasScale canvas = CanvasScale::Fit(1080, 1920);
  const auto& palette = art::PreviewPalette();
  RandomStream random(3);
  std::vector<DrawCommand> commands;
  commands.push_back({{0, 10.0F}, std::nullopt,
                      SpriteDraw{library.Get("background_ocean"), canvas.canvasToScreen * Affine::Translation(540, 960),
                                 1080, 1920}});
  for (int t = 0; t < 12; ++t) {
    const double x = (t % 6 - 2.5) * 1.28;
    const double y = t < 6 ? 1.2 : -4.4;
    const Affine glass = world * Affine::Translation(x, y + 2.2);
    commands.push_back({{0, 0.0F, 0, t}, std::nullopt, SpriteDraw{library.Get(art::GLASS), glass, 0.92, 4.46}});
    for (int i = 0; i < 6; ++i) {
      const Color color = palette[static_cast<std::size_t>(random.Below(static_cast<int>(palette.size())))];
      const Affine ball = world * Affine::Translation(x, y + 0.4 + 0.66 * i);
      commands.push_back({{0, 1.0F, 0, t}, std::nullopt, SpriteDraw{library.Get(art::BALL), ball, 0.64, 0.64, {0.5, 0.5}, color}});
    }
  }
  ParticlesDraw sparks{world, library.Get(art::PARTICLE), {}};
  for (int i = 0; i < 200; ++i) {
    const double angle = random.Value() * 2 * art::PI;
    const double r = 0.3 + 1.3 * random.Value();
    sparks.particles.push_back({{-3.2 + std::cos(angle) * r, 6 + std::sin(angle) * r},
                                0.08 + 0.2 * random.Value(), 0, palette[0].WithAlpha(0.3F + 0.7F * random.Value())});
  }
  commands.push_back({{0, -1.0F}, std::nullopt, sparks});
  ParticlesDraw paper{world, library.Get(art::CONFETTI), {}};
  for (int i = 0; i < 100; ++i) {
    paper.particles.push_back({{(random.Value() - 0.5) * 8.6, 4.5 + random.Value() * 3.2}, 0.22 + 0.1 * random.Value(),
                               random.Value() * 2 * art::PI, palette[static_cast<std::size_t>(i) % palette.size()]});
  }
  commands.push_back({{0, -1.0F}, std::nullopt, paper});
  TextStyle style;
  style.font = art::RoundedFont();
  style.size = 44;
  for (int i = 0; i < 10; ++i) {
    commands.push_back({{1}, std::nullopt,
                        TextDraw{canvas.canvasToScreen * Affine::Translation(540, 1800 - 170.0 * i),
                                 i == 0 ? "Level 12" : "Label " + std::to_string(i), style, 600, 90}});
  }
  return commands;
}

void BM_LevelFrame(benchmark::State& state) {
  const std::vector<DrawCommand> commands = LevelFrame();
  Painter painter;
  FrameSurface frame;
  painter.Paint(frame, commands);  // the first frame rasterises; the ones measured blit
  for (auto _ : state) {
    painter.Paint(frame, commands);
    benchmark::ClobberMemory();
  }
  state.counters["commands"] = static_cast<double>(commands.size());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The art preview: glass backs and fronts, masked liquid, a tilted tube, UI and text.
void BM_PreviewFrame(benchmark::State& state) {
  const std::vector<DrawCommand> commands = art::PreviewFrame(Library());
  Painter painter;
  FrameSurface frame;
  painter.Paint(frame, commands);
  for (auto _ : state) {
    painter.Paint(frame, commands);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PreviewFrame)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The preview with one command in the middle of the list moving to and fro, painted through
// PaintChanges: what a frame with one thing in flight costs. Target: under 3 ms.
void BM_PreviewFrameOneChange(benchmark::State& state) {
  const std::vector<DrawCommand> still = art::PreviewFrame(Library());
  std::vector<DrawCommand> moved = still;
  DrawCommand& mover = moved[moved.size() / 2];
  std::visit([](auto& shape) { shape.transform = Affine::Translation(12, -7) * shape.transform; }, mover.shape);
  Painter painter;
  FrameSurface frame;
  painter.PaintChanges(frame, still, Color::Black());
  bool flip = false;
  double painted = 0;
  for (auto _ : state) {
    flip = !flip;
    for (const PixelRect& rect : painter.PaintChanges(frame, flip ? moved : still, Color::Black())) {
      painted += static_cast<double>(rect.Area());
    }
    benchmark::ClobberMemory();
  }
  state.counters["painted_fraction"] =
      painted / static_cast<double>(state.iterations()) / (frame.Width() * static_cast<double>(frame.Height()));
}
BENCHMARK(BM_PreviewFrameOneChange)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// A first frame: every picture rasterised from nothing.
void BM_LevelFrameCold(benchmark::State& state) {
  const std::vector<DrawCommand> commands = LevelFrame();
  FrameSurface frame;
  for (auto _ : state) {
    Painter painter;
    painter.Paint(frame, commands);
  }
}
BENCHMARK(BM_LevelFrameCold)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// [reference] 72 balls drawn with their radial gradients every frame, without the cache.
void BM_BallsDrawnEachFrame(benchmark::State& state) {
  const SpriteRef& ball = Library().Get(art::BALL);
  FrameSurface frame;
  cairo_t* cr = cairo_create(frame.Surface());
  for (auto _ : state) {
    for (int i = 0; i < 72; ++i) {
      cairo_save(cr);
      cairo_translate(cr, 60 + (i % 12) * 80, 300 + (i / 12) * 200);
      ball->Render(cr, 77, 77, art::PreviewPalette()[static_cast<std::size_t>(i) % 8]);
      cairo_restore(cr);
    }
    cairo_surface_flush(frame.Surface());
  }
  cairo_destroy(cr);
}
BENCHMARK(BM_BallsDrawnEachFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BallsBlitted(benchmark::State& state) {
  const SpriteRef& ball = Library().Get(art::BALL);
  std::vector<DrawCommand> commands;
  for (int i = 0; i < 72; ++i) {
    commands.push_back({{}, std::nullopt,
                        SpriteDraw{ball, PixelPlacement(98 + (i % 12) * 80, 338 + (i / 12) * 200), 77, 77, {0.5, 0.5},
                                   art::PreviewPalette()[static_cast<std::size_t>(i) % 8]}});
  }
  Painter painter;
  FrameSurface frame;
  painter.Paint(frame, commands, Color::Clear());
  for (auto _ : state) painter.Paint(frame, commands, Color::Clear());
}
BENCHMARK(BM_BallsBlitted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// [reference] a full-screen background drawn every frame, against its cached picture.
void BM_BackgroundDrawnEachFrame(benchmark::State& state) {
  const SpriteRef& background = Library().Get("background_ocean");
  FrameSurface frame;
  cairo_t* cr = cairo_create(frame.Surface());
  for (auto _ : state) {
    background->Render(cr, 1080, 1920, Color::White());
    cairo_surface_flush(frame.Surface());
  }
  cairo_destroy(cr);
}
BENCHMARK(BM_BackgroundDrawnEachFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BackgroundBlitted(benchmark::State& state) {
  const DrawCommand command{{}, std::nullopt,
                            SpriteDraw{Library().Get("background_ocean"), PixelPlacement(540, 960), 1080, 1920}};
  Painter painter;
  FrameSurface frame;
  painter.Paint(frame, std::span(&command, 1));
  for (auto _ : state) painter.Paint(frame, std::span(&command, 1));
}
BENCHMARK(BM_BackgroundBlitted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vials

BENCHMARK_MAIN();
