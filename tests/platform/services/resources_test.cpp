/*
 * Checks reading of resources by name below a root folder, using a small temporary tree in place
 * of the real assets. The root is process-wide, so each test sets it and puts it back.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/services/resources.h"

namespace vials {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("vials-resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir / "levels");
    std::ofstream(m_dir / "levels" / "one.json") << "{\"a\":1}";
    // The length is given because the data begins with a zero byte, where a C string would end.
    std::ofstream(m_dir / "blob.bin", std::ios::binary).write("\0\1\2", 3);
    Resources::SetRoot(m_dir);
  }
  void TearDown() override {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    std::filesystem::remove_all(m_dir);
  }
  std::filesystem::path m_dir;
};

TEST_F(ResourcesTest, ReadsTextAndBinaryByNameInsideTheAssetsFolder) {
  EXPECT_EQ(Resources::ReadText("levels/one.json"), "{\"a\":1}");
  EXPECT_EQ(Resources::ReadBinary("blob.bin"), (std::vector<std::uint8_t>{0, 1, 2}));
  EXPECT_TRUE(Resources::Exists("blob.bin"));
  // Only files count as resources, so an existing folder gives false.
  EXPECT_FALSE(Resources::Exists("levels"));
}

TEST_F(ResourcesTest, AMissingResourceNamesItsFile) {
  try {
    Resources::ReadText("levels/two.json");
    FAIL();
  } catch (const ResourceError& error) {
    EXPECT_NE(std::string(error.what()).find((m_dir / "levels" / "two.json").string()), std::string::npos);
  }
}

TEST_F(ResourcesTest, NamesCannotLeaveTheAssetsFolder) {
  // The last name goes down one folder and up two, so it ends outside the root although it starts
  // inside.
  for (const char* name : {"", "/etc/passwd", "../secret", "levels/../../x"}) {
    EXPECT_THROW(Resources::ReadText(name), ResourceError) << name;
  }
}

}  // namespace
}  // namespace vials
