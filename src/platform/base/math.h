#pragma once
// The small vector and rotation maths of the scene: 2- and 3-vectors, quaternions, an affine
// matrix for node transforms and a rectangle for UI nodes.
//
// Conventions (the usual ones of game editors, so tuning values carry over unchanged):
// - left-handed axes: x right, y up, z away from the viewer; a positive angle about an axis
//   turns clockwise when looking along that axis (so +90 about y turns +x into -z).
// - Euler angles are in degrees, applied z first, then x, then y: q = Y * X * Z. Read back,
//   each angle lies in [0, 360).
// - Vector and quaternion `==` are approximate (see each); `Lerp` clamps t to 0..1.

#include <algorithm>
#include <cmath>
#include <limits>

namespace vials {

namespace math {
inline constexpr float PI = 3.14159265358979323846F;
inline constexpr float DEG_TO_RAD = PI / 180.0F;
inline constexpr float RAD_TO_DEG = 180.0F / PI;

inline float Clamp(float value, float min, float max) { return std::max(min, std::min(max, value)); }
inline float Clamp01(float value) { return Clamp(value, 0.0F, 1.0F); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Moves `current` towards `target` by at most `maxDelta`, ending exactly on it.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}
// Equal up to a relative 1e-6 (or 8 times the smallest positive float near zero): the
// tolerance used for "approximately equal" floats throughout the game.
inline bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6F * scale, std::numeric_limits<float>::denorm_min() * 8.0F);
}
}  // namespace math

// A 2-vector: UI positions, sizes, anchors, and x-y positions of the world.
struct Vector2 {
  float x = 0.0F;
  float y = 0.0F;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }

  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector2 Normalized() const;

  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b);
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
inline Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
// Approximate: closer than 1e-5.
inline bool operator==(const Vector2& a, const Vector2& b) { return (a - b).SqrMagnitude() < 1e-10F; }

// A 3-vector: world positions, scales, Euler angles.
struct Vector3 {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0F) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0F) {}  // NOLINT: widening is natural

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }

  constexpr Vector2 XY() const { return {x, y}; }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector3 Normalized() const;

  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(const Vector3& a, const Vector3& b);
  static float Distance(const Vector3& a, const Vector3& b);
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
// Approximate: closer than 1e-5, so a position read back through a parent's transform still
// compares equal to the one that was set.
inline bool operator==(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() < 1e-10F; }

// A rotation as a unit quaternion (x, y, z, w).
struct Quaternion {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;
  float w = 1.0F;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  // Degrees, applied z, then x, then y.
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion AngleAxis(float degrees, const Vector3& axis);

  // The Euler angles of this rotation, each in [0, 360).
  Vector3 EulerAngles() const;
  Quaternion Normalized() const;

  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  // The angle in degrees between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Normalised linear interpolation along the shorter way; t clamped to 0..1.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  // Spherical interpolation along the shorter way; t clamped to 0..1.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns `from` towards `to` by at most `maxDegreesDelta`, ending exactly on `to`.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

// Composition: (a * b) applies b first, then a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// Rotates a vector.
Vector3 operator*(const Quaternion& q, const Vector3& v);
// Approximate: the same rotation to within about 0.16 degrees (q and -q are equal).
inline bool operator==(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0F - 1e-6F; }

// An affine transform (rotation, scale, translation) as a 4x4 matrix acting on column vectors.
// Nodes compose these from their parents; the painter reads the 2D part.
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // [row][column]

  static Matrix4x4 Identity() { return {}; }
  // Scale first, then rotation, then translation.
  static Matrix4x4 TRS(const Vector3& translation, const Quaternion& rotation, const Vector3& scale);

  Vector3 MultiplyPoint(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
  // The inverse of an affine matrix; a singular linear part (a zero scale) inverts as identity
  // so that points stay finite.
  Matrix4x4 InverseAffine() const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
  float x = 0.0F;
  float y = 0.0F;
  float width = 0.0F;
  float height = 0.0F;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5F, y + height * 0.5F}; }
  constexpr bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

inline bool operator==(const Rect& a, const Rect& b) { return a.Min() == b.Min() && a.Size() == b.Size(); }

}  // namespace vials
