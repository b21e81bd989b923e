/*
 * Stores the components as passed, with no clamping, and since everything is constexpr a colour
 * can be a compile-time constant; a default-constructed one is opaque black, not transparent.
 */
#pragma once
// An RGBA colour, each component a float in 0..1.

namespace vials {

struct Color {
  float r = 0.0F;
  float g = 0.0F;
  float b = 0.0F;
  float a = 1.0F;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0F) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace vials
