// The game installed as a player installs it: `cmake --install` into a temporary prefix and the
// Debian package unpacked into a temporary folder, run from outside the source tree with the
// source tree hidden, and the desktop files checked by the desktop's own validators. Nothing is
// installed on the machine.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell_command.h"

namespace vials {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Output {
  int status = -1;
  std::string out;  // standard output and error together
  std::vector<std::string> lines;
};

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// `command` through the shell, with the tests' own assets setting removed so that the game
// finds its assets the way a player's copy does.
Output Shell(const std::string& command, const std::string& workingDir = "/") {
  const test::CommandResult result =
      test::ReadCommand("cd " + Quote(workingDir) + " && env -u VIALS_ASSETS " + command + " 2>&1");
  Output run{result.status, result.output, {}};
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

// Where the machine allows a private mount namespace, the source tree (its assets, and the build
// inside it) is covered by an empty folder for the command alone; elsewhere the command runs as
// it is, and the checks of which assets folder is in use still tell an install from a build.
bool CanHideSourceTree() {
  static const bool canHide = Shell("unshare --map-root-user --mount true").status == 0;
  return canHide;
}

std::string WithoutSourceTree(const std::string& command) {
  if (!CanHideSourceTree()) {
    std::fprintf(stderr, "note: no private mount namespace here; the source tree stays in reach\n");
    return command;
  }
  return "unshare --map-root-user --mount sh -c 'mount -t tmpfs none \"$0\" && exec \"$@\"' " +
         Quote(VIALS_SOURCE_DIR) + " " + command;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A PNG's width and height from its header; zero when it is not a PNG.
std::pair<int, int> PngSize(const fs::path& path) {
  const std::string data = ReadAll(path);
  if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vials-install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(m_dir, error);
  }

  // `cmake --install` of this build into a fresh prefix under the test's folder. Naming the
  // component writes the build's install_manifest_vials.txt, not the install_manifest.txt that
  // lists the player's own install.
  fs::path Install() {
    const fs::path prefix = m_dir / "prefix";
    const Output run = Shell("cmake --install " + Quote(VIALS_BUILD_DIR) + " --component vials --prefix " +
                             Quote(prefix.string()));
    EXPECT_EQ(run.status, 0) << run.out;
    return prefix;
  }

  fs::path m_dir;
};

TEST_F(Installed, GamePlaysFromItsPrefixWithTheSourceTreeOutOfReach) {
  const fs::path prefix = Install();
  const std::string vials = Quote((prefix / "bin/vials").string());
  const std::string work = m_dir.string();

  // The installed game names its own assets, also when started through a link elsewhere.
  fs::create_directories(m_dir / "links");
  fs::create_symlink(prefix / "bin/vials", m_dir / "links/vials");
  for (const std::string& program : {vials, Quote((m_dir / "links/vials").string())}) {
    const Output help = Shell(WithoutSourceTree(program + " --help"), work);
    ASSERT_EQ(help.status, 0) << help.out;
    ASSERT_FALSE(help.lines.empty());
    EXPECT_EQ(help.lines.back(), "assets: " + (prefix / "share/vials").string()) << program;
  }

  // The build, with nothing installed beside it, uses its source tree's.
  const Output buildHelp = Shell(Quote(VIALS_BINARY) + " --help");
  ASSERT_FALSE(buildHelp.lines.empty());
  EXPECT_EQ(buildHelp.lines.back(), "assets: " + std::string(VIALS_SOURCE_ASSETS));

  // The same level as the build makes.
  const Output built = Shell(Quote(VIALS_BINARY) + " generate 57 --seed 7", work);
  const Output generated = Shell(WithoutSourceTree(vials + " generate 57 --seed 7"), work);
  ASSERT_EQ(generated.status, 0) << generated.out;
  ASSERT_EQ(generated.lines.size(), 1U) << generated.out;
  EXPECT_EQ(generated.lines, built.lines);

  // A short headless game: the tutorial level from the installed assets, a tube lifted, and the
  // settings menu, whose version line reads the installed build manifest.
  std::ofstream(m_dir / "short.script") << "frames 10\nclick tube:0\nframes 10\ndump level\nclick menu\nframes 30\n";
  const Output script = Shell(WithoutSourceTree(vials + " script short.script --seed 7"), work);
  ASSERT_EQ(script.status, 0) << script.out;
  const auto tutorial = nlohmann::json::parse(ReadAll(fs::path(VIALS_SOURCE_DIR) / "assets/levels/level_1.json"));
  std::set<std::string> clips;
  nlohmann::json level;
  for (const std::string& line : script.lines) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object()) continue;
    if (json.value("kind", "") == "sound") clips.insert(json.value("clip", ""));
    if (json.value("kind", "") == "level") level = json["json"];
  }
  ASSERT_TRUE(level.is_object()) << script.out;
  EXPECT_EQ(level["m_tubes"].size(), tutorial["m_tubes"].size());
  EXPECT_TRUE(clips.count("select_tube")) << "the click on tube 0 plays its sound:\n" << script.out;
  EXPECT_THAT(script.out, ::testing::Not(HasSubstr("build manifest")));

  // The program alone, without its assets beside it, says where it looked and what to do.
  fs::create_directories(m_dir / "bare/bin");
  fs::copy_file(prefix / "bin/vials", m_dir / "bare/bin/vials");
  const Output bare = Shell(WithoutSourceTree(Quote((m_dir / "bare/bin/vials").string()) + " generate 3"), work);
  if (CanHideSourceTree()) {
    EXPECT_EQ(bare.status, 2) << bare.out;
    EXPECT_THAT(bare.out, HasSubstr("no assets folder found in " + (m_dir / "bare/share/vials").string()));
    EXPECT_THAT(bare.out, HasSubstr("--assets DIR"));
  }
}

TEST_F(Installed, DesktopEntryMetadataIconsAndManualPageAreValid) {
  const fs::path prefix = Install();
  const std::string id = VIALS_APP_ID;
  const fs::path desktop = prefix / "share/applications" / (id + ".desktop");
  const fs::path metainfo = prefix / "share/metainfo" / (id + ".metainfo.xml");

  const Output entry = Shell("desktop-file-validate " + Quote(desktop.string()));
  EXPECT_EQ(entry.status, 0) << entry.out;
  EXPECT_EQ(entry.out, "") << "warnings count as faults";
  const Output meta = Shell("appstreamcli validate --no-net --pedantic " + Quote(metainfo.string()));
  EXPECT_EQ(meta.status, 0) << meta.out;
  EXPECT_THAT(meta.out, ::testing::Not(HasSubstr("pedantic:"))) << meta.out;

  const std::string entryText = ReadAll(desktop);
  EXPECT_THAT(entryText, HasSubstr("\nExec=vials\n"));
  EXPECT_THAT(entryText, HasSubstr("\nIcon=" + id + "\n"));
  EXPECT_THAT(entryText, HasSubstr("\nCategories=Game;LogicGame;\n"));
  const std::string metaText = ReadAll(metainfo);
  EXPECT_THAT(metaText, HasSubstr("<release version=\"" VIALS_VERSION "\""));
  EXPECT_THAT(metaText, HasSubstr("<screenshot type=\"default\">"));

  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(PngSize(prefix / "share/icons/hicolor" / folder / "apps" / (id + ".png")), std::make_pair(size, size))
        << folder;
  }

  const fs::path manual = prefix / "share/man/man6/vials.6";
  const Output troff = Shell("groff -man -ww -z " + Quote(manual.string()));
  EXPECT_EQ(troff.status, 0);
  EXPECT_EQ(troff.out, "") << "the manual page has troff warnings";
  EXPECT_THAT(ReadAll(manual), HasSubstr("vials generate 57"));
}

TEST_F(Installed, DebianPackageNamesItsRuntimePackagesAndPlaysUnpacked) {
  const fs::path out = m_dir / "package";
  const Output cpack = Shell("cpack -G DEB --config " + Quote(std::string(VIALS_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
                          Quote(out.string()));
  ASSERT_EQ(cpack.status, 0) << cpack.out;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() == ".deb") deb = entry.path();
  }
  ASSERT_FALSE(deb.empty()) << cpack.out;

  auto field = [&](const std::string& name) {
    const Output run = Shell("dpkg-deb -f " + Quote(deb.string()) + " " + name);
    EXPECT_EQ(run.status, 0) << run.out;
    return run.lines.empty() ? std::string() : run.lines.front();
  };
  EXPECT_EQ(field("Package"), "vials");
  EXPECT_EQ(field("Version"), VIALS_VERSION);
  EXPECT_EQ(field("Architecture"), Shell("dpkg --print-architecture").lines.at(0));
  const Output info = Shell("dpkg-deb -I " + Quote(deb.string()));
  EXPECT_EQ(info.status, 0) << info.out;

  // Each package named on its own in Depends (a version in brackets may follow).
  std::set<std::string> depends;
  std::istringstream list(field("Depends"));
  for (std::string item; std::getline(list, item, ',');) {
    std::istringstream words(item);
    std::string name;
    words >> name;
    depends.insert(name);
  }
  for (const char* package : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libcairo2", "libpango-1.0-0",
                              "libpangocairo-1.0-0", "libsqlite3-0", "fonts-quicksand", "fonts-lobster"}) {
    EXPECT_TRUE(depends.count(package)) << package << " missing from Depends: " << field("Depends");
  }

  const fs::path root = m_dir / "root";
  const Output unpack = Shell("dpkg-deb -x " + Quote(deb.string()) + " " + Quote(root.string()));
  ASSERT_EQ(unpack.status, 0) << unpack.out;
  for (const char* file : {"usr/share/applications/" VIALS_APP_ID ".desktop",
                                  "usr/share/metainfo/" VIALS_APP_ID ".metainfo.xml",
                                  "usr/share/icons/hicolor/256x256/apps/" VIALS_APP_ID ".png",
                                  "usr/share/man/man6/vials.6", "usr/share/vials/palette.json"}) {
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  }
  const Output generated = Shell(WithoutSourceTree(Quote((root / "usr/bin/vials").string()) + " generate 3"), m_dir);
  ASSERT_EQ(generated.status, 0) << generated.out;
  ASSERT_EQ(generated.lines.size(), 1U) << generated.out;
  EXPECT_TRUE(nlohmann::json::parse(generated.lines[0], nullptr, false).contains("m_tubes")) << generated.out;
}

}  // namespace
}  // namespace vials
