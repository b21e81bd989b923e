// The palette stays distinguishable for players with the common forms of colour blindness:
// every pair of colours is compared by CIEDE2000 in normal vision and under full protanopia,
// deuteranopia and tritanopia, simulated with the matrices of Machado, Oliveira and Fernandes
// (2009, severity 1.0) applied to linear RGB.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "generation/level_assets.h"
#include "platform/services/resources.h"

namespace vials {
namespace {

using Vec3 = std::array<double, 3>;
using Matrix = std::array<Vec3, 3>;

constexpr double PI = 3.14159265358979323846;

const Matrix IDENTITY{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row sums to 1 within rounding, so greys and white pass through the simulation unchanged.
const Matrix PROTANOPIA{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix DEUTERANOPIA{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Matrix TRITANOPIA{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// Undoes the sRGB curve for one channel in 0..1, since the vision matrices and the XYZ conversion
// hold for linear light. 0.5 takes the power branch and gives about 0.214.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// sRGB (0..1) seen through `vision`, as CIE L*a*b* (D65).
Vec3 Lab(const Color& color, const Matrix& vision) {
  const Vec3 lin{Linear(color.r), Linear(color.g), Linear(color.b)};
  Vec3 seen{};
  for (int i = 0; i < 3; ++i) {
    double sum = 0;
    for (int j = 0; j < 3; ++j) sum += vision[i][j] * lin[j];
    // A matrix can push a channel outside the displayable range: pure green under protanopia gives
    // red 1.052583 and blue -0.048116, which become 1 and 0.
    seen[i] = std::clamp(sum, 0.0, 1.0);
  }
  // Dividing by the white point's X and Z (its Y is 1) brings white to x = y = z = 1, hence a* =
  // b* = 0.
  const double x = (0.4124564 * seen[0] + 0.3575761 * seen[1] + 0.1804375 * seen[2]) / 0.95047;
  const double y = 0.2126729 * seen[0] + 0.7151522 * seen[1] + 0.0721750 * seen[2];
  const double z = (0.0193339 * seen[0] + 0.1191920 * seen[1] + 0.9503041 * seen[2]) / 1.08883;
  // The cube root is infinitely steep at zero, so dark values use a straight line. Both branches
  // give 6/29 at the threshold, so there is no jump.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double radians) { return radians * 180.0 / PI; }
double Radians(double degrees) { return degrees * PI / 180.0; }

double Ciede2000(const Vec3& lab1, const Vec3& lab2) {
  const auto [l1, a1, b1] = lab1;
  const auto [l2, a2, b2] = lab2;
  const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
  // Stretches a* at low chroma: g nears 0.5 close to grey and 0 for vivid colours. For (50, 0, 0)
  // against (50, -1, 2), the -1 becomes about -1.5.
  const double g = 0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25.0, 7))));
  const double a1p = (1 + g) * a1;
  const double a2p = (1 + g) * a2;
  const double c1p = std::hypot(a1p, b1);
  const double c2p = std::hypot(a2p, b2);
  auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1p = hue(b1, a1p);
  const double h2p = hue(b2, a2p);
  const double dL = l2 - l1;
  const double dC = c2p - c1p;
  double dh = 0;
  if (c1p * c2p != 0) {
    dh = h2p - h1p;
    // Takes the short way round the hue circle: from 350 to 10 degrees the raw -340 becomes 20.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
  const double lBar = (l1 + l2) / 2;
  const double cBarP = (c1p + c2p) / 2;
  // A grey has no hue and carries 0, so with a grey in the pair this sum is already the other
  // colour's hue and must not be halved.
  double hBar = h1p + h2p;
  if (c1p * c2p != 0) {
    if (std::abs(h1p - h2p) <= 180) {
      hBar = (h1p + h2p) / 2;
    } else {
      // The hues straddle 0 degrees, where a plain mean lands on the opposite side: 350 and 20
      // give 5, 350 and 4 give 357.
      hBar = h1p + h2p < 360 ? (h1p + h2p + 360) / 2 : (h1p + h2p - 360) / 2;
    }
  }
  const double t = 1 - 0.17 * std::cos(Radians(hBar - 30)) + 0.24 * std::cos(Radians(2 * hBar)) +
                   0.32 * std::cos(Radians(3 * hBar + 6)) - 0.20 * std::cos(Radians(4 * hBar - 63));
  const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
  const double rC = 2 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + std::pow(25.0, 7)));
  const double sL = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
  const double sC = 1 + 0.045 * cBarP;
  const double sH = 1 + 0.015 * cBarP * t;
  // Couples the chroma and hue differences, chiefly for blues: dTheta peaks at 30 for a mean hue
  // of 275 and fades on both sides, while rC vanishes towards grey.
  const double rT = -std::sin(Radians(2 * dTheta)) * rC;
  return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

TEST(PaletteContrast, TheColourDifferenceFormulaMatchesPublishedPairs) {
  // Sharma, Wu and Dalal (2005), test pairs 1, 7 and 17.
  EXPECT_NEAR(Ciede2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
  EXPECT_NEAR(Ciede2000({50, 0, 0}, {50, -1, 2}), 2.3669, 1e-4);
  // Hues of 0 and about 332 degrees take this pair through the wrap-around in both the hue
  // difference and the mean.
  EXPECT_NEAR(Ciede2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
}

TEST(PaletteContrast, EveryPairStaysApartInNormalAndColourBlindVision) {
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  const std::vector<Color> palette = LevelAssets::LoadPalette();
  const std::pair<const char*, const Matrix*> visions[] = {
      {"normal", &IDENTITY}, {"protanopia", &PROTANOPIA}, {"deuteranopia", &DEUTERANOPIA}, {"tritanopia", &TRITANOPIA}};
  double worst = 1e9;
  for (const auto& [name, matrix] : visions) {
    double closest = 1e9;
    for (std::size_t i = 0; i < palette.size(); ++i) {
      // Starting at i + 1 visits each pair once and never compares a colour with itself, which
      // would give 0.
      for (std::size_t j = i + 1; j < palette.size(); ++j) {
        closest = std::min(closest, Ciede2000(Lab(palette[i], *matrix), Lab(palette[j], *matrix)));
      }
    }
    std::printf("%s: closest pair CIEDE2000 %.2f\n", name, closest);
    worst = std::min(worst, closest);
  }
  // 10 is a clear difference at a glance; the palette was chosen for about 17.
  EXPECT_GE(worst, 15.0);
}

}  // namespace
}  // namespace vials
