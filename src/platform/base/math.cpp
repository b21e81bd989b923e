/*
 * Implements the arithmetic behind the vector, quaternion and matrix types. Angles are passed in
 * and returned in degrees and turned into radians inside. Quaternion blends and the Euler readout
 * normalise for themselves, whereas TRS and the rotation of a vector take the quaternion as it is
 * and rely on unit length. Products read right to left: in a * b, b acts first, for quaternions
 * and matrices alike. Matrices keep the translation in the fourth column.
 */
#include "platform/base/math.h"

namespace vials {

// [SECTION] vectors

Vector2 Vector2::Normalized() const {
  const float length = Magnitude();
  // Below this length the direction is mostly rounding noise, so the result is exactly zero
  // instead of a unit vector.
  return length > 1e-5F ? *this / length : Zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float distance = delta.Magnitude();
  // The first test prevents overshoot; the second keeps the division below from seeing zero when
  // the step is negative. From 0 towards 10 with step 3 gives 3, and from 8 it gives 10.
  if (distance <= maxDistanceDelta || distance == 0.0F) return target;
  return current + delta / distance * maxDistanceDelta;
}

Vector3 Vector3::Normalized() const {
  const float length = Magnitude();
  return length > 1e-5F ? *this / length : Zero();
}

Vector3 Vector3::Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float distance = delta.Magnitude();
  if (distance <= maxDistanceDelta || distance == 0.0F) return target;
  return current + delta / distance * maxDistanceDelta;
}

// [SECTION] quaternions

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
  // v' = v + 2w (u x v) + 2 u x (u x v), u = the vector part
  const Vector3 u(q.x, q.y, q.z);
  // This shortcut for q * v * conjugate(q) holds only for a unit quaternion; any other length
  // distorts the vector.
  const Vector3 t = 2.0F * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 n = axis.Normalized();
  // The exact comparison works because Normalized returns a true zero vector for an axis too short
  // to have a direction.
  if (n.SqrMagnitude() == 0.0F) return Identity();
  const float half = degrees * math::DEG_TO_RAD * 0.5F;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  const Quaternion qx = AngleAxis(xDegrees, Vector3::Right());
  const Quaternion qy = AngleAxis(yDegrees, Vector3::Up());
  const Quaternion qz = AngleAxis(zDegrees, Vector3::Forward());
  // A vector turns about z first, then x, then y. EulerAngles takes the matrix apart in this same
  // order, so the two must change together.
  return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -450 becomes -90 here and 270 after the next line.
  float d = std::fmod(degrees, 360.0F);
  if (d < 0.0F) d += 360.0F;
  // fmod of a tiny negative value rounds to 360 itself
  return d >= 360.0F ? 0.0F : d;
}
}  // namespace

Vector3 Quaternion::EulerAngles() const {
  // With R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
  // R[1][0] = sin z cos x, R[1][1] = cos z cos x.
  const Quaternion q = Normalized();
  const float m12 = 2.0F * (q.y * q.z - q.w * q.x);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  const float sinX = math::Clamp(-m12, -1.0F, 1.0F);
  float ax;
  float ay;
  float az;
  // Near the poles cos x approaches 0 and both arguments of each atan2 vanish with it, leaving y
  // and z to noise.
  if (std::fabs(sinX) < 0.99999F) {
    ax = std::asin(sinX);
    ay = std::atan2(2.0F * (q.x * q.z + q.w * q.y), 1.0F - 2.0F * (q.x * q.x + q.y * q.y));
    az = std::atan2(2.0F * (q.x * q.y + q.w * q.z), 1.0F - 2.0F * (q.x * q.x + q.z * q.z));
  } else {
    // Looking straight up or down: y and z turn about the same axis, so z is taken as 0.
    ax = std::copysign(math::PI * 0.5F, sinX);
    // With z fixed at 0 the first column of R is (cos y, 0, -sin y), so y is read from R[0][0] and
    // the negated R[2][0].
    ay = std::atan2(-2.0F * (q.x * q.z - q.w * q.y), 1.0F - 2.0F * (q.y * q.y + q.z * q.z));
    az = 0.0F;
  }
  return {Wrap360(ax * math::RAD_TO_DEG), Wrap360(ay * math::RAD_TO_DEG), Wrap360(az * math::RAD_TO_DEG)};
}

Quaternion Quaternion::Normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  if (length < 1e-12F) return Identity();
  return {x / length, y / length, z / length, w / length};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain.
  // The next line reports rotations closer than about 0.16 degrees as equal.
  const float dot = std::min(std::fabs(Dot(a, b)), 1.0F);
  return dot > 1.0F - 1e-6F ? 0.0F : std::acos(dot) * 2.0F * math::RAD_TO_DEG;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = math::Clamp01(t);
  // Flipping the sign of b when the dot product is negative blends along the shorter arc. The
  // normalised straight blend does not turn at constant speed; Slerp does.
  const float sign = Dot(a, b) < 0.0F ? -1.0F : 1.0F;
  const float s = 1.0F - t;
  const Quaternion r{s * a.x + sign * t * b.x, s * a.y + sign * t * b.y, s * a.z + sign * t * b.z,
                     s * a.w + sign * t * b.w};
  return r.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, math::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float dot = Dot(a, b);
  Quaternion end = b;
  // Negating all four components leaves the rotation unchanged but brings it into the same half of
  // the sphere as a, so the turn takes the shorter way.
  if (dot < 0.0F) {
    dot = -dot;
    end = {-b.x, -b.y, -b.z, -b.w};
  }
  if (dot > 0.9995F) {
    // nearly the same rotation: the linear blend is exact enough and avoids dividing by ~0
    const float s = 1.0F - t;
    return Quaternion{s * a.x + t * end.x, s * a.y + t * end.y, s * a.z + t * end.z, s * a.w + t * end.w}.Normalized();
  }
  const float theta = std::acos(dot);
  const float sinTheta = std::sin(theta);
  // The weights keep the angular speed constant. With theta at 60 degrees and t = 0.5 both are sin
  // 30 / sin 60, about 0.577, and not 0.5.
  const float wa = std::sin((1.0F - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Quaternion{wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z, wa * a.w + wb * end.w}
      .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // A step that covers the remaining angle lands exactly on `to`, and the zero test protects the
  // division. With 90 degrees left and a step of 30, t is 1/3.
  if (angle == 0.0F || maxDegreesDelta >= angle) return to;
  return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

// [SECTION] matrices

Matrix4x4 Matrix4x4::TRS(const Vector3& translation, const Quaternion& rotation, const Vector3& scale) {
  const Quaternion q = rotation;
  const float xx = q.x * q.x;
  const float yy = q.y * q.y;
  const float zz = q.z * q.z;
  const float xy = q.x * q.y;
  const float xz = q.x * q.z;
  const float yz = q.y * q.z;
  const float wx = q.w * q.x;
  const float wy = q.w * q.y;
  const float wz = q.w * q.z;
  Matrix4x4 r;
  // Each scale factor multiplies a whole column, so scaling happens along the local axes before
  // the rotation, and the translation is added last, unscaled.
  r.m[0][0] = (1.0F - 2.0F * (yy + zz)) * scale.x;
  r.m[0][1] = 2.0F * (xy - wz) * scale.y;
  r.m[0][2] = 2.0F * (xz + wy) * scale.z;
  r.m[1][0] = 2.0F * (xy + wz) * scale.x;
  r.m[1][1] = (1.0F - 2.0F * (xx + zz)) * scale.y;
  r.m[1][2] = 2.0F * (yz - wx) * scale.z;
  r.m[2][0] = 2.0F * (xz - wy) * scale.x;
  r.m[2][1] = 2.0F * (yz + wx) * scale.y;
  r.m[2][2] = (1.0F - 2.0F * (xx + yy)) * scale.z;
  r.m[0][3] = translation.x;
  r.m[1][3] = translation.y;
  r.m[2][3] = translation.z;
  return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    }
  }
  return r;
}

// Takes the point's fourth coordinate as 1 and never reads the bottom row, so there is no
// perspective divide.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves the translation out, which suits directions and offsets; InverseAffine depends on that.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  const float c00 = e * i - f * h;
  const float c01 = -(d * i - f * g);
  const float c02 = d * h - e * g;
  // Expands along the first row; the same three cofactors then form the first column of the
  // inverse.
  const float det = a * c00 + b * c01 + c * c02;
  Matrix4x4 r;
  // A scale of 0 on one axis gives a determinant of 0 and skips the division, so the 3x3 block
  // stays as default-constructed. Very small scales count too: a uniform 1e-7 gives about 1e-21.
  if (std::fabs(det) > 1e-20F) {
    const float inv = 1.0F / det;
    r.m[0][0] = c00 * inv;
    r.m[0][1] = -(b * i - c * h) * inv;
    r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = c01 * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[1][2] = -(a * f - c * d) * inv;
    r.m[2][0] = c02 * inv;
    r.m[2][1] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
  }
  // Undoing p = A * v + t gives v = inverse(A) * p - inverse(A) * t, so the new translation is the
  // old one passed through the inverted block and negated. The block must therefore be filled in
  // first.
  const Vector3 t(m[0][3], m[1][3], m[2][3]);
  const Vector3 it = r.MultiplyVector(t);
  r.m[0][3] = -it.x;
  r.m[1][3] = -it.y;
  r.m[2][3] = -it.z;
  return r;
}

}  // namespace vials
