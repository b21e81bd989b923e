// A tilting source's liquid leans as a body, and still fills its glass: sampled along both
// inner walls from the floor to just under the surface, every point lies on a layer, while the
// lean is at its largest and while it settles after the tube stands up again.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow_game.h"
#include "generation/app_settings.h"
#include "interaction/liquid_effects.h"
#include "platform/render/sprite_renderer.h"
#include "presentation/tube_segment_views.h"
#include "presentation/tube_views.h"

namespace vials {
namespace {

using testing::FlowGame;

// Whether the world point lies on the picture of an active renderer.
bool Covers(const SpriteRenderer& renderer, const Vector3& world) {
  if (!renderer.Object().ActiveInHierarchy() || !renderer.Enabled()) return false;
  const Vector3 p = renderer.GetNode().InverseTransformPoint(world);
  const float u = p.x / renderer.Size().x + renderer.Pivot().x;
  const float v = p.y / renderer.Size().y + renderer.Pivot().y;
  return u >= 0.0F && u <= 1.0F && v >= 0.0F && v <= 1.0F;
}

// The lean of the liquid from the glass's axis, in degrees.
float LeanDegrees(const TubeViewBase& proxy) {
  const auto* layer = proxy.Segments().empty() ? nullptr : dynamic_cast<const TubeSegmentViewLiquid*>(proxy.Segments()[0].Get());
  if (layer == nullptr || !layer->Renderer()) return 0.0F;
  const Quaternion glass = proxy.Root()->GetNode().WorldRotation();
  const float z = (Quaternion::Inverse(glass) * layer->Renderer()->GetNode().WorldRotation()).EulerAngles().z;
  return z > 180.0F ? 360.0F - z : z;
}

// Every sample along both inner walls, from the floor to under the surface, lies on a layer.
void ExpectGlassFilled(const TubeViewBase& proxy, const std::string& when) {
  // The glass's own frame: the tube's root stands on the liquid's floor.
  const Node& glass = proxy.Root()->GetNode();
  // The surface on the axis: the highest layer's top edge.
  float surface = 0.0F;
  for (const auto& segment : proxy.Segments()) {
    const auto* layer = dynamic_cast<const TubeSegmentViewLiquid*>(segment.Get());
    if (layer == nullptr || !layer->Root()->ActiveSelf()) continue;
    const float pivot = layer->Pivot() ? layer->Pivot()->LocalPosition().y : 0.0F;
    surface = std::max(surface, layer->Root()->GetNode().LocalPosition().y + proxy.SegmentHeight() * (pivot + 1.0F));
  }
  ASSERT_GT(surface, proxy.SegmentHeight()) << when;
  const float wall = 0.38F;  // just inside the glass's inner walls
  // A leaning surface stands lower at one wall than on the axis.
  const float top = surface - wall * std::tan(LeanDegrees(proxy) * 0.0174533F) - 0.05F;
  for (const float x : {-wall, wall}) {
    for (float y = 0.5F; y < top; y += 0.05F) {
      const Vector3 world = glass.TransformPoint({x, y, 0.0F});
      bool covered = false;
      for (const auto& segment : proxy.Segments()) {
        const auto* layer = dynamic_cast<const TubeSegmentViewLiquid*>(segment.Get());
        covered = covered || (layer != nullptr && layer->Renderer() && Covers(*layer->Renderer(), world));
      }
      EXPECT_TRUE(covered) << when << ": nothing covers the glass at x " << x << ", y " << y;
      if (!covered) return;
    }
  }
}

TEST(LiquidLean, ALeaningLiquidFillsItsGlassFromWallToWall) {
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 111); }, {},
                GameVariant::Liquid);
  game.frames->RunFrames(2);
  // The fullest tube onto an empty one: always a move.
  const auto& tubes = game.host->Models().Level().Tubes();
  std::size_t from = 0, to = tubes.size();
  for (std::size_t i = 0; i < tubes.size(); ++i) {
    if (tubes[i].Segments().size() > tubes[from].Segments().size()) from = i;
    if (tubes[i].Segments().empty() && to == tubes.size()) to = i;
  }
  ASSERT_LT(to, tubes.size());
  ASSERT_GE(tubes[from].Segments().size(), 4U);
  game.Click("tube:" + std::to_string(from));
  game.frames->RunFrames(2);
  game.Click("tube:" + std::to_string(to));

  const TubeViewBase* proxy = nullptr;
  float largest = 0.0F;
  bool settling = false;
  for (int frame = 0; frame < 240; ++frame) {
    game.frames->RunFrames(1);
    if (proxy == nullptr) {
      for (Node* root : game.host->GetScene().Roots()) {
        if (Tube* tube = root->Object().GetComponentInChildren<Tube>()) proxy = tube->GetComponent<TubeViewBase>();
      }
      if (proxy == nullptr) continue;
    }
    if (!proxy->Root()->ActiveSelf()) break;
    const float lean = LeanDegrees(*proxy);
    largest = std::max(largest, lean);
    const bool upright = std::abs(proxy->Root()->GetNode().WorldRotation().EulerAngles().z) < 0.5F;
    if (lean > 20.0F) ExpectGlassFilled(*proxy, "leaning " + std::to_string(lean) + " degrees");
    if (largest > 20.0F && upright && lean > 2.0F) {
      settling = true;
      ExpectGlassFilled(*proxy, "settling at " + std::to_string(lean) + " degrees");
    }
  }
  ASSERT_NE(proxy, nullptr) << "no pour started";
  EXPECT_GT(largest, 20.0F) << "the liquid should lean while the source tilts";
  EXPECT_TRUE(settling) << "the liquid should still lean a little when the tube stands up again";
}

}  // namespace
}  // namespace vials
