// The toolchain stand-ins behave as the standard names they replace.

#include "platform/base/compat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace vials {
namespace {

std::string Shortest(float value) {
  char buffer[64];
  char* end = ShortestChars(buffer, buffer + sizeof buffer, value);
  return end != nullptr ? std::string(buffer, end) : "<null>";
}

std::string Standard(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

TEST(ShortestChars, WritesWhatToCharsWrites) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0F, "0"}, {-0.0F, "-0"}, {1.0F, "1"}, {0.5F, "0.5"}, {0.1F, "0.1"},
      {1.0F / 3, "0.33333334"}, {0.003F, "0.003"}, {0.0003F, "3e-04"},      // tie: fixed; shorter: scientific
      {123456.0F, "123456"}, {1e6F, "1e+06"}, {1.5e6F, "1500000"},         // a whole number by its digits
      {123456792.0F, "123456792"}, {16777217.0F, "16777216"},               // the exact whole number
      {1e-40F, "1e-40"}, {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {-2.5F, "-2.5"}, {inf, "inf"}, {-inf, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shortest(c.value), c.text) << c.text;
    EXPECT_EQ(Shortest(c.value), Standard(c.value)) << c.text;
  }
}

// Every kind of float (random bit patterns across the whole range, and a dense run around 1
// where the level colours live) gives the standard's text.
TEST(ShortestChars, AgreesWithToCharsAcrossTheRange) {
  std::mt19937 random(21);
  int mismatches = 0;
  auto check = [&](float value) {
    if (!std::isnan(value) && Shortest(value) != Standard(value) && ++mismatches <= 5) {
      ADD_FAILURE() << std::hexfloat << value << ": " << Shortest(value) << " vs " << Standard(value);
    }
  };
  for (int i = 0; i < 200000; ++i) check(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
  for (std::uint32_t bits = 0x3F800000u - 50000; bits < 0x3F800000u + 50000; ++bits) check(std::bit_cast<float>(bits));
  for (int i = 0; i <= 255; ++i) check(static_cast<float>(i) / 255.0F);
  EXPECT_EQ(mismatches, 0);
}

TEST(ShortestChars, ReportsATooSmallBuffer) {
  char buffer[4];
  EXPECT_EQ(ShortestChars(buffer, buffer + sizeof buffer, 0.125F), nullptr);
  EXPECT_EQ(ShortestChars(buffer, buffer + sizeof buffer, 0.25F), buffer + 4);
}

TEST(AtomicShared, LoadsStoresAndSwapsOnlyFromTheExpectedValue) {
  AtomicShared<const int> shared{nullptr};
  EXPECT_EQ(shared.load(), nullptr);
  auto one = std::make_shared<const int>(1);
  shared.store(one);
  EXPECT_EQ(shared.load(), one);

  auto two = std::make_shared<const int>(2);
  std::shared_ptr<const int> stale = std::make_shared<const int>(1);
  EXPECT_FALSE(shared.compare_exchange_weak(stale, two));
  EXPECT_EQ(stale, one);  // a failed swap reports the value it found
  bool swapped = false;
  for (int i = 0; i < 10 && !swapped; ++i) swapped = shared.compare_exchange_weak(stale, two);  // weak: may fail spuriously
  EXPECT_TRUE(swapped);
  EXPECT_EQ(*shared.load(), 2);
}

}  // namespace
}  // namespace vials
