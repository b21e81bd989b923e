#pragma once
// Text with Pango: a font asset names an installed family, the text is laid out in a box with
// an alignment, and the rendered block is cached until something about it changes.
//
// Units: a style's sizes are in the caller's local units; `scale` says how many pixels one local
// unit spans, so a canvas scaled to the window gets crisp text at the window's own resolution.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/color.h"
#include "platform/render/affine.h"
#include "platform/render/surface.h"
#include "platform/render/surface_lru.h"

using PangoContext = struct _PangoContext;

namespace vials {

// A font as the content names it, mapped to a real installed family.
struct FontAsset {
  std::string name;    // the content's name for it ("Title")
  std::string family;  // an installed family ("Quicksand"); empty: the fallback family
  int weight = 400;    // 400 regular, 700 bold
  bool italic = false;

  bool operator==(const FontAsset&) const = default;
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
  FontAsset font;
  double size = 48.0;  // em size in local units
  Color color = Color::White();
  TextAlignH horizontal = TextAlignH::Center;
  TextAlignV vertical = TextAlignV::Middle;
  bool wrap = true;  // break lines at the box width; otherwise lines overflow it
  // Above 0 the label fits its box: it shrinks from `size` towards this em size until its ink
  // lies inside the box, and breaks lines only between words. Should the text not fit even at
  // this size it shrinks on rather than leave the box (TextFit reports that).
  double minSize = 0.0;
  double outlineWidth = 0.0;  // local units around each glyph; 0: none
  Color outlineColor = Color::Black();
  Point2 shadowOffset{0.0, 0.0};  // local units, y up; drawn when the shadow colour is not clear
  Color shadowColor = Color::Clear();
};

// How a text lies in its box: the em size it is drawn at (the style's, or smaller when it fits
// its box), the rectangle its ink covers (box units from the box's top-left corner, y down; an
// outline counts, a shadow does not), whether that ink stays inside the box, and whether a line
// break falls inside a word.
struct TextFit {
  double size = 0.0;
  double inkX = 0.0;
  double inkY = 0.0;
  double inkWidth = 0.0;
  double inkHeight = 0.0;
  bool fits = true;
  bool wordBroken = false;
  int lines = 0;
};

class TextRenderer {
 public:
  // Installed by the setup script; stands in for any family that is not installed.
  static constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";
  static constexpr std::size_t DEFAULT_MAX_BYTES = std::size_t{32} << 20;

  using WarningHandler = std::function<void(const std::string& message)>;

  explicit TextRenderer(std::size_t maxBytes = DEFAULT_MAX_BYTES);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Where the warning about a missing family goes (once per family); default: standard error.
  void SetWarningHandler(WarningHandler handler);

  // Whether fontconfig knows `family` (case-insensitive; generic names like "Sans" count).
  bool IsInstalled(const std::string& family) const;
  // `family` when installed, else the fallback family (warning the first time).
  const std::string& ResolveFamily(const std::string& family);

  // A rendered block: its surface and where the surface's top-left corner lies relative to the
  // box's top-left corner, in pixels (y down). Ink may stick out of the box.
  struct Block {
    CairoSurface surface;
    double x = 0.0;
    double y = 0.0;
    friend std::size_t CacheBytes(const Block& block) { return block.surface.Bytes(); }
  };
  // Lays `text` out in a box of boxWidth × boxHeight local units and renders it at `scale`
  // pixels per unit. The text colour's alpha is left to the blit (so fading keeps the cache);
  // outline and shadow are drawn with their own alpha. An empty text gives an empty block.
  Block Render(std::string_view text, const TextStyle& style, double boxWidth, double boxHeight, double scale);

  // Size of the laid-out lines in local units; boxWidth bounds the lines when the style wraps.
  Point2 Measure(std::string_view text, const TextStyle& style, double boxWidth);
  // How `text` lies in a box of boxWidth × boxHeight local units, laid out as Render lays it
  // out (with the fitted size when the style asks for one). An empty text fits.
  TextFit Fit(std::string_view text, const TextStyle& style, double boxWidth, double boxHeight);

  void SetMaxBytes(std::size_t maxBytes) { m_store.SetMaxBytes(maxBytes); }
  void Clear() { m_store.Clear(); }
  const CacheStats& Stats() const { return m_store.Stats(); }

 private:
  struct StringHash {
    std::size_t operator()(const std::string& s) const { return std::hash<std::string>{}(s); }
  };

  Block Draw(const std::string& family, std::string_view text, const TextStyle& style, double boxWidth,
             double boxHeight, double scale);
  // The style with the em size it is drawn at in this box.
  TextStyle Fitted(const std::string& family, std::string_view text, const TextStyle& style, double boxWidth,
                   double boxHeight);

  PangoContext* m_context = nullptr;
  std::set<std::string> m_installed;  // lower-case family names
  std::set<std::string> m_warned;
  WarningHandler m_warning;
  std::string m_fallback = FALLBACK_FAMILY;
  SurfaceLru<std::string, Block, StringHash> m_store;
  // fitted em sizes by text, family, style and box; cleared when it grows large
  std::unordered_map<std::string, double> m_fittedSizes;
};

}  // namespace vials
