/*
 * Loads theme lists and single themes through ThemeAssets and checks both the shipped files and
 * how bad input is handled. The fixture registers the art, builds a fallback theme from it and
 * collects log messages in a vector, so tests can count complaints. UseFiles() points Resources at
 * a temporary folder written for the test. The resource root and the log sink are set through
 * static calls and would outlast a test, so TearDown() puts both back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "art/art.h"
#include "core/level_model.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/render/text_renderer.h"
#include "platform/services/resources.h"
#include "themes/theme_assets.h"

namespace vials {
namespace {

class ThemeAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterArt(sprites);
    // Needs the sprites registered just above. Tests compare against this pointer to tell whether
    // the loader fell back.
    fallback = std::make_shared<ThemeObject>("Fallback", sprites.Get(art::BackgroundNames().front()), nullptr,
                                             sprites.Get(art::PANEL_DAWN), art::RoundedFont(), art::ScriptFont());
    // The sink captures this fixture, so it must be replaced before the fixture is destroyed.
    previousSink = Log::SetSink([this](LogLevel, const std::string& message) { log.push_back(message); });
  }
  void TearDown() override {
    Log::SetSink(previousSink);
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    // The path is empty in tests that never called UseFiles().
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // An assets folder with these theme files.
  void UseFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("vials-themes-" + std::to_string(::getpid()));
    // A test may call this several times; without the removal, files from an earlier case would
    // still be found.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "themes");
    // Each stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything loads it.
    for (const auto& [name, text] : files) std::ofstream(dir / "themes" / name) << text;
    Resources::SetRoot(dir);
  }

  SpriteLibrary sprites;
  ThemeRef fallback;
  std::vector<std::string> log;
  Log::Sink previousSink;
  std::filesystem::path dir;
};

TEST_F(ThemeAssetsTest, TheShippedThemesAreSixOrMoreWithUniqueNamesRealFontsAndTheFreeDefaultFirst) {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  const ThemeList list = ThemeAssets::Load(sprites, fallback);
  // The message is evaluated only on failure, when the log has a first entry.
  EXPECT_TRUE(log.empty()) << log.front();
  ASSERT_GE(list.themes.size(), 6U);
  EXPECT_EQ(list.themes.front(), list.defaultTheme);
  TextRenderer fonts;
  std::set<std::string> names;
  const auto& backgrounds = art::BackgroundNames();
  for (const ThemeRef& theme : list.themes) {
    ASSERT_TRUE(theme);
    SCOPED_TRACE(theme->Name());
    EXPECT_TRUE(names.insert(theme->Name()).second) << "names are unique";
    EXPECT_NE(std::find(backgrounds.begin(), backgrounds.end(), theme->background->Name()), backgrounds.end());
    ASSERT_TRUE(theme->dialogsBackground);
    // A set ignores which font fills which slot, but a theme using one family for both would yield
    // a single element and fail below.
    std::set<std::string> families;
    for (const FontAsset& font : {theme->boogalooFontAsset, theme->atmaFontAsset}) {
      EXPECT_TRUE(fonts.IsInstalled(font.family)) << font.family;
      families.insert(font.family);
    }
    EXPECT_EQ(families, (std::set<std::string>{"Quicksand", "Lobster Two"})) << "each theme uses both fonts";
  }
  // Both bounds matter: at least one theme has a decoration and at least one has none.
  const auto withImage = std::count_if(list.themes.begin(), list.themes.end(), [](const ThemeRef& t) { return t->image != nullptr; });
  EXPECT_GT(withImage, 0);
  EXPECT_LT(withImage, static_cast<long>(list.themes.size())) << "the decoration is optional";
}

// The last character must stay the closing brace, because the colour test inserts fields just
// before it. The second font gives no weight, which lets a test check the default of 400.
const char* const GOOD = R"({"background": "background_ocean", "image": null, "dialogsBackground": "panel_sea",
  "boogalooFontAsset": {"family": "Quicksand", "weight": 700}, "atmaFontAsset": {"family": "Lobster Two", "italic": true}})";

// A theme's id is its position in the list, so a rejected name leaves a null slot: "Second" stays
// at 2 although "Broken" at 1 failed to load.
TEST_F(ThemeAssetsTest, ABrokenThemeIsLeftOutInItsPlaceSoTheOthersKeepTheirIds) {
  UseFiles({{"themes.json", R"({"default": "Second", "themes": ["First", "Broken", "Second", "Unknown", "First"]})"},
            {"First.json", GOOD},
            {"Broken.json", R"({"background": "no_such_sprite"})"},
            {"Second.json", GOOD}});
  const ThemeList list = ThemeAssets::Load(sprites, fallback);
  ASSERT_EQ(list.themes.size(), 5U);
  EXPECT_EQ(list.themes[0]->Name(), "First");
  EXPECT_FALSE(list.themes[1]);
  EXPECT_EQ(list.themes[2]->Name(), "Second");
  EXPECT_FALSE(list.themes[3]) << "no file";
  EXPECT_FALSE(list.themes[4]) << "a name listed twice";
  EXPECT_EQ(list.defaultTheme, list.themes[2]);
  // One message for each rejected entry: the bad sprite, the missing file and the repeated name.
  EXPECT_EQ(log.size(), 3U);
  EXPECT_EQ(list.themes[0]->atmaFontAsset.family, "Lobster Two");
  EXPECT_TRUE(list.themes[0]->atmaFontAsset.italic);
  EXPECT_EQ(list.themes[0]->atmaFontAsset.weight, 400);
}

// Six digits give an opaque colour, so #5A2D6B has red 0x5A / 255 = 90 / 255, about 0.35. Eight
// digits end with the alpha, 80 giving about 0.5. A word or five digits must throw, for the
// outline colour too.
TEST_F(ThemeAssetsTest, TitleColoursAreReadAsHexAndDefaultToAWhiteTitle) {
  struct Case {
    const char* fields;
    bool parses;
    Color title;
  };
  const Case cases[] = {
      {"", true, Color::White()},
      {R"(, "titleColor": "#5A2D6B")", true, {0x5A / 255.0F, 0x2D / 255.0F, 0x6B / 255.0F, 1.0F}},
      {R"(, "titleColor": "#FFFFFF80")", true, {1.0F, 1.0F, 1.0F, 0x80 / 255.0F}},
      {R"(, "titleColor": "purple")", false, {}},
      {R"(, "titleOutlineColor": "#12345")", false, {}},
  };
  for (const Case& c : cases) {
    std::string text = GOOD;
    // Places the fields before the final brace. Each non-empty case starts with its own comma, so
    // the result is still valid JSON.
    text.insert(text.size() - 1, c.fields);
    if (!c.parses) {
      EXPECT_THROW(ThemeAssets::Parse("T", text, sprites), ArgumentError) << c.fields;
      continue;
    }
    const ThemeRef theme = ThemeAssets::Parse("T", text, sprites);
    EXPECT_TRUE(ColorsIdentical(theme->titleColor, c.title)) << c.fields;
  }
}

// With no readable list the fallback is the only theme. When both listed themes fail, X for not
// being an object and Y for having no file, the two slots remain and the fallback takes slot 0,
// hence a count of 2.
TEST_F(ThemeAssetsTest, WithoutAUsableListOrThemeTheFallbackStandsAsThemeZero) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::size_t count;
  };
  const Case cases[] = {
      {"no list", {}, 1},
      {"not json", {{"themes.json", "{themes"}}, 1},
      {"no array", {{"themes.json", R"({"themes": "First"})"}}, 1},
      {"all broken", {{"themes.json", R"({"default": "X", "themes": ["X", "Y"]})"}, {"X.json", "[]"}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages from the previous case would otherwise satisfy the last check.
    log.clear();
    UseFiles(c.files);
    const ThemeList list = ThemeAssets::Load(sprites, fallback);
    EXPECT_EQ(list.defaultTheme, fallback);
    ASSERT_EQ(list.themes.size(), c.count);
    EXPECT_EQ(list.themes[0], fallback);
    EXPECT_FALSE(log.empty());
  }
}

}  // namespace
}  // namespace vials
