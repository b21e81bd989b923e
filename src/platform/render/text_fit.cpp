/*
 * Finds an em size by trial, stepping down until the caller's test passes, then bisecting.
 */
#include "platform/render/text_fit.h"

#include <algorithm>

namespace vials {

double FittedSize(double size, double minSize, const std::function<bool(double)>& fitsAt) {
  if (fitsAt(size)) return size;
  double low = std::min(minSize, size);
  double high = size;
  const double floor = size * 0.25;
  while (!fitsAt(low) && low > floor) {
    high = low;
    low = std::max(floor, low * 0.8);
  }
  // For size 48 it stops once the gap is at most 0.48.
  while (high - low > size * 0.01) {
    const double middle = (low + high) * 0.5;
    (fitsAt(middle) ? low : high) = middle;
  }
  return low;
}

}  // namespace vials
