/*
 * Checks text by painting labels into a small frame and measuring which pixels were inked. Most
 * tests go through one painter for several labels, so its text renderer keeps its warnings,
 * statistics and rendered blocks between them. The numbers reported by Fit are compared with the
 * real ink, which ties the layout result to what is painted. Positions are given a few pixels of
 * slack, as glyph shapes and soft edges do not end exactly on the box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/painter.h"
#include "platform/render/text_renderer.h"
#include "platform/render/render_test_support.h"

namespace vials {
namespace {

// Bounding box of the pixels that differ from the background.
struct Ink {
  // The start values are inside out, so the first inked pixel replaces all four through min and
  // max. A right edge still at -1 means no pixel was found.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

Ink FindInk(const FrameSurface& frame, const Color& background) {
  Ink ink;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      // Pixels within 0.05 of the background on each channel do not count, which leaves out the
      // faintest soft edges.
      if (testing::Near(frame.PixelAt(x, y), background, 0.05F)) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

// White text, so that it stands out from the black background PaintLabel uses.
TextStyle Style(TextAlignH h = TextAlignH::Center, TextAlignV v = TextAlignV::Middle) {
  TextStyle style;
  style.font = {"Body", "DejaVu Sans", 400, false};
  style.size = 24;
  style.color = Color::White();
  style.horizontal = h;
  style.vertical = v;
  return style;
}

// A label in a 300 × 100 box filling a 300 × 100 frame.
Ink PaintLabel(Painter& painter, const std::string& text, const TextStyle& style) {
  // A new frame for each label keeps earlier ink out of the box, while the caller's painter and
  // its cache live on.
  FrameSurface frame(300, 100);
  DrawCommand command{{}, std::nullopt, TextDraw{PixelPlacement(150, 50), text, style, 300, 100}};
  painter.Paint(frame, std::span(&command, 1), Color::Black());
  return FindInk(frame, Color::Black());
}

TEST(TextRenderer, InstalledFamiliesResolveToThemselves) {
  TextRenderer text;
  // The last name differs only in case: it must count as installed and come back spelled as it was
  // asked for.
  for (const char* family : {"Quicksand", "Lobster Two", "DejaVu Sans", "dejavu sans"}) {
    SCOPED_TRACE(family);
    EXPECT_TRUE(text.IsInstalled(family));
    EXPECT_EQ(text.ResolveFamily(family), family);
  }
}

TEST(TextRenderer, AMissingFamilyWarnsOnceAndFallsBack) {
  Painter painter;
  std::vector<std::string> warnings;
  painter.Text().SetWarningHandler([&](const std::string& message) { warnings.push_back(message); });
  TextStyle style = Style();
  style.font.family = "No Such Font Family";
  const Ink first = PaintLabel(painter, "Level 12", style);
  PaintLabel(painter, "Level 13", style);
  // The second label has another text, so it cannot be answered from the first one's rendered
  // block, yet the same family must not warn again.
  ASSERT_EQ(warnings.size(), 1U);
  EXPECT_NE(warnings[0].find("No Such Font Family"), std::string::npos);
  EXPECT_EQ(painter.Text().ResolveFamily("No Such Font Family"), TextRenderer::FALLBACK_FAMILY);
  // The fallback draws the same text as the fallback family named outright.
  const Ink fallback = PaintLabel(painter, "Level 12", Style());
  EXPECT_FALSE(first.Empty());
  EXPECT_EQ(first.left, fallback.left);
  EXPECT_EQ(first.right, fallback.right);
}

class TextAlignment : public ::testing::TestWithParam<std::tuple<TextAlignH, TextAlignV>> {};

TEST_P(TextAlignment, PutsTheLinesWhereTheAlignmentSays) {
  const auto [h, v] = GetParam();
  Painter painter;
  const Ink ink = PaintLabel(painter, "Sort", Style(h, v));
  ASSERT_FALSE(ink.Empty());
  // The middle of the ink, not of the line box. "Sort" has no descenders, so vertically the two
  // need not agree, hence the wider slack of 6 below.
  const double middleX = (ink.left + ink.right) / 2.0;
  const double middleY = (ink.top + ink.bottom) / 2.0;
  switch (h) {
    case TextAlignH::Left: EXPECT_LE(ink.left, 5); EXPECT_LT(ink.right, 150); break;
    case TextAlignH::Center: EXPECT_NEAR(middleX, 150, 4); break;
    // The last column is 299, so the ink may stop up to five pixels short of the edge.
    case TextAlignH::Right: EXPECT_GE(ink.right, 294); EXPECT_GT(ink.left, 150); break;
  }
  switch (v) {
    case TextAlignV::Top: EXPECT_LE(ink.top, 12); EXPECT_LT(ink.bottom, 50); break;
    case TextAlignV::Middle: EXPECT_NEAR(middleY, 50, 6); break;
    case TextAlignV::Bottom: EXPECT_GE(ink.bottom, 88); EXPECT_GT(ink.top, 50); break;
  }
}

// Three by three alignments give nine cases.
INSTANTIATE_TEST_SUITE_P(Boxes, TextAlignment,
                         ::testing::Combine(::testing::Values(TextAlignH::Left, TextAlignH::Center, TextAlignH::Right),
                                            ::testing::Values(TextAlignV::Top, TextAlignV::Middle, TextAlignV::Bottom)));

TEST(TextRenderer, RendersALabelOnceWhileNothingAboutItChanges) {
  Painter painter;
  TextStyle style = Style();
  PaintLabel(painter, "Level 7", style);
  PaintLabel(painter, "Level 7", style);
  style.color.a = 0.5F;  // fading keeps the rendered block
  PaintLabel(painter, "Level 7", style);
  EXPECT_EQ(painter.Text().Stats().misses, 1U);
  // The repeat and the faded label are the two hits, so alpha is not part of what a block is
  // looked up by.
  EXPECT_EQ(painter.Text().Stats().hits, 2U);
  PaintLabel(painter, "Level 8", style);
  style.color = Color(1, 0, 0);
  PaintLabel(painter, "Level 8", style);
  // "Level 7" in white, "Level 8" in white and "Level 8" in red: a new text or a new colour costs
  // one miss each.
  EXPECT_EQ(painter.Text().Stats().misses, 3U);
}

TEST(TextRenderer, OutlineAndShadowGrowTheInkAndTextWrapsInsideTheBox) {
  Painter painter;
  TextStyle plain = Style();
  TextStyle outlined = plain;
  outlined.outlineWidth = 3;
  outlined.outlineColor = Color(1, 0, 0);
  TextStyle shadowed = plain;
  shadowed.shadowOffset = {4, -4};
  shadowed.shadowColor = Color(0, 0, 1, 0.8F);
  const Ink a = PaintLabel(painter, "Vials", plain);
  const Ink b = PaintLabel(painter, "Vials", outlined);
  const Ink c = PaintLabel(painter, "Vials", shadowed);
  // The outline has to widen the ink by at least 5 pixels, counting both sides together.
  EXPECT_GE(b.right - b.left, a.right - a.left + 5);
  // The offset is 4 pixels each way; asking for 3 leaves one for soft edges.
  EXPECT_GE(c.right, a.right + 3);  // shadow to the right and below (y up)
  EXPECT_GE(c.bottom, a.bottom + 3);

  // A width of 0 sets no limit, so this is the height of a single line. More than twice that
  // height below means at least three lines.
  const Point2 line = painter.Text().Measure("one two three four five six", plain, 0);
  const Point2 wrapped = painter.Text().Measure("one two three four five six", plain, 120);
  EXPECT_LE(wrapped.x, 120);
  EXPECT_GT(wrapped.y, line.y * 2);
}

// The fit rule in the 300 × 100 box PaintLabel paints: a label shrinks to its minimum size
// before it leaves the box, breaks lines only between words, and is painted where Fit says.
struct FitCase {
  // Also used as the name of the test case, so it may hold only letters, digits and underscores
  // and must be unique.
  const char* name;
  const char* text;
  double size;
  // The smallest size the label should shrink to while words can still be kept whole inside the
  // box.
  double minSize;
  bool shrinks;         // drawn smaller than its size
  bool underMinimum;    // smaller even than its minimum: nothing larger fits
  int lines;
};

class TextFitRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextFitRule, ShrinksBetweenItsSizesWrapsBetweenWordsAndKeepsItsInkInTheBox) {
  const FitCase& c = GetParam();
  Painter painter;
  TextStyle style = Style();
  style.size = c.size;
  style.minSize = c.minSize;
  // The same box as PaintLabel uses, so the reported ink can be compared with the painted pixels.
  const TextFit fit = painter.Text().Fit(c.text, style, 300, 100);
  EXPECT_TRUE(fit.fits);
  EXPECT_FALSE(fit.wordBroken);
  EXPECT_EQ(fit.lines, c.lines);
  // Compares two truths: whether the size went down and whether the case says it should. A label
  // kept at 36 of 36 gives false on both sides.
  EXPECT_EQ(fit.size < c.size, c.shrinks) << fit.size;
  EXPECT_EQ(fit.size < c.minSize, c.underMinimum) << fit.size;
  const Ink ink = PaintLabel(painter, c.text, style);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.left, 0);
  EXPECT_LE(ink.right, 299);
  EXPECT_NEAR(ink.left, fit.inkX, 2.0);
  // The right edge found is the last inked column, while inkX + inkWidth is the column after it.
  // Ink in columns 10 to 19 has a width of 10, and 19 + 1 equals 10 + 10.
  EXPECT_NEAR(ink.right + 1, fit.inkX + fit.inkWidth, 2.0);
  EXPECT_NEAR(ink.top, fit.inkY, 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFitRule,
    ::testing::Values(FitCase{"fits_as_it_is", "Sound on", 40, 20, false, false, 1},
                      FitCase{"one_long_word_shrinks_whole", "Fortschrittzurücksetzen", 40, 16, true, false, 1},
                      FitCase{"words_wrap_between_them", "Réinitialiser la progression", 36, 20, false, false, 2},
                      FitCase{"too_many_lines_shrink", "one two three four five six seven eight nine ten", 40, 14,
                              true, false, 3},
                      FitCase{"under_the_minimum_rather_than_outside", "Unterwasserfarbenröhrchensortierer", 40, 30,
                              true, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextRenderer, ALabelWithoutTheFitRuleReportsWhereItOverrunsItsBox) {
  Painter painter;
  TextStyle style = Style();
  style.size = 40;
  // A single word too wide for 150 pixels has no space to wrap at, so with no minimum size set it
  // is split and keeps its size of 40.
  const TextFit wrapped = painter.Text().Fit("Zurücksetzen", style, 150, 100);
  EXPECT_TRUE(wrapped.wordBroken);
  EXPECT_EQ(wrapped.size, 40);
  style.wrap = false;
  const TextFit wide = painter.Text().Fit("Zurücksetzen", style, 150, 100);
  EXPECT_FALSE(wide.fits);
  // The line is centred, so it overruns on both sides and its ink starts left of the box.
  EXPECT_LT(wide.inkX, 0);
  EXPECT_EQ(wide.lines, 1);
}

TEST(TextRenderer, MalformedUtf8AndEmptyTextDoNotFail) {
  Painter painter;
  // The bytes FF and FE never occur in UTF-8; the readable letters around them must still be
  // painted.
  EXPECT_FALSE(PaintLabel(painter, std::string("ok\xFF\xFEok"), Style()).Empty());
  EXPECT_TRUE(PaintLabel(painter, "", Style()).Empty());
}

}  // namespace
}  // namespace vials
