/*
 * Checks vector, quaternion and matrix arithmetic against numbers worked by hand. Most rotations
 * are tested by turning a vector or by comparing whole quaternions, and the later tests build
 * theirs with Quaternion::Euler, whose angle order the first test pins down. Results that carry
 * rounding error get a tolerance, while moves that reach their target are compared exactly.
 */
#include "platform/base/math.h"

#include <gtest/gtest.h>

#include <string>

namespace vials {
namespace {

constexpr float TOLERANCE = 1e-4F;

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
  EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
  EXPECT_NEAR(actual.z, expected.z, TOLERANCE) << what;
}

// Each row worked by hand with Ry * Rx * Rz (z applied first, then x, then y).
struct EulerCase {
  const char* name;
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

// For all three at 90, roll takes +x to +y, pitch takes that to +z and yaw brings it back to +x.
// With just z and x turned, applying x first would end at +y instead of +z.
const EulerCase EULER_CASES[] = {
    {"yaw 90 turns +x into -z", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
    {"pitch 90 turns +y into +z", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"roll 90 turns +x into +y", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
    {"z is applied before x", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
    {"x is applied before y", {90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
    {"all three: z, x, then y", {90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
    {"negative roll turns +x into -y", {0, 0, -90}, {1, 0, 0}, {0, -1, 0}},
};

TEST(Math, EulerAnglesRotateVectorsZThenXThenY) {
  for (const EulerCase& c : EULER_CASES) ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected, c.name);
}

TEST(Math, EulerOfYaw90IsTheHandComputedQuaternion) {
  const Quaternion q = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(q.x, 0.0F, TOLERANCE);
  EXPECT_NEAR(q.y, 0.70710678F, TOLERANCE);
  EXPECT_NEAR(q.z, 0.0F, TOLERANCE);
  EXPECT_NEAR(q.w, 0.70710678F, TOLERANCE);
}

// Angles come back wrapped by whole turns: -30 + 360 = 330 and 405 - 360 = 45. The pitches stay
// within 90 of level because each rotation has a second spelling: {170, 20, 170} is the same one
// as {10, 200, 350}.
TEST(Math, EulerAnglesReadBackInZeroTo360) {
  const struct {
    Vector3 set;
    Vector3 read;
  } cases[] = {
      {{30, 45, 60}, {30, 45, 60}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, 405}, {0, 0, 45}},
      {{10, 200, 350}, {10, 200, 350}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    ExpectNear(Quaternion::Euler(c.set).EulerAngles(), c.read,
               "set " + std::to_string(c.set.x) + "," + std::to_string(c.set.y) + "," + std::to_string(c.set.z));
  }
}

// At pitch 90 yaw and roll turn about the same axis, so y and z have no single answer and the
// rebuilt rotation is compared instead. The pitch gets a wider margin because the sine is flat
// there: falling 6e-8 short of 1 already means about 0.02 degrees.
TEST(Math, EulerAnglesLookingStraightUpKeepTheRotation) {
  const Quaternion q = Quaternion::Euler(90, 30, 0);
  const Vector3 read = q.EulerAngles();
  EXPECT_NEAR(read.x, 90.0F, 0.05F);
  EXPECT_TRUE(Quaternion::Euler(read) == q);
}

TEST(Math, VectorLerpClampsAndMoveTowardsEndsExactly) {
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.25F), {2.5F, 5, 7.5F}, "lerp a quarter");
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2.0F), {10, 20, 30}, "lerp clamps above 1");
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, -1.0F), {0, 0, 0}, "lerp clamps below 0");
  ExpectNear(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5F), {15, 0, 0}, "unclamped lerp extrapolates");
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.0F), {1.2F, 1.6F, 0}, "move 2 of 5");
  const Vector3 arrived = Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10.0F);
  EXPECT_EQ(arrived.x, 3.0F);
  EXPECT_EQ(arrived.y, 4.0F);
  EXPECT_EQ(math::MoveTowards(1.0F, -1.0F, 0.5F), 0.5F);
  EXPECT_EQ(math::MoveTowards(1.0F, 1.2F, 0.5F), 1.2F);
  const Vector2 flat = Vector2::MoveTowards({0, 0}, {0, -2}, 0.5F);
  EXPECT_NEAR(flat.y, -0.5F, TOLERANCE);
}

TEST(Math, RotateTowardsTurnsByAtMostTheStepAndEndsOnTheTarget) {
  const Quaternion target = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), target), 90.0F, 0.01F);
  const Quaternion step = Quaternion::RotateTowards(Quaternion::Identity(), target, 30.0F);
  EXPECT_TRUE(step == Quaternion::Euler(0, 30, 0));
  // 60 degrees remain and the step is 100, so the target itself must come back, component for
  // component.
  const Quaternion done = Quaternion::RotateTowards(step, target, 100.0F);
  EXPECT_EQ(done.y, target.y);
  EXPECT_EQ(done.w, target.w);
}

TEST(Math, NormalisedLerpOfRotationsHalfwayIsTheHalfAngle) {
  // Halfway, symmetry makes a normalised lerp match the true half angle; at a quarter it would
  // not. Without normalising, the midpoint (0, 0.354, 0, 0.854) would have a squared length of
  // 0.854.
  const Quaternion half = Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5F);
  EXPECT_TRUE(half == Quaternion::Euler(0, 45, 0));
  EXPECT_NEAR(Quaternion::Dot(half, half), 1.0F, TOLERANCE);
  // q and -q are one rotation: the lerp takes the short way
  const Quaternion negated{-0.0F, -0.70710678F, -0.0F, -0.70710678F};
  // Blending the raw numbers would give (0, -0.354, 0, 0.146), a yaw of -135 once normalised.
  EXPECT_TRUE(Quaternion::Lerp(Quaternion::Identity(), negated, 0.5F) == Quaternion::Euler(0, 45, 0));
  EXPECT_TRUE(Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 0, 90), 0.5F) == Quaternion::Euler(0, 0, 45));
}

TEST(Math, ComposedRotationsApplyTheRightOneFirst) {
  const Quaternion yaw = Quaternion::Euler(0, 90, 0);
  const Quaternion roll = Quaternion::Euler(0, 0, 90);
  // roll +x to +y, then yaw leaves +y alone
  ExpectNear((yaw * roll) * Vector3(1, 0, 0), {0, 1, 0}, "yaw * roll");
  ExpectNear(Quaternion::Inverse(yaw) * (yaw * Vector3(1, 2, 3)), {1, 2, 3}, "inverse undoes");
}

// The margin grows with the operands, so a gap of 0.0005 passes at 1000 while 0.0001 fails at 1,
// and next to zero even 1e-30 counts as different.
TEST(Math, ApproximatelyUsesARelativeTolerance) {
  EXPECT_TRUE(math::Approximately(1.0F, 1.0F + 1e-7F));
  EXPECT_FALSE(math::Approximately(1.0F, 1.0001F));
  EXPECT_TRUE(math::Approximately(1000.0F, 1000.0005F));
  EXPECT_FALSE(math::Approximately(0.0F, 1e-30F));
  EXPECT_TRUE(math::Approximately(0.0F, 0.0F));
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001F));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.001F));
}

TEST(Math, AffineMatrixInvertsTranslationRotationAndScale) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 0}, Quaternion::Euler(0, 0, 90), {2, 2, 2});
  // (1, 0, 0) scales to (2, 0, 0), rolls to (0, 2, 0) and moves to (1, 4, 0).
  ExpectNear(m.MultiplyPoint({1, 0, 0}), {1, 4, 0}, "scale 2, roll 90, then move");
  ExpectNear(m.InverseAffine().MultiplyPoint({1, 4, 0}), {1, 0, 0}, "inverse");
  const Matrix4x4 flat = Matrix4x4::TRS({5, 0, 0}, Quaternion::Identity(), {0, 1, 1});
  // With x scaled by 0 the matrix has no true inverse, so the test asks for a finite x and not for
  // a particular value.
  const Vector3 back = flat.InverseAffine().MultiplyPoint({5, 1, 1});
  EXPECT_TRUE(std::isfinite(back.x)) << "a zero scale inverts to finite points";
}

}  // namespace
}  // namespace vials
