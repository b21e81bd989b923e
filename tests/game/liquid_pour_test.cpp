// The liquid game's pour as a player sees it: at the stream's first frame the source's lip is at
// or below its level surface, for glasses of four to six slots and every fill; the stream
// leaves the lip and lands on the target's surface; the last layer leaves with the mouth
// below the closed end; and no liquid pixel of the tilting glass lies outside the glass, in
// pictures of 540 × 960 and 1080 × 1920.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/flow_game.h"
#include "generation/app_settings.h"
#include "interaction/tube_change_animation_liquid.h"
#include "platform/render/frame_surface.h"
#include "platform/render/painter.h"
#include "platform/render/scene_drawer.h"
#include "presentation/level_controller.h"
#include "presentation/liquid_body.h"
#include "presentation/liquid_surface.h"

namespace vials {
namespace {

using testing::FlowGame;

const Color RED(0.9F, 0.25F, 0.25F);
const Color BLUE(0.2F, 0.4F, 0.95F);

// Tube 0 holds `fill` layers of two colours in turn (its top layer alone of its colour), tube
// 1 is empty, tubes 2 and 3 the rest of each colour: a level that can still be won after the
// move, so no dialog comes up.
LevelModel PourLevel(int capacity, int fill) {
  LevelModel level;
  level.SetTubeSegmentsCount(capacity);
  level.SetTargetTubes(2);
  std::vector<TubeModel> tubes(4);
  for (TubeModel& tube : tubes) tube.SetSegmentTargetCount(capacity);
  int reds = 0, blues = 0;
  for (int i = 0; i < fill; ++i) {
    const bool red = (fill - 1 - i) % 2 == 0;
    tubes[0].Segments().emplace_back(red ? RED : BLUE);
    (red ? reds : blues) += 1;
  }
  for (int i = reds; i < capacity; ++i) tubes[2].Segments().emplace_back(RED);
  for (int i = blues; i < capacity; ++i) tubes[3].Segments().emplace_back(BLUE);
  for (TubeModel& tube : tubes) level.Tubes().push_back(std::move(tube));
  return level;
}

class LiquidPour : public ::testing::Test {
 protected:
  LiquidPour()
      : game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 40); }, {}, GameVariant::Liquid) {
    game.frames->RunFrames(2);
    for (Node* root : game.host->GetScene().Roots()) {
      if (auto* found = root->Object().GetComponentInChildren<TubeChangeAnimationLiquid>()) pour = found;
    }
  }

  void Show(LevelModel level) {
    game.host->Models().SetLevel(std::move(level));
    game.host->GetScene().Find("Level")->GetComponent<LevelController>()->UpdateLevel();
    game.frames->RunFrames(2);
  }
  void Move(int from, int to) {
    game.Click("tube:" + std::to_string(from));
    game.frames->RunFrames(3);
    game.Click("tube:" + std::to_string(to));
  }
  TubeViewLiquid& Source() { return *pour->Proxies().at(0); }
  TubeViewLiquid& Target() { return *pour->Proxies().at(1); }
  LineRenderer& Stream() {
    return *Source().Root()->GetNode().Parent()->Object().GetComponentInChildren<LineRenderer>(true);
  }

  FlowGame game;
  TubeChangeAnimationLiquid* pour = nullptr;
};

TEST_F(LiquidPour, TheStreamStartsWithTheSurfaceAtTheLipAndTheLastLayerLeavesMouthDown) {
  ASSERT_NE(pour, nullptr);
  int pours = 0;
  for (int capacity = 4; capacity <= 6; ++capacity) {
    for (int fill = 1; fill <= capacity; ++fill) {
      SCOPED_TRACE("capacity " + std::to_string(capacity) + ", fill " + std::to_string(fill));
      Show(PourLevel(capacity, fill));
      Move(0, 1);
      ASSERT_TRUE(game.frames->RunUntil([&] { return pour->StreamsRunning() > 0; }, 600)) << "no stream";

      // The stream's first frame: the level surface of the source's liquid at or above its lip.
      const LiquidBody& body = *Source().GetComponent<LiquidBody>();
      const liquid::GlassShape glass = body.Glass();
      ASSERT_EQ(glass.capacity, capacity);
      ASSERT_EQ(Source().Segments().size(), static_cast<std::size_t>(capacity));
      const double tilt = body.Tilt();
      ++pours;
      EXPECT_LE(liquid::LipHeight(glass, tilt), liquid::SurfaceHeight(glass, tilt, fill) + 1e-6) << "tilt " << tilt;
      EXPECT_LE(liquid::LipHeight(glass, tilt), body.Cut().levels.at(static_cast<std::size_t>(fill - 1)) + 1e-3);
      // It leaves the lip, on the side facing the target, and lands on the target's surface.
      const Node& frame = *body.Frame();
      const Point2 lip = liquid::LowestLip(glass, tilt);
      const Vector3 lipWorld = frame.TransformPoint({static_cast<float>(lip.x), static_cast<float>(lip.y), 0.0F});
      const LineRenderer& stream = Stream();
      EXPECT_LT(Vector3::Distance(stream.Position(0), lipWorld), 0.13F);
      EXPECT_NEAR(stream.Position(1).x, stream.Position(0).x, 1e-4F);
      const LiquidBody& target = *Target().GetComponent<LiquidBody>();
      EXPECT_NEAR(stream.Position(1).y, target.SurfaceWorldHeight() + stream.Width() * 0.5F, 0.02F);

      // On through the stream: how far the glass turns, and for the last layer whether its
      // mouth goes below its closed end while the liquid still runs.
      double most = std::abs(tilt);
      bool mouthDown = false;
      while (pour->StreamsRunning() > 0) {
        game.frames->RunFrames(1);
        most = std::max(most, std::abs(body.Tilt()));
        const Vector3 bottom = frame.TransformPoint(Vector3::Zero());
        const Point2 now = liquid::LowestLip(glass, body.Tilt());
        const float lipY = frame.TransformPoint({static_cast<float>(now.x), static_cast<float>(now.y), 0.0F}).y;
        mouthDown = mouthDown || (lipY < bottom.y && body.Cut().liquidArea > 0.0);
      }
      EXPECT_GE(most, liquid::SpillTilt(glass, fill - 1) - 0.5);
      if (fill == 1) {
        EXPECT_GT(most, 90.0) << "the last layer leaves past horizontal";
        EXPECT_TRUE(mouthDown) << "with the mouth below the closed end while it still pours";
      }
      ASSERT_TRUE(game.frames->RunUntil([&] { return pour->PoursInFlight() == 0; }, 600));
    }
  }
  EXPECT_EQ(pours, 3 + 4 + 5 + 6 - 3);
}

// Every frame or so of a pour of a full glass and of one with one layer: the source's liquid
// painted alone and its glass alone; in every row of the picture the liquid's pixels lie within
// the glass's (the glass is convex: its pixels in a row span its inside there).
TEST_F(LiquidPour, NoLiquidPixelLiesOutsideTheGlass) {
  ASSERT_NE(pour, nullptr);
  SceneDrawer drawer;
  Painter painter;
  int checked = 0;
  for (const int fill : {4, 1}) {
    SCOPED_TRACE("fill " + std::to_string(fill));
    Show(PourLevel(4, fill));
    Move(0, 1);
    for (int step = 0; step < 200 && pour->PoursInFlight() > 0; ++step) {
      game.frames->RunFrames(2);
      if (!Source().Root()->ActiveSelf()) continue;
      const float depth = Source().GetComponent<LiquidBody>()->Frame()->WorldPosition().z;
      for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        std::vector<DrawCommand> liquid, glass;
        for (DrawCommand& command : drawer.Collect(game.host->GetScene(), width, height)) {
          if (std::abs(command.key.z - depth) > 1e-4F) continue;
          if (std::holds_alternative<PathDraw>(command.shape)) liquid.push_back(command);
          const auto* sprite = std::get_if<SpriteDraw>(&command.shape);
          if (sprite != nullptr && sprite->sprite && sprite->sprite->Name() == "glass") glass.push_back(command);
        }
        ASSERT_EQ(glass.size(), 1U);
        FrameSurface liquidPicture(width, height), glassPicture(width, height);
        painter.Paint(liquidPicture, liquid, Color::Clear());
        painter.Paint(glassPicture, glass, Color::Clear());
        long liquidPixels = 0;
        for (int y = 0; y < height; ++y) {
          int left = width, right = -1;
          for (int x = 0; x < width; ++x) {
            if (glassPicture.PixelAt(x, y).a > 0.0F) left = std::min(left, x), right = std::max(right, x);
          }
          for (int x = 0; x < width; ++x) {
            if (!(liquidPicture.PixelAt(x, y).a > 0.02F)) continue;
            ++liquidPixels;
            ASSERT_TRUE(x >= left - 1 && x <= right + 1)
                << "liquid at " << x << ", " << y << " beyond the glass's " << left << ".." << right << " in "
                << width << " x " << height << ", step " << step;
          }
        }
        checked += liquidPixels > 0 ? 1 : 0;
      }
    }
  }
  EXPECT_GT(checked, 20) << "pictures with liquid in them";
}

}  // namespace
}  // namespace vials
