// Every level number gives a playable board or a clear error, whatever its size.

#include <limits>

#include <gtest/gtest.h>

#include "generation/level_assets.h"
#include "generation/model_controller.h"
#include "level_checks.h"
#include "platform/base/errors.h"
#include "platform/base/random.h"
#include "platform/services/resources.h"

namespace vials {
namespace {

class LevelEdges : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    m_palette = LevelAssets::LoadPalette();
    m_controller.SetColors(m_palette);
  }

  // A valid board for a row with colours, the out-of-range error naming the number otherwise.
  void Check(int n, std::uint64_t seed) {
    Random::Seed(seed);
    const LevelParams p = GenerateLevelParams(n);
    Random::Seed(seed);
    if (p.filledTubes < 1) {
      try {
        m_controller.GenerateModel(n);
        FAIL() << "level " << n << " has no colour and must not be generated";
      } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "currentLevel");
        EXPECT_NE(std::string(error.what()).find("Level " + std::to_string(n) + " "), std::string::npos) << error.what();
      }
      return;
    }
    const LevelModel level = m_controller.GenerateModel(n);
    ASSERT_EQ(testing::ShapeProblem(level, p, m_palette), "") << "level " << n << ", seed " << seed;
  }

  std::vector<Color> m_palette;
  ModelController m_controller;
};

TEST_F(LevelEdges, EveryNumberFromMinus100To700GivesABoardOrAClearError) {
  for (int n = -100; n <= 700; ++n) {
    for (std::uint64_t seed = 0; seed < 20; ++seed) Check(n, seed);
  }
}

TEST_F(LevelEdges, OneAndTwoColourRowsEndAndKeepTheirShape) {
  // One colour used to loop for ever; two colours used to end with tubes short.
  for (int n = -33; n <= -16; ++n) {
    for (std::uint64_t seed = 0; seed < 500; ++seed) Check(n, seed);
  }
}

TEST_F(LevelEdges, The32BitExtremesAreHandled) {
  for (int n : {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1, -1000, -34,
                std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()}) {
    for (std::uint64_t seed = 0; seed < 20; ++seed) Check(n, seed);
  }
}

}  // namespace
}  // namespace vials
