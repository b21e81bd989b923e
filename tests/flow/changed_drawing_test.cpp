// A played level drawn two ways every frame: only what changed, into one frame kept from frame
// to frame as the window keeps it, and whole, into a fresh frame. The two must agree pixel for
// pixel through moves, a burst, the dialogs fading and the confetti, and a frame with nothing
// moving must paint nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "render_output.h"
#include "e2e/level_solver.h"
#include "flow/flow_game.h"
#include "platform/base/random.h"
#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"

namespace vials {
namespace {

using testing::FlowGame;

class TwoWayDrawing {
 public:
  explicit TwoWayDrawing(Scene& scene) : m_scene(scene) {
    scene.SetDrawer([this](Scene& drawn) { DrawBoth(drawn); });
  }
  ~TwoWayDrawing() { m_scene.SetDrawer({}); }

  int Frames() const { return m_frames; }
  int Mismatches() const { return m_mismatches; }
  int FirstMismatch() const { return m_firstMismatch; }
  int UnpaintedFrames() const { return m_unpainted; }
  double PaintedShare() const { return m_lastShare; }
  // The largest share of the frame one frame painted since the last call.
  double TakeLargestShare() { return std::exchange(m_largestShare, 0.0); }

 private:
  void DrawBoth(Scene& scene) {
    ++m_frames;
    long long painted = 0;
    for (const PixelRect& rect : m_changes.DrawChanges(scene, m_kept)) painted += rect.Area();
    m_whole.Draw(scene, m_fresh);
    m_lastShare = static_cast<double>(painted) / (m_kept.Width() * m_kept.Height());
    m_largestShare = std::max(m_largestShare, m_lastShare);
    m_unpainted += painted == 0 ? 1 : 0;
    if (Differs()) {
      if (m_mismatches++ == 0) {
        m_firstMismatch = m_frames;
        m_kept.WritePng(testing::RenderOutput("changed-drawing-kept.png"));
        m_fresh.WritePng(testing::RenderOutput("changed-drawing-whole.png"));
      }
    }
  }

  bool Differs() const {
    const auto* a = cairo_image_surface_get_data(m_kept.Surface());
    const auto* b = cairo_image_surface_get_data(m_fresh.Surface());
    const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(m_kept.Surface())) * m_kept.Height();
    return std::memcmp(a, b, bytes) != 0;
  }

  Scene& m_scene;
  SceneDrawer m_changes;
  SceneDrawer m_whole;
  FrameSurface m_kept{FlowGame::WIDTH, FlowGame::HEIGHT};
  FrameSurface m_fresh{FlowGame::WIDTH, FlowGame::HEIGHT};
  int m_frames = 0;
  int m_mismatches = 0;
  int m_firstMismatch = 0;
  int m_unpainted = 0;
  double m_lastShare = 0.0;
  double m_largestShare = 0.0;
};

TEST(ChangedDrawing, AgreesWithWholeFramesThroughMovesABurstDialogsAndConfetti) {
  Random::Seed(18);  // one generated level: its solution's moves overlap as the waits below expect
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 3); });
  TwoWayDrawing drawing(game.host->GetScene());
  game.frames->RunFrames(3);
  EXPECT_DOUBLE_EQ(drawing.TakeLargestShare(), 1.0) << "the first frame is painted whole";

  // Nothing moves on a generated level before the first tap: nothing is painted.
  game.Wait(0.5);
  EXPECT_EQ(drawing.PaintedShare(), 0.0);
  EXPECT_LT(drawing.TakeLargestShare(), 0.01);

  const auto solution = test::Solve(test::ReadSolverLevel(nlohmann::json::parse(*game.host->DumpLevel())));
  ASSERT_TRUE(solution);
  for (std::size_t i = 0; i < solution->size(); ++i) {
    const auto [from, to] = (*solution)[i];
    game.Click("tube:" + std::to_string(from));
    game.Click("tube:" + std::to_string(to));
    // A move overlaps the next one's flight where the two share no tube.
    const bool apart = i + 1 < solution->size() && (*solution)[i + 1].first != from &&
                       (*solution)[i + 1].first != to && (*solution)[i + 1].second != from &&
                       (*solution)[i + 1].second != to;
    game.Wait(apart ? 0.3 : 0.8);  // a move lands within 0.8 s; the win's dialog comes a second later
  }
  EXPECT_LT(drawing.TakeLargestShare(), 0.5) << "moves and bursts repaint a part of the board";

  game.Wait(1.5);  // the congratulations fade in with confetti
  ASSERT_TRUE(game.Has("next"));
  game.Wait(1.0);
  game.Click("next");
  game.Wait(1.0);  // the dialog fades out; the next level comes in
  game.Click("menu");
  game.Wait(0.6);
  game.Click("menu.close");
  game.Wait(0.6);

  EXPECT_EQ(drawing.Mismatches(), 0) << "first at frame " << drawing.FirstMismatch() << " of " << drawing.Frames()
                                     << "; see render_output/changed-drawing-*.png";
  EXPECT_GT(drawing.UnpaintedFrames(), 20);
}

}  // namespace
}  // namespace vials
