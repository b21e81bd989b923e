/*
 * Steps a 64-bit state by a fixed odd amount and scrambles it into each draw. The Random functions
 * all forward to one function-local stream, seeded from the steady clock on first use and replaced
 * whole by Seed or SeedFromClock.
 */
#include "platform/base/random.h"

#include <chrono>

namespace vials {

namespace {
RandomStream& Global() {
  static RandomStream stream(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return stream;
}
}  // namespace

std::uint64_t RandomStream::Next() {
  std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31U);
}

int RandomStream::Below(int n) {
  if (n <= 1) return 0;
  // Rejection sampling keeps the draw uniform for every n.
  const auto range = static_cast<std::uint64_t>(n);
  // The largest multiple of n that fits: for n = 6 the remainder is 3, so the top 4 values are
  // drawn again.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % range);
  std::uint64_t x = Next();
  while (x >= limit) x = Next();
  return static_cast<int>(x % range);
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216,
// still below 1.
float RandomStream::Value() { return static_cast<float>(Next() >> 40U) * (1.0F / 16777216.0F); }

void Random::Seed(std::uint64_t seed) { Global() = RandomStream(seed); }
void Random::SeedFromClock() {
  Global() = RandomStream(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}
std::uint64_t Random::State() { return Global().State(); }
int Random::Below(int n) { return Global().Below(n); }
float Random::Value() { return Global().Value(); }
std::uint64_t Random::NextSeed() { return Global().Next(); }

}  // namespace vials
