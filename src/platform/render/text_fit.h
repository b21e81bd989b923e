#pragma once
// The shrinking rule of a label that fits its box (TextStyle::minSize), shared by the desktop's
// text renderer and the browser's, each with its own layout.

#include <functional>

namespace vials {

// The em size such a label is drawn at: `size` when it fits there; else, halving the interval
// between a size that fits and one that does not to within 1% of `size`, the largest that
// fits, under `minSize` only when that does not fit either, down to a quarter of `size`.
double FittedSize(double size, double minSize, const std::function<bool(double)>& fitsAt);

}  // namespace vials
