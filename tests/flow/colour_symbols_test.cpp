// The colour symbols through the whole game scene, in both games: the menu's switch stores its
// key and shows or hides a shape on every segment at once, also on segments made after it (a
// flying ball or a pour's proxies, an extra tube, a new level); one distinct shape per palette
// colour, each in an ink that stands out from its colour; and by default none is drawn and the
// picture is what it was without them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "flow_game.h"
#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"
#include "presentation/level_view.h"
#include "presentation/segment_symbols.h"
#include "presentation/tube_segment_views.h"

namespace vials {
namespace {

using testing::FlowGame;

// Every segment view active in the scene: the board's, a flying ball, a pour's proxies.
std::vector<TubeSegmentViewBase*> ActiveSegments(Scene& scene) {
  std::vector<TubeSegmentViewBase*> segments;
  for (Node* root : scene.Roots()) root->Object().GetComponentsInChildren(segments);
  return segments;
}

// How many active segments draw their symbol now; every one must have a shape for its colour.
std::size_t SymbolsDrawn(FlowGame& game) {
  std::size_t drawn = 0;
  for (TubeSegmentViewBase* segment : ActiveSegments(game.host->GetScene())) {
    const SegmentSymbolRenderer* symbol = segment->Symbol().Get();
    EXPECT_NE(symbol, nullptr) << "every segment carries a symbol";
    if (symbol == nullptr) continue;
    EXPECT_NE(symbol->GetSprite(), nullptr) << "a palette colour without a shape";
    drawn += symbol->Drawn() ? 1 : 0;
  }
  return drawn;
}

// The board's segments show the shape of their model colour.
void ExpectBoardShapesFollowTheModel(FlowGame& game) {
  const SegmentSymbols& symbols = game.host->Symbols();
  const auto& tubes = game.host->Models().Level().Tubes();
  const auto& views = game.host->View().Tubes();
  ASSERT_EQ(views.size(), tubes.size());
  for (std::size_t t = 0; t < tubes.size(); ++t) {
    for (std::size_t s = 0; s < tubes[t].Segments().size(); ++s) {
      const SegmentSymbolRenderer* symbol = views[t]->Segments()[s]->Symbol().Get();
      ASSERT_NE(symbol, nullptr);
      EXPECT_EQ(symbol->GetSprite(), symbols.ShapeFor(tubes[t].Segments()[s].Color())) << "tube " << t << " slot " << s;
    }
  }
}

std::size_t BoardSegments(FlowGame& game) {
  std::size_t count = 0;
  for (const TubeModel& tube : game.host->Models().Level().Tubes()) count += tube.Segments().size();
  return count;
}

void Toggle(FlowGame& game) {
  game.Click("menu");
  game.Click("menu.symbols");
  game.Click("menu.close");
}

class SymbolsInEachGame : public ::testing::TestWithParam<GameVariant> {};

TEST_P(SymbolsInEachGame, TheSwitchStoresItsKeyAndShowsTheSymbolsOnEverySegmentAtOnce) {
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 30); }, {}, GetParam());
  game.frames->RunFrames(2);
  EXPECT_FALSE(game.Store().Has(AppSettings::SYMBOLS_ENABLED_KEY));
  EXPECT_EQ(SymbolsDrawn(game), 0U) << "off by default";

  game.Click("menu");
  ASSERT_NE(game.Flow().Menu(), nullptr);
  EXPECT_FALSE(game.Flow().Menu()->SymbolsToggle()->IsOn());
  EXPECT_FALSE(game.Flow().Menu()->SymbolsToggleView()->IsOn());
  game.Click("menu.symbols");
  EXPECT_EQ(game.Count("prefs", {{"key", AppSettings::SYMBOLS_ENABLED_KEY}, {"value", 1}}), 1U);
  EXPECT_TRUE(game.Flow().Menu()->SymbolsToggleView()->IsOn());
  EXPECT_NE(game.Flow().Menu(), nullptr) << "the menu stays open";
  EXPECT_EQ(SymbolsDrawn(game), BoardSegments(game)) << "shown at once, behind the open menu";
  ExpectBoardShapesFollowTheModel(game);
  game.Click("menu.close");

  // A move in flight: the flying ball, or the pour's proxies, carry their symbols too.
  game.Click("tube:0");
  game.Click("tube:" + std::to_string(game.host->View().Tubes().size() - 1));
  game.frames->RunFrames(8);
  ASSERT_GT(game.host->Selection().MovesInFlight(), 0);
  const std::vector<TubeSegmentViewBase*> inFlight = ActiveSegments(game.host->GetScene());
  std::set<const TubeSegmentViewBase*> board;
  for (const auto& view : game.host->View().Tubes()) {
    for (const auto& segment : view->Segments()) board.insert(segment.Get());
  }
  EXPECT_TRUE(std::any_of(inFlight.begin(), inFlight.end(), [&](auto* segment) { return board.count(segment) == 0; }))
      << "the move's own segments are in the scene";
  EXPECT_EQ(SymbolsDrawn(game), inFlight.size());
  game.Wait(3.0);

  // An extra tube, and a move into it.
  const std::size_t tubes = game.host->View().Tubes().size();
  game.Click("add");
  game.frames->RunFrames(2);
  ASSERT_EQ(game.host->View().Tubes().size(), tubes + 1);
  game.Click("tube:1");
  game.Click("tube:" + std::to_string(game.host->View().Tubes().size() - 1));
  game.Wait(3.0);
  ASSERT_EQ(game.host->Selection().MovesInFlight(), 0);
  EXPECT_EQ(SymbolsDrawn(game), BoardSegments(game));
  ExpectBoardShapesFollowTheModel(game);

  // A new level builds new tubes.
  game.Win();
  game.Wait(2.5);
  game.Click("next");
  game.Wait(1.0);
  EXPECT_EQ(AppSettings::LevelNumber(), 31);
  EXPECT_EQ(SymbolsDrawn(game), BoardSegments(game));
  ExpectBoardShapesFollowTheModel(game);

  // Off again: gone at once, everywhere; the choice is stored and read at the next start.
  Toggle(game);
  EXPECT_EQ(game.Store().GetInt(AppSettings::SYMBOLS_ENABLED_KEY, -1), 0);
  EXPECT_EQ(SymbolsDrawn(game), 0U);
  Toggle(game);
  game.Relaunch({}, GetParam());
  game.frames->RunFrames(2);
  EXPECT_TRUE(AppSettings::SymbolsEnabled());
  EXPECT_EQ(SymbolsDrawn(game), BoardSegments(game)) << "the stored choice at a relaunch";
  game.Click("menu");
  EXPECT_TRUE(game.Flow().Menu()->SymbolsToggle()->IsOn());
}

// Symbols off draws exactly the picture of a board without symbols; on changes it; off again
// gives the first picture back.
TEST_P(SymbolsInEachGame, OffDrawsThePictureOfABoardWithoutSymbols) {
  FlowGame game([](PreferenceStore& store) { store.SetInt(AppSettings::LEVEL_NUMBER_KEY, 30); }, {}, GetParam());
  game.frames->RunFrames(2);
  SceneDrawer drawer;
  auto picture = [&] {
    FrameSurface frame(FlowGame::WIDTH, FlowGame::HEIGHT);
    drawer.Draw(game.host->GetScene(), frame);
    const auto* data = cairo_image_surface_get_data(frame.Surface());
    const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(frame.Surface())) * frame.Height();
    return std::vector<unsigned char>(data, data + bytes);
  };
  auto symbolRenderers = [&](bool enabled) {
    std::vector<SegmentSymbolRenderer*> renderers;
    for (Node* root : game.host->GetScene().Roots()) root->Object().GetComponentsInChildren(renderers, true);
    for (SegmentSymbolRenderer* renderer : renderers) renderer->SetEnabled(enabled);
    return renderers.size();
  };
  const std::vector<unsigned char> byDefault = picture();
  ASSERT_GT(symbolRenderers(false), BoardSegments(game));
  EXPECT_TRUE(picture() == byDefault) << "the default adds nothing to the picture";
  symbolRenderers(true);

  game.host->Symbols().SetShown(true);
  EXPECT_FALSE(picture() == byDefault) << "the symbols show";
  game.host->Symbols().SetShown(false);
  EXPECT_TRUE(picture() == byDefault);
}

INSTANTIATE_TEST_SUITE_P(Games, SymbolsInEachGame, ::testing::Values(GameVariant::Balls, GameVariant::Liquid),
                         [](const auto& info) { return info.param == GameVariant::Liquid ? "Liquid" : "Balls"; });

// WCAG's contrast ratio of two colours' relative luminances.
double Contrast(const Color& a, const Color& b) {
  auto luminance = [](const Color& c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  };
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST(ColourSymbols, EveryPaletteColourHasItsOwnShapeInAnInkThatStandsOut) {
  FlowGame game;
  game.frames->RunFrames(1);
  const SegmentSymbols& symbols = game.host->Symbols();
  const std::vector<Color>& palette = game.host->Models().Colors();
  ASSERT_GE(palette.size(), 9U);
  std::set<const Sprite*> shapes;
  for (const Color& color : palette) {
    const SpriteRef shape = symbols.ShapeFor(color);
    ASSERT_NE(shape, nullptr);
    shapes.insert(shape.get());
    // The ink against the colour, not counting the shape's own dark edge.
    EXPECT_GE(Contrast(SegmentSymbols::InkFor(color), color), 2.3) << PackRgb(color);
    // A colour read back from level text, a hair off the palette's, keeps its shape.
    EXPECT_EQ(symbols.ShapeFor({color.r + 0.001F, color.g - 0.001F, color.b, 1.0F}), shape);
  }
  EXPECT_EQ(shapes.size(), palette.size()) << "one distinct shape per colour";
  EXPECT_EQ(symbols.ShapeFor({0.5F, 0.5F, 0.5F, 1.0F}), nullptr) << "a colour outside the palette has none";
}

}  // namespace
}  // namespace vials
