#pragma once
// The one global pseudo-random source. Seeded from the clock unless a run fixes the seed
// (tests, scripts, --seed). Every random draw of the game comes from here, or from a source
// seeded from here, so that a seeded run repeats exactly.

#include <cstdint>

namespace vials {

class Random {
 public:
  // Fixes the sequence from now on.
  static void Seed(std::uint64_t seed);
  // Seeds from the clock.
  static void SeedFromClock();
  // Where the sequence stands: Seed(State()) later goes on from here, as if nothing had been
  // drawn in between.
  static std::uint64_t State();

  // A uniform integer from 0 to n - 1; 0 when n <= 1.
  static int Below(int n);
  // A uniform float in [0, 1).
  static float Value();
  // A uniform float in [min, max).
  static float Range(float min, float max) { return min + (max - min) * Value(); }
  // A fresh seed for a source of its own (particles), drawn from this one.
  static std::uint64_t NextSeed();
};

// A small independent generator (splitmix64) for systems that need their own stream.
class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 0) : m_state(seed) {}
  std::uint64_t Next();
  int Below(int n);
  float Value();
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Constructing a stream from it continues this one.
  std::uint64_t State() const { return m_state; }

 private:
  std::uint64_t m_state;
};

}  // namespace vials
