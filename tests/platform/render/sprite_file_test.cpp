/*
 * Checks that pictures survive the trip to a PNG file and back, and that failures in reading or
 * writing name the file concerned. The fixture gives the file tests a temporary folder, which is
 * removed with all its contents after each test. The last test needs no files and covers how a
 * sprite library looks up and refuses names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/base/errors.h"
#include "platform/render/image_file.h"
#include "platform/render/painter.h"
#include "platform/render/sprite_library.h"
#include "platform/render/render_test_support.h"

namespace vials {
namespace {

namespace fs = std::filesystem;

class SpriteFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    m_dir = fs::temp_directory_path() / ("vials_sprite_" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string Path(const char* name) const { return (m_dir / name).string(); }

  // Expects `action` to throw an ImageFileError whose message names `path`.
  template <typename Action>
  static void ExpectErrorNaming(const std::string& path, Action action) {
    try {
      action();
      // Reached only when the action returns normally. An exception of another type is not caught
      // here and fails the test through the framework.
      ADD_FAILURE() << "no error for " << path;
    } catch (const ImageFileError& error) {
      EXPECT_EQ(error.Path(), path);
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }

  fs::path m_dir;
};

TEST_F(SpriteFiles, APngWrittenByAFrameLoadsBackAsASpriteOfItsSize) {
  FrameSurface frame(30, 20);
  frame.Fill(Color(0, 0.5F, 1));
  frame.WritePng(Path("blue.png"));

  SpriteLibrary library;
  const SpriteRef& sprite = library.AddPngFile("blue", Path("blue.png"));
  EXPECT_FALSE(sprite->IsVector());
  EXPECT_DOUBLE_EQ(sprite->NaturalWidth(), 30);
  EXPECT_DOUBLE_EQ(sprite->NaturalHeight(), 20);
  EXPECT_DOUBLE_EQ(sprite->Aspect(), 1.5);

  Painter painter;
  FrameSurface shown(60, 40);
  const DrawCommand command = testing::SpriteAt(sprite, 30, 20, 60, 40);
  // The 30 × 20 picture is drawn at twice its size over the whole frame, so pixels one in from
  // opposite corners must still have its colour.
  painter.Paint(shown, std::span(&command, 1), Color::Black());
  EXPECT_TRUE(testing::Near(shown.PixelAt(1, 1), Color(0, 0.5F, 1)));
  EXPECT_TRUE(testing::Near(shown.PixelAt(58, 38), Color(0, 0.5F, 1)));  // scaled up, edges kept
}

TEST_F(SpriteFiles, AMissingPngIsAnErrorNamingTheFile) {
  const std::string path = Path("nowhere.png");
  ExpectErrorNaming(path, [&] { Sprite::FromPngFile("nowhere", path); });
}

TEST_F(SpriteFiles, ADamagedPngIsAnErrorNamingTheFile) {
  FrameSurface frame(8, 8);
  frame.WritePng(Path("whole.png"));
  const auto size = fs::file_size(Path("whole.png"));
  fs::copy_file(Path("whole.png"), Path("cut.png"));
  // The first half still begins like a real PNG, so the error has to come from the data ending
  // early.
  fs::resize_file(Path("cut.png"), size / 2);
  std::ofstream(Path("text.png")) << "this is not a picture";
  const std::string folder = Path("folder.png");
  // A folder with a picture's name exists but cannot be read as a file.
  fs::create_directories(folder);

  for (const std::string& path : {Path("cut.png"), Path("text.png"), folder}) {
    SCOPED_TRACE(path);
    ExpectErrorNaming(path, [&] { Sprite::FromPngFile("bad", path); });
  }
  const unsigned char junk[] = {1, 2, 3};
  // Bytes in memory have no path, so the third argument is the name the error reports.
  ExpectErrorNaming("resource:junk", [&] { Sprite::FromPngData("junk", junk, "resource:junk"); });
}

TEST_F(SpriteFiles, WritingToAnUnwritablePathIsAnErrorNamingIt) {
  FrameSurface frame(4, 4);
  // The folder is never made, so the write must fail and not create it.
  const std::string inMissingFolder = Path("missing/frame.png");
  ExpectErrorNaming(inMissingFolder, [&] { frame.WritePng(inMissingFolder); });
  const std::string isFolder = m_dir.string();
  ExpectErrorNaming(isFolder, [&] { frame.WritePng(isFolder); });
}

TEST(SpriteLibrary, FindsByNameAndRefusesDuplicatesAndUnknownNames) {
  SpriteLibrary library;
  testing::SolidSprite solid(Color::White(), "solid");
  library.Add(solid.sprite);
  EXPECT_EQ(library.Get("solid"), solid.sprite);
  EXPECT_EQ(library.Find("other"), nullptr);
  // A different sprite object with the same name: the name decides, not the pointer.
  EXPECT_THROW(library.Add(testing::SolidSprite(Color::White(), "solid").sprite), ArgumentError);
  EXPECT_THROW(library.Get("other"), ArgumentError);
  EXPECT_THROW(library.Add(nullptr), ArgumentNullError);
  // The refused calls must leave no entry behind.
  EXPECT_EQ(library.Names(), std::vector<std::string>{"solid"});
}

}  // namespace
}  // namespace vials
