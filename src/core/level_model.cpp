/*
 * Compares colours over all four components, alpha included, by tolerance or exactly, so two
 * colours can match without being identical.
 */
#include "core/level_model.h"

#include <cmath>

namespace vials {

bool ColorsMatch(const Color& a, const Color& b) {
  const float dr = a.r - b.r;
  const float dg = a.g - b.g;
  const float db = a.b - b.b;
  const float da = a.a - b.a;
  const float sum = dr * dr + dg * dg + db * db + da * da;
  // The limit is on the squared distance: a lone difference of 1/255 squares to about 1.5e-5 and
  // fails.
  return sum < 1e-10F;  // false for NaN
}

namespace {
// NaN == NaN is false, so without the isnan test a NaN colour would differ from itself.
bool SameComponent(float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); }
}  // namespace

bool ColorsIdentical(const Color& a, const Color& b) {
  return SameComponent(a.r, b.r) && SameComponent(a.g, b.g) && SameComponent(a.b, b.b) && SameComponent(a.a, b.a);
}

}  // namespace vials
