#pragma once
// Damage: which pixels of a frame must be painted again because what covers them changed.
//
// A pixel keeps its colour when the ordered list of commands covering it is the same as in the
// last frame. So the two frames' display lists, each in draw order, are matched in order
// (a longest common subsequence on the commands' own fields, the sort keys left out: only the
// order they give counts); every command left unmatched damages its bounds, in the frame where
// it appears. The bounds become a few disjoint rectangles, merged where one larger rectangle
// costs less than several small ones.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/draw_command.h"

namespace vials {

// A rectangle of whole pixels, [x0, x1) × [y0, y1); empty when either side is not positive.
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool Intersects(const PixelRect& other) const {
    return !Empty() && !other.Empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
  }
  bool Contains(const PixelRect& other) const {
    return other.Empty() || (x0 <= other.x0 && y0 <= other.y0 && other.x1 <= x1 && other.y1 <= y1);
  }
  PixelRect Union(const PixelRect& other) const;
  PixelRect Intersection(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

// The whole pixels the rectangle (x, y, w, h) of a local space may touch under `t`, grown by
// `slack`. Coordinates beyond any frame are clamped, so a wild transform gives a large
// rectangle, not an overflow; a NaN gives the largest.
PixelRect QuadBounds(const Affine& t, double x, double y, double w, double h, double slack);

// The whole pixels a filled path may touch, grown by `slack`; none when it draws nothing (fewer
// than three points, a point or transform not finite, nothing opaque in it).
std::optional<PixelRect> PathBounds(const PathDraw& path, double slack);

// Whether two commands paint the same pixels: every field of the clip and the shape is equal
// (exactly; a NaN never equals, so it only costs a repaint). Sort keys are not compared.
bool SameDrawing(const DrawCommand& a, const DrawCommand& b);

// An order-keeping match between the old and the new list, as for each new command the index
// of its old twin or NONE. False when the lists differ in more than `maxEdits` commands (then
// the frame is simply painted whole).
inline constexpr std::size_t NONE = static_cast<std::size_t>(-1);
bool MatchInOrder(std::span<const DrawCommand* const> before, std::span<const DrawCommand* const> after,
                  std::size_t maxEdits, std::vector<std::size_t>& twinOfNew);

// Rectangles of a frame's damage, disjoint when returned.
class DamageRegion {
 public:
  // Merging two rectangles costs the pixels their union adds; painting one more rectangle
  // costs about this many pixels (a pass over the commands, a clip, the calls).
  static constexpr long long PASS_COST_PIXELS = 64 * 64;
  // More rectangles than this are merged whatever it costs.
  static constexpr std::size_t MAX_RECTS = 12;

  void Clear() { m_rects.clear(); }
  void Add(const PixelRect& rect);
  // Merges overlapping rectangles, and others where one costs less than two.
  void Merge();
  // Grows the rectangle that meets `rect` to hold all of it (and merges again); true when it
  // grew. For drawings that must be painted whole in one pass: paths whose anti-aliasing a cut
  // would change.
  bool Enclose(const PixelRect& rect);

  std::span<const PixelRect> Rects() const { return m_rects; }
  bool Empty() const { return m_rects.empty(); }
  long long Area() const;

 private:
  std::vector<PixelRect> m_rects;
};

}  // namespace vials
