// Every label of every dialog and hint fits its box in every language, through `dump layout`:
// its ink stays in its box, no line breaks inside a word, it is drawn no smaller than its
// minimum size, and the box lies inside the picture. The walk opens each dialog in turn: the
// tap and pour hints and the level title of level 1, the settings menu with its switches on and
// off, the reset question, the backgrounds collection and the congratulations; the colour hint
// of level 2.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_vials.h"

namespace vials::test {
namespace {

// Level 1: tube 0's one ball onto tube 1's three fills it and wins.
constexpr const char* LEVEL_ONE_WALK =
    "frames 2\ndump layout\n"
    "click tube:0\nframes 30\ndump layout\n"
    "click menu\nwait 0.5\ndump layout\n"
    "click menu.sound\nclick menu.vibration\nclick menu.symbols\nframes 2\ndump layout\n"
    "click menu.reset\nwait 0.5\ndump layout\n"
    "click confirm.cancel\nwait 0.5\nclick menu.background\nwait 0.5\ndump layout\n"
    "click backgrounds.close\nwait 0.5\nclick menu.close\nwait 0.5\n"
    "click tube:1\nwait 2.5\ndump layout\n";
constexpr int LEVEL_ONE_DUMPS = 7;
constexpr const char* LEVEL_TWO_WALK = "frames 2\ndump layout\n";

struct FitCase {
  const char* locale;
  int width, height;
};

std::vector<nlohmann::json> Walk(const FitCase& c, int level, const std::string& script) {
  const std::string prefs = PrefsAtLevel(TempDir("text"), level);
  const RunResult run = RunVials("script - --seed 2 --locale " + std::string(c.locale) + " --prefs " + prefs +
                                     " --size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                     " 2>/dev/null",
                                 script);
  EXPECT_EQ(run.status, 0);
  for (const auto& line : OfKind(run, "error")) ADD_FAILURE() << line.dump();
  return OfKind(run, "layout");
}

// The labels of one dump; returns how many there were.
std::size_t ExpectEveryTextFits(const nlohmann::json& layout, int width, int height) {
  for (const auto& text : layout["texts"]) {
    SCOPED_TRACE(text["name"].get<std::string>() + ": \"" + text["text"].get<std::string>() + "\"");
    EXPECT_TRUE(text["fits"].get<bool>()) << "ink " << text["ink"].dump() << " box " << text["box"].dump();
    EXPECT_FALSE(text["wordBroken"].get<bool>());
    EXPECT_GE(text["size"].get<double>(), text["minSize"].get<double>() - 0.1);
    const auto& box = text["box"];
    EXPECT_GE(box["x"].get<double>(), 0);
    EXPECT_GE(box["y"].get<double>(), 0);
    EXPECT_LE(box["x"].get<double>() + box["w"].get<double>(), width);
    EXPECT_LE(box["y"].get<double>() + box["h"].get<double>(), height);
  }
  return layout["texts"].size();
}

bool Shows(const std::vector<nlohmann::json>& dumps, const std::string& prefix) {
  for (const auto& layout : dumps) {
    for (const auto& text : layout["texts"]) {
      if (text["name"].get<std::string>().starts_with(prefix)) return true;
    }
  }
  return false;
}

class TextFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextFit, EveryDialogAndHintLabelFitsItsBox) {
  const FitCase& c = GetParam();
  std::vector<nlohmann::json> dumps = Walk(c, 1, LEVEL_ONE_WALK);
  ASSERT_EQ(dumps.size(), static_cast<std::size_t>(LEVEL_ONE_DUMPS));
  const std::vector<nlohmann::json> colourHint = Walk(c, 2, LEVEL_TWO_WALK);
  ASSERT_EQ(colourHint.size(), 1U);
  dumps.push_back(colourHint[0]);
  // The walk reached every dialog and hint.
  for (const char* prefix : {"Hints/TapHint/", "Hints/PourHint/", "Hints/ColorHint/", "Dialogs/Menu/",
                             "Dialogs/Confirmation/", "Dialogs/Congratulations/", "BackgroundsCanvas/Backgrounds/",
                             "Canvas/LevelNumber"}) {
    EXPECT_TRUE(Shows(dumps, prefix)) << prefix;
  }
  std::size_t labels = 0;
  for (const auto& layout : dumps) labels += ExpectEveryTextFits(layout, c.width, c.height);
  EXPECT_GT(labels, 30U);
}

INSTANTIATE_TEST_SUITE_P(Locales, TextFit,
                         ::testing::Values(FitCase{"en", 1080, 1920}, FitCase{"de", 1080, 1920},
                                           FitCase{"fr", 1080, 1920}, FitCase{"es", 1080, 1920},
                                           FitCase{"it", 1080, 1920}, FitCase{"de", 1080, 2400},
                                           FitCase{"fr", 1440, 3200}, FitCase{"fr", 1536, 2048}),
                         [](const auto& info) {
                           return std::string(info.param.locale) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vials::test
