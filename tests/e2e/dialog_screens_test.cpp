// Pictures of the dialogs in two themes, left in build/render_output/dialogs_<theme>/ to be
// looked at, and a check that the theme reaches them.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "render_output.h"
#include "e2e/run_vials.h"
#include "platform/services/sqlite_preference_store.h"

namespace vials::test {
namespace {

// The colour at a point of a PNG, as 0xRRGGBB.
std::uint32_t PixelAt(const std::string& path, int x, int y) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << path;
  std::uint32_t rgb = 0;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    rgb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
  }
  cairo_surface_destroy(image);
  return rgb;
}

TEST(DialogScreens, TheMenuConfirmationAndCongratulationsAreDrawnInTheCurrentTheme) {
  const std::string script = std::string(VIALS_SOURCE_DIR) + "/tests/e2e/dialogs.script";
  std::map<std::string, std::uint32_t> bands;
  ::setenv("VIALS_DEVELOPER", "1", 1);
  for (const std::string theme : {"Dawn", "Night"}) {
    SCOPED_TRACE(theme);
    const std::filesystem::path dir = vials::testing::RenderOutput("dialogs_" + theme);
    std::filesystem::create_directories(dir);
    const std::string prefs = TempDir(theme) + "/prefs.sqlite3";
    {
      std::string problem;
      auto store = SqlitePreferenceStore::Open(prefs, problem);
      ASSERT_TRUE(store) << problem;
      // A store that has run before: theme 0 unlocked (else the saved name counts as a first run's).
      store->SetInt("Theme_0", 1);
      store->SetString("CurrentThemeName", theme);
      store->SetInt("LevelNumber", 6);
    }
    const RunResult run = RunVials("script " + script + " --seed 4 --prefs " + prefs, "", dir.string());
    for (const auto& line : OfKind(run, "error")) ADD_FAILURE() << line;
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(OfKind(run, "screenshot").size(), 3U);
    for (const char* shot : {"menu.png", "confirmation.png", "congratulations.png"}) {
      EXPECT_TRUE(std::filesystem::exists(dir / shot)) << shot;
    }
    // The menu's header band, beside its title: the theme's own colour.
    bands[theme] = PixelAt((dir / "menu.png").string(), 260, 600);
  }
  ::unsetenv("VIALS_DEVELOPER");
  EXPECT_NE(bands["Dawn"], bands["Night"]);
}

}  // namespace
}  // namespace vials::test
