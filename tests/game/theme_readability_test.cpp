// Every theme is readable: the level title stands out from the picture behind it (a contrast
// ratio of at least 3:1, the mark for large text, against the mean colour behind its ink, title
// hidden), dialog labels use a plain font (script fonts only for titles over the board), and the
// white button labels keep 3:1 against their faces.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "game/game_scene.h"
#include "game/layout_dump.h"
#include "generation/app_settings.h"
#include "platform/headless/frame_runner.h"
#include "platform/render/frame_surface.h"
#include "platform/render/scene_drawer.h"
#include "platform/scene/scene_object.h"
#include "platform/services/localization.h"
#include "platform/services/preferences.h"
#include "platform/services/resources.h"
#include "themes/theme_controller.h"

namespace vials {
namespace {

// Draws the game scene into a frame of pixels and compares a label's own colour with what is drawn
// under it. Each test builds its own Game; ContrastBehind takes the label's ink rectangle from the
// dumped layout, hides the label, draws the scene and has MeanLuminance average that rectangle.
// Frames run after each change of theme or dialog, before anything is measured. The font test
// draws nothing and reads the themes' data alone.
constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;

// Undoes the sRGB transfer curve for a channel from 0 to 1; luminance must be summed from linear
// light, not from stored values.
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Alpha plays no part: a translucent colour counts as if it were opaque.
double Luminance(const Color& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// Order of the arguments does not matter. White on black gives (1 + 0.05) / (0 + 0.05) = 21; white
// on a face of luminance 0.3 gives 1.05 / 0.35 = 3, just enough to pass.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The mean luminance of the frame inside a rectangle of frame pixels.
double MeanLuminance(const FrameSurface& frame, const nlohmann::json& rect) {
  const int x0 = static_cast<int>(rect["x"].get<double>());
  const int y0 = static_cast<int>(rect["y"].get<double>());
  const int x1 = x0 + static_cast<int>(rect["w"].get<double>());
  const int y1 = y0 + static_cast<int>(rect["h"].get<double>());
  double sum = 0;
  int count = 0;
  // Clamped to the frame, since ink may reach past its edges and PixelAt is to be asked only for
  // pixels inside. The right and bottom edges are exclusive.
  for (int y = std::max(0, y0); y < std::min(HEIGHT, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(WIDTH, x1); ++x) {
      sum += Luminance(frame.PixelAt(x, y));
      ++count;
    }
  }
  // An empty or wholly off-frame rectangle gives 0, the luminance of black, instead of a division
  // by zero.
  return count > 0 ? sum / count : 0.0;
}

// The order matters: the assets root is set before the locales are loaded from it, and the level
// number is stored before the scene is built. `preferences` is declared first, so it is in place
// before the constructor's body writes to it and is destroyed last, after the runner and the
// scene.
struct Game {
  Game() {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    Localization::Current().LoadDirectory(Resources::Root() / "locales");
    Localization::Current().SelectLocale("en");
    AppSettings::SetLevelNumber(100);  // no hint over the board
    scene = std::make_unique<BallsScene>();
    frames = std::make_unique<FrameRunner>(scene->GetScene());
    frames->RunFrames(2);
  }
  ScopedMemoryPreferences preferences;
  std::unique_ptr<BallsScene> scene;
  std::unique_ptr<FrameRunner> frames;
};

// The contrast of the label at scene path `name` against what lies behind its ink, the label
// hidden.
double ContrastBehind(Game& game, SceneDrawer& drawer, const std::string& name) {
  // The layout is dumped while the label is still shown, since its ink rectangle is needed after
  // it is hidden. `ink` stays null when no text has this name, which the check below reports.
  const nlohmann::json layout = DumpLayout(game.scene->GetScene(), game.scene->View(), nullptr, WIDTH, HEIGHT);
  nlohmann::json ink;
  for (const auto& text : layout["texts"]) {
    if (text["name"] == name) ink = text["ink"];
  }
  SceneObject* label = game.scene->GetScene().Find(name);
  if (!ink.is_object() || label == nullptr) {
    ADD_FAILURE() << name << " is not on screen";
    return 0;
  }
  const Color color = label->GetComponent<Text>()->DrawnColor();
  // Hidden for this one draw, so that the label's own pixels don't count towards the mean; a
  // button's face stays and is what gets measured. It is shown again before returning, as the
  // scene is used for further measurements.
  label->SetActive(false);
  FrameSurface frame(WIDTH, HEIGHT);
  drawer.Draw(game.scene->GetScene(), frame);
  label->SetActive(true);
  return Contrast(Luminance(color), MeanLuminance(frame, ink));
}

TEST(ThemeReadability, TheLevelTitleStandsOutFromEveryThemesBackground) {
  Game game;
  SceneDrawer drawer;
  // Keeps the loop from passing over an empty or shortened list of themes.
  ASSERT_GE(game.scene->Themes().Themes().size(), 7U);
  for (const ThemeRef& theme : game.scene->Themes().Themes()) {
    game.scene->Themes().UpdateTheme(theme);
    game.frames->RunFrames(2);
    const double ratio = ContrastBehind(game, drawer, "Canvas/LevelNumber");
    std::printf("%-9s title contrast %.2f:1\n", theme->Name().c_str(), ratio);
    EXPECT_GE(ratio, 3.0) << theme->Name();
  }
}

TEST(ThemeReadability, WhiteButtonLabelsStandOutFromTheirFaces) {
  Game game;
  SceneDrawer drawer;
  const GameInterface& ui = game.scene->Interface();
  ui.dialogsCanvas->Object().SetActive(true);
  Node* dialogs = &ui.dialogsCanvas->GetNode();
  // One dialog at a time is made, measured and destroyed. The lambdas differ in type, so each is
  // wrapped in std::function to fit one list.
  for (const auto& make : {std::function<Component*()>([&] { return game.scene->GetScene().Instantiate(ui.menuTemplate, dialogs); }),
                           std::function<Component*()>([&] { return game.scene->GetScene().Instantiate(ui.confirmationTemplate, dialogs); }),
                           std::function<Component*()>([&] { return game.scene->GetScene().Instantiate(ui.congratulationsTemplate, dialogs); })}) {
    Component* dialog = make();
    game.frames->RunFrames(2);
    for (const char* button : {"BackgroundButton", "ResetButton", "CancelButton", "DoneButton", "NextButton"}) {
      const std::string name = "Dialogs/" + dialog->Object().Name() + "/Panel/" + button + "/Label";
      // The five names are the union over the dialogs; a button this dialog lacks is skipped.
      if (game.scene->GetScene().Find(name) == nullptr) continue;
      const double ratio = ContrastBehind(game, drawer, name);
      std::printf("%-16s label contrast %.2f:1\n", button, ratio);
      EXPECT_GE(ratio, 3.0) << name;
    }
    dialog->Object().Destroy();
    game.frames->RunFrames(1);
  }
}

TEST(ThemeReadability, DialogLabelsUseAPlainFontInEveryTheme) {
  Game game;
  for (const ThemeRef& theme : game.scene->Themes().Themes()) {
    EXPECT_NE(theme->boogalooFontAsset.name, "Script") << theme->Name() << ": dialogs and hints";
    EXPECT_GE(theme->boogalooFontAsset.weight, 600) << theme->Name() << ": white labels on coloured buttons";
  }
}

}  // namespace
}  // namespace vials
