/*
 * Turns a string and a style into a positioned image using Pango and Cairo. Render resolves the
 * family, has Fitted settle the em size, builds a key from the values that shape the pixels, and
 * calls Draw only when the store holds no block for that key. Fit and Measure go through the same
 * Layout helper but paint nothing, working at one pixel per unit where Draw uses the real scale.
 * Two caches persist between calls, blocks and fitted sizes, so an input that starts to affect
 * either result must enter its key.
 */
#include "platform/render/text_renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/render/text_fit.h"

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig and Pango keep their font caches for the life of the process and free them with
// no call at exit, which LeakSanitizer reports as leaks in every program that draws text. This
// file is linked into exactly those programs.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n";
}
#endif

namespace vials {

namespace {

std::string Lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Pango rejects malformed UTF-8 with a warning and shows nothing after the fault; text from
// a player's input field or a damaged table is repaired instead.
std::string ValidUtf8(std::string_view text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
  gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(fixed);
  g_free(fixed);
  return result;
}

void SetSourceColor(cairo_t* cr, const Color& c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

void AppendNumber(std::string& key, double value) {
  char buffer[32];
  // Values are told apart to three decimals only: 24.0001 and 24.0004 both give "24.000|" and
  // share an entry.
  std::snprintf(buffer, sizeof buffer, "%.3f|", value);
  key += buffer;
}

// The start of a cache key: the text, its length first so that no text can run into the
// fields after it, then the family and the font's weight and slant.
std::string TextKey(std::string_view text, const std::string& family, const FontAsset& font) {
  std::string key = std::to_string(text.size());
  key += ':';
  key += text;
  key += family;
  key += '|';
  // Weights are whole numbers, so the half can only mean italic: 400 upright gives 400.000, 400
  // italic 400.500.
  AppendNumber(key, font.weight + (font.italic ? 0.5 : 0.0));
  return key;
}

void AppendColor(std::string& key, const Color& c, bool withAlpha) {
  char buffer[48];
  // Without alpha a fixed 1.0 is written, so two labels that differ only in opacity get the same
  // key.
  std::snprintf(buffer, sizeof buffer, "%.3f,%.3f,%.3f,%.3f|", c.r, c.g, c.b, withAlpha ? c.a : 1.0F);
  key += buffer;
}

// The laid-out text and where its lines sit inside the box, in pixels.
struct Placed {
  LayoutPtr layout;
  double x = 0.0;
  double y = 0.0;
  PangoRectangle ink{};
  PangoRectangle logical{};
};

}  // namespace

TextRenderer::TextRenderer(std::size_t maxBytes) : m_store(maxBytes) {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  m_context = pango_font_map_create_context(map);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  // Unhinted metrics: a label's line breaks stay the same at every scale.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(m_context, options);
  cairo_font_options_destroy(options);

  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(map, &families, &count);
  for (int i = 0; i < count; ++i) m_installed.insert(Lower(pango_font_family_get_name(families[i])));
  g_free(families);
  // Generic names are aliases that the list of real families need not contain, so they are added
  // by hand, in lower case because IsInstalled lowers its argument.
  for (const char* generic : {"sans", "sans-serif", "serif", "monospace"}) m_installed.insert(generic);
  // Has to come after the set is filled, or the fallback would look missing.
  if (!IsInstalled(m_fallback)) m_fallback = "Sans";

  m_warning = [](const std::string& message) { std::fprintf(stderr, "vials: warning: %s\n", message.c_str()); };
}

TextRenderer::~TextRenderer() {
  if (m_context != nullptr) g_object_unref(m_context);
}

void TextRenderer::SetWarningHandler(WarningHandler handler) { m_warning = std::move(handler); }

bool TextRenderer::IsInstalled(const std::string& family) const { return m_installed.count(Lower(family)) != 0; }

const std::string& TextRenderer::ResolveFamily(const std::string& family) {
  if (family.empty()) return m_fallback;
  if (IsInstalled(family)) return family;
  // insert runs before the handler is tested, so a family first met while no handler is set counts
  // as warned about and stays silent later. Spellings that differ only in case share one warning.
  if (m_warned.insert(Lower(family)).second && m_warning) {
    m_warning("font family '" + family + "' is not installed; using '" + m_fallback + "' instead");
  }
  return m_fallback;
}

namespace {

Placed Layout(PangoContext* context, const std::string& family, std::string_view text, const TextStyle& style,
              double boxWidth, double boxHeight, double scale) {
  Placed placed;
  placed.layout = LayoutPtr(pango_layout_new(context));
  PangoLayout* layout = placed.layout.get();

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, family.c_str());
  pango_font_description_set_weight(font, static_cast<PangoWeight>(std::clamp(style.font.weight, 100, 1000)));
  pango_font_description_set_style(font, style.font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  const double pixels = std::max(style.size * scale, 0.5);
  // An absolute size is in device units, free of any DPI conversion: 24 pixels become 24 * 1024 =
  // 24576 Pango units.
  pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);

  const std::string valid = ValidUtf8(text);
  pango_layout_set_text(layout, valid.c_str(), static_cast<int>(valid.size()));

  const double width = boxWidth * scale;
  const double height = boxHeight * scale;
  const bool wrap = style.wrap && width >= 1.0;
  if (wrap) {
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    // A label that fits its box never breaks a word: it shrinks instead.
    pango_layout_set_wrap(layout, style.minSize > 0.0 ? PANGO_WRAP_WORD : PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout, style.horizontal == TextAlignH::Left     ? PANGO_ALIGN_LEFT
                                     : style.horizontal == TextAlignH::Center ? PANGO_ALIGN_CENTER
                                                                              : PANGO_ALIGN_RIGHT);
  pango_layout_get_pixel_extents(layout, &placed.ink, &placed.logical);

  if (!wrap) {
    // Without a width, Pango aligns lines within the widest one; the block is then placed.
    const double lw = placed.logical.width;
    // In a box 200 wide, a 120-wide block starts at 40 when centred and at 80 when right-aligned.
    // With wrapping x stays 0, because Pango already aligned the lines within the width it was
    // given.
    placed.x = style.horizontal == TextAlignH::Left     ? 0.0
               : style.horizontal == TextAlignH::Center ? (width - lw) * 0.5
                                                        : width - lw;
    placed.x -= placed.logical.x;
  }
  const double lh = placed.logical.height;
  // A block taller than the box gets a negative y: centred, 140 in a height of 100 starts at -20
  // and sticks out evenly at both ends.
  placed.y = style.vertical == TextAlignV::Top      ? 0.0
             : style.vertical == TextAlignV::Middle ? (height - lh) * 0.5
                                                    : height - lh;
  placed.y -= placed.logical.y;
  return placed;
}

// Where the laid-out text lies in its box, in the layout's pixels.
TextFit Examine(const Placed& placed, const TextStyle& style, double boxWidth, double boxHeight, double scale) {
  PangoLayout* layout = placed.layout.get();
  TextFit fit;
  fit.size = style.size;
  fit.lines = pango_layout_get_line_count(layout);
  const double outline = std::max(0.0, style.outlineWidth * scale);
  // Outline and ink are added in pixels and then divided back to box units: at scale 2, ink 94
  // wide with an outline of 1.5 units (3 pixels) gives (94 + 6) / 2 = 50.
  fit.inkX = (placed.x + placed.ink.x - outline) / scale;
  fit.inkY = (placed.y + placed.ink.y - outline) / scale;
  fit.inkWidth = (placed.ink.width + 2.0 * outline) / scale;
  fit.inkHeight = (placed.ink.height + 2.0 * outline) / scale;
  // Half a unit of slack: anti-aliasing and rounding of the extents, never a visible overrun.
  constexpr double SLACK = 0.5;
  fit.fits = fit.inkX >= -SLACK && fit.inkY >= -SLACK && fit.inkX + fit.inkWidth <= boxWidth + SLACK &&
             fit.inkY + fit.inkHeight <= boxHeight + SLACK;
  // A line that starts where no line break is allowed starts inside a word.
  int count = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &count);
  const char* text = pango_layout_get_text(layout);
  for (int i = 1; i < fit.lines; ++i) {
    const PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
    // start_index counts bytes while the attributes are per character, so the offset is converted,
    // using the layout's own text because Layout may have repaired the caller's.
    const long offset = g_utf8_pointer_to_offset(text, text + line->start_index);
    if (offset > 0 && offset < count && !attrs[offset].is_line_break) fit.wordBroken = true;
  }
  return fit;
}

}  // namespace

TextStyle TextRenderer::Fitted(const std::string& family, std::string_view text, const TextStyle& style,
                               double boxWidth, double boxHeight) {
  if (!(style.minSize > 0.0) || text.empty() || !(style.size > 0.0)) return style;
  // Scale has no place in this key since fitting is done at one pixel per unit, so a label drawn
  // at a new scale can reuse the size found before.
  std::string key = TextKey(text, family, style.font);
  AppendNumber(key, style.size);
  AppendNumber(key, style.minSize);
  AppendNumber(key, boxWidth);
  AppendNumber(key, boxHeight);
  AppendNumber(key, style.outlineWidth);
  key += style.wrap ? 'w' : 'n';
  TextStyle fitted = style;
  if (auto found = m_fittedSizes.find(key); found != m_fittedSizes.end()) {
    fitted.size = found->second;
    return fitted;
  }
  // Laid out at one pixel a unit: line breaks do not change with the scale (unhinted metrics).
  auto fitsAt = [&](double size) {
    TextStyle trial = style;
    trial.size = size;
    const Placed placed = Layout(m_context, family, text, trial, boxWidth, boxHeight, 1.0);
    const bool wide = placed.logical.width <= boxWidth + 0.5;
    const TextFit fit = Examine(placed, trial, boxWidth, boxHeight, 1.0);
    return wide && fit.fits;
  };
  const double size = FittedSize(style.size, style.minSize, fitsAt);
  // Emptied as a whole rather than entry by entry; the loss costs only a new search, and the size
  // just found is stored afterwards.
  if (m_fittedSizes.size() > 4096) m_fittedSizes.clear();
  m_fittedSizes.emplace(std::move(key), size);
  fitted.size = size;
  return fitted;
}

TextFit TextRenderer::Fit(std::string_view text, const TextStyle& style, double boxWidth, double boxHeight) {
  // TextFit::fits defaults to true, so text with nothing to draw reports as fitting, with zero
  // lines.
  if (text.empty() || !(style.size > 0)) return {.size = style.size};
  const std::string& family = ResolveFamily(style.font.family);
  const TextStyle fitted = Fitted(family, text, style, boxWidth, boxHeight);
  const Placed placed = Layout(m_context, family, text, fitted, boxWidth, boxHeight, 1.0);
  return Examine(placed, fitted, boxWidth, boxHeight, 1.0);
}

TextRenderer::Block TextRenderer::Render(std::string_view text, const TextStyle& style, double boxWidth,
                                         double boxHeight, double scale) {
  if (text.empty() || !(scale > 0) || !std::isfinite(scale) || !(style.size > 0)) return {};
  const std::string& family = ResolveFamily(style.font.family);
  const TextStyle fitted = Fitted(family, text, style, boxWidth, boxHeight);

  std::string key = TextKey(text, family, style.font);
  // Lengths enter the key in pixels, so size 24 at scale 2 and size 48 at scale 1 share a block
  // when the box and effects scale alike.
  AppendNumber(key, fitted.size * scale);
  // Only whether fitting is on matters here, because it selects the wrap mode; its effect on the
  // size is already in the fitted size above.
  AppendNumber(key, style.minSize > 0.0 ? 1.0 : 0.0);
  AppendNumber(key, boxWidth * scale);
  AppendNumber(key, boxHeight * scale);
  AppendColor(key, style.color, false);
  key += static_cast<char>('0' + static_cast<int>(style.horizontal));
  key += static_cast<char>('0' + static_cast<int>(style.vertical));
  key += style.wrap ? 'w' : 'n';
  AppendNumber(key, style.outlineWidth * scale);
  AppendColor(key, style.outlineColor, true);
  AppendNumber(key, style.shadowOffset.x * scale);
  AppendNumber(key, style.shadowOffset.y * scale);
  AppendColor(key, style.shadowColor, true);

  // Copied out at once, since the pointer is valid only until a later Store evicts or replaces the
  // entry.
  if (const Block* found = m_store.Find(key)) return *found;
  Block block = Draw(family, text, fitted, boxWidth, boxHeight, scale);
  if (block.surface) m_store.Store(key, block);
  return block;
}

TextRenderer::Block TextRenderer::Draw(const std::string& family, std::string_view text, const TextStyle& style,
                                       double boxWidth, double boxHeight, double scale) {
  Placed placed = Layout(m_context, family, text, style, boxWidth, boxHeight, scale);
  const double outline = std::max(0.0, style.outlineWidth * scale);
  const bool hasShadow = style.shadowColor.a > 0.0F;
  const double sx = hasShadow ? style.shadowOffset.x * scale : 0.0;
  const double sy = hasShadow ? -style.shadowOffset.y * scale : 0.0;  // local y up, pixels down

  // Ink box of the lines, grown by the outline and a pixel of anti-aliasing, joined with its
  // shadow's copy.
  const double grow = outline + 1.0;
  double left = placed.x + placed.ink.x - grow;
  double top = placed.y + placed.ink.y - grow;
  double right = placed.x + placed.ink.x + placed.ink.width + grow;
  double bottom = placed.y + placed.ink.y + placed.ink.height + grow;
  if (placed.ink.width <= 0 || placed.ink.height <= 0) return {};
  if (hasShadow) {
    // A shadow shifted by 4 moves only the right edge and one shifted by -4 only the left, so the
    // image covers both copies.
    left = std::min(left, left + sx);
    top = std::min(top, top + sy);
    right = std::max(right, right + sx);
    bottom = std::max(bottom, bottom + sy);
  }
  // Rounded outwards to whole pixels: an extent from -3.4 to 10.2 gives x0 = -4 and a width of 11
  // + 4 = 15.
  const double x0 = std::floor(left);
  const double y0 = std::floor(top);
  const int width = static_cast<int>(std::ceil(right) - x0);
  const int height = static_cast<int>(std::ceil(bottom) - y0);
  // A label beyond any screen is a mistake upstream; draw nothing rather than allocate it.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return {};

  Block block{CairoSurface::CreateImage(width, height), x0, y0};
  cairo_t* cr = cairo_create(block.surface.Get());
  // Moves the origin to where the layout's top-left corner falls within the image, whose own
  // corner stands for (x0, y0) in the box.
  cairo_translate(cr, placed.x - x0, placed.y - y0);
  PangoLayout* layout = placed.layout.get();
  pango_cairo_update_layout(cr, layout);

  auto paint = [&](const Color& fill, const Color& stroke, double alphaScale) {
    if (outline > 0.0) {
      cairo_new_path(cr);
      pango_cairo_layout_path(cr, layout);
      // A stroke is centred on the glyph edge, so twice the width leaves the full outline outside;
      // the inner half is covered by the fill painted next.
      cairo_set_line_width(cr, 2.0 * outline);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      SetSourceColor(cr, stroke, alphaScale);
      cairo_stroke(cr);
    }
    SetSourceColor(cr, fill, alphaScale);
    // The stroke consumed the path and its current point, and pango_cairo_show_layout puts the
    // layout's corner at the current point.
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
  };
  // The shadow goes first so the text lies over it, and save and restore keep its shift from
  // moving the text.
  if (hasShadow) {
    cairo_save(cr);
    cairo_translate(cr, sx, sy);
    paint(style.shadowColor, style.shadowColor, 1.0);
    cairo_restore(cr);
  }
  // The fill is opaque, matching the key that leaves its alpha out; a faded label reuses this
  // block.
  paint(style.color.WithAlpha(1.0F), style.outlineColor, 1.0);
  cairo_destroy(cr);
  return block;
}

Point2 TextRenderer::Measure(std::string_view text, const TextStyle& style, double boxWidth) {
  if (text.empty()) return {};
  const std::string& family = ResolveFamily(style.font.family);
  TextStyle wrapped = style;
  if (!(boxWidth > 0)) wrapped.wrap = false;
  // style.size is used as given, with no shrinking for minSize. The zero height affects only
  // placed.y, which is not returned.
  Placed placed = Layout(m_context, family, text, wrapped, boxWidth, 0.0, 1.0);
  return {static_cast<double>(placed.logical.width), static_cast<double>(placed.logical.height)};
}

}  // namespace vials
