#pragma once
// A 2D affine transform in Cairo's layout, and a 2D point. The drawing layer's own plain types,
// so that it depends on no scene class: a renderer flattens its node's world matrix into an
// Affine and composes it with the camera's or the canvas's.

#include <cmath>
#include <optional>

namespace vials {

struct Point2 {
  double x = 0.0;
  double y = 0.0;
};

// x' = xx * x + xy * y + x0;  y' = yx * x + yy * y + y0
struct Affine {
  double xx = 1.0;
  double yx = 0.0;
  double xy = 0.0;
  double yy = 1.0;
  double x0 = 0.0;
  double y0 = 0.0;

  static constexpr Affine Identity() { return {}; }
  static constexpr Affine Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static constexpr Affine Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine Rotation(double radians);
  static Affine RotationDegrees(double degrees);

  // The transform that applies `rhs` first, then this one.
  constexpr Affine operator*(const Affine& rhs) const {
    return {xx * rhs.xx + xy * rhs.yx,       yx * rhs.xx + yy * rhs.yx,
            xx * rhs.xy + xy * rhs.yy,       yx * rhs.xy + yy * rhs.yy,
            xx * rhs.x0 + xy * rhs.y0 + x0,  yx * rhs.x0 + yy * rhs.y0 + y0};
  }

  constexpr Point2 Apply(Point2 p) const { return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0}; }
  // A direction: the translation is left out.
  constexpr Point2 ApplyVector(Point2 v) const { return {xx * v.x + xy * v.y, yx * v.x + yy * v.y}; }

  constexpr double Determinant() const { return xx * yy - xy * yx; }
  // None when the transform squashes the plane to a line or a point.
  std::optional<Affine> Inverse() const;

  // Length of the images of the unit x and y vectors: how many target units one local unit
  // spans along each local axis.
  double ScaleX() const { return std::hypot(xx, yx); }
  double ScaleY() const { return std::hypot(xy, yy); }

  // Finite and invertible: Cairo refuses any other matrix.
  bool IsDrawable() const;
};

}  // namespace vials
