/*
 * Builds rotations and inverts 2D affine transforms, refusing those that are non-finite or nearly
 * flat.
 */
#include "platform/render/affine.h"

#include <numbers>

namespace vials {

Affine Affine::Rotation(double radians) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return {c, s, -s, c, 0, 0};
}

Affine Affine::RotationDegrees(double degrees) { return Rotation(degrees * std::numbers::pi / 180.0); }

std::optional<Affine> Affine::Inverse() const {
  if (!IsDrawable()) return std::nullopt;
  const double d = Determinant();
  const double ixx = yy / d;
  const double ixy = -xy / d;
  const double iyx = -yx / d;
  const double iyy = xx / d;
  // The offset undoes the original one: scale 2 with x0 = 6 gives ixx = 0.5 and an offset of -3.
  return Affine{ixx, iyx, ixy, iyy, -(ixx * x0 + ixy * y0), -(iyx * x0 + iyy * y0)};
}

bool Affine::IsDrawable() const {
  const double values[] = {xx, yx, xy, yy, x0, y0};
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  // Relative to the scale, so that a tiny but regular transform still counts.
  const double d = Determinant();
  // A uniform scale of 1e-9 has determinant 1e-18 against a limit of 4e-30, so it passes.
  const double scale = std::abs(xx) + std::abs(yx) + std::abs(xy) + std::abs(yy);
  return scale > 0.0 && std::abs(d) > 1e-12 * scale * scale;
}

}  // namespace vials
