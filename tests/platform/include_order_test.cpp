// The layering of the source tree: every folder of src/ has its floor, a folder includes only
// folders on floors below its own, and the platform layer includes nothing of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Kept in step with the order written at the top of CMakeLists.txt.
const std::vector<std::string> kPlatformOrder = {"base",  "scene", "services", "render", "input",
                                                 "ui",    "headless", "desktop", "web"};
// A folder's index is its floor, so "core" is 0 and "app" is 14. Moving a name changes which
// includes are allowed. "platform" is absent because GameFaults handles it separately.
const std::vector<std::string> kGameOrder = {"core",   "solver",  "generation", "presentation", "interaction",
                                             "audio",  "widgets", "themes",     "flow",         "rewards",
                                             "devtools", "art",   "game",       "script",       "app"};

// An unlisted folder gives -1, which compares as lower than any real floor. GameFaults therefore
// tests for a negative rank before it compares two ranks: "core" gives 0, "game" 12, "tools" -1.
int Rank(const std::vector<std::string>& order, const std::string& folder) {
  const auto it = std::find(order.begin(), order.end(), folder);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// `file` is relative to the root that was scanned, and `path` is the text between the quotes.
struct Include {
  std::string file;
  std::string path;
};

// The scan is purely textual and does no preprocessing, so an include inside a comment or a
// disabled #if block counts too. Includes in angle brackets don't match. The root must exist, or
// the directory iterator throws.
std::vector<Include> IncludesUnder(const fs::path& root) {
  std::vector<Include> found;
  const std::regex include(R"re(#include "([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // The regex iterator keeps iterators into this string, so it has to be a named variable that
    // outlives the loop.
    const std::string s = text.str();
    for (std::sregex_iterator m(s.begin(), s.end(), include), end; m != end; ++m) {
      // generic_string() writes '/' on every system, which the later searches for '/' rely on.
      // Group 1 is the path without its quotes.
      found.push_back({fs::relative(entry.path(), root).generic_string(), (*m)[1]});
    }
  }
  return found;
}

// Without a '/', find returns npos and substr returns the whole text, so "math.h" stays "math.h"
// while "platform/base/math.h" gives "platform".
std::string FirstPart(const std::string& path) { return path.substr(0, path.find('/')); }

// Every way a tree under `src` breaks the order, one line each.
std::vector<std::string> PlatformFaults(const fs::path& src) {
  std::vector<std::string> faults;
  // A tree without a platform folder has no faults; scanning a missing folder would throw.
  if (!fs::exists(src / "platform")) return faults;
  for (const auto& [file, path] : IncludesUnder(src / "platform")) {
    const std::string mine = FirstPart(file);
    if (file.find('/') == std::string::npos) {
      faults.push_back("platform/" + file + ": loose at the root of platform/");
      continue;
    }
    if (Rank(kPlatformOrder, mine) < 0) {
      faults.push_back("platform/" + file + ": platform/" + mine + " is not in the order");
      continue;
    }
    if (path.find('/') == std::string::npos) continue;  // a system or same-folder header
    if (FirstPart(path) != "platform") {
      faults.push_back("platform/" + file + " includes " + path +
                       (Rank(kGameOrder, FirstPart(path)) >= 0 ? " (game code)" : " (no folder of src/)"));
      continue;
    }
    // Drops "platform/" and takes the next part: "platform/render/painter.h" gives "render".
    const std::string theirs = FirstPart(path.substr(path.find('/') + 1));
    // Equal ranks pass, so a folder may include its own headers by full path. "scene" (1)
    // including "render" (3) is a fault; the reverse is not.
    if (Rank(kPlatformOrder, theirs) > Rank(kPlatformOrder, mine)) {
      faults.push_back("platform/" + file + " includes " + path);
    }
  }
  return faults;
}

// Works in two passes: first the entries directly under src/, then the includes of each listed
// folder. Layout faults therefore come before include faults in the result.
std::vector<std::string> GameFaults(const fs::path& src) {
  std::vector<std::string> faults;
  for (const auto& entry : fs::directory_iterator(src)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory()) {
      faults.push_back(name + ": loose at the root of src/");
    } else if (name != "platform" && Rank(kGameOrder, name) < 0) {
      faults.push_back(name + "/: a folder of src/ that is not in the order");
    }
  }
  for (const auto& folder : kGameOrder) {
    // A listed folder need not exist, which lets the small fixture trees hold only a few of them.
    if (!fs::exists(src / folder)) continue;
    const int mine = Rank(kGameOrder, folder);
    for (const auto& [file, path] : IncludesUnder(src / folder)) {
      if (path.find('/') == std::string::npos) continue;
      const std::string first = FirstPart(path);
      // The platform lies below all game folders, so any of them may include it.
      if (first == "platform") continue;
      const int theirs = Rank(kGameOrder, first);
      // Must come before the floor comparison, where -1 would pass as a lower floor.
      if (theirs < 0) {
        faults.push_back(folder + "/" + file + " includes " + path + " (no folder of src/)");
      } else if (theirs > mine) {
        faults.push_back(folder + "/" + file + " includes " + path + " (a floor above)");
      }
    }
  }
  return faults;
}

TEST(IncludeOrder, PlatformFoldersIncludeOnlyEarlierFoldersAndNoGameCode) {
  const std::vector<std::string> faults = PlatformFaults(fs::path(VIALS_SOURCE_DIR) / "src");
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST(IncludeOrder, GameFoldersIncludeOnlyEarlierFolders) {
  const std::vector<std::string> faults = GameFaults(fs::path(VIALS_SOURCE_DIR) / "src");
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// The checks themselves, on small trees that each break the order once.
class IncludeOrderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so different tests don't share a tree. Clearing it
    // first removes what an interrupted run or a previous table case left behind.
    m_src = fs::temp_directory_path() /
            ("vials-include-order-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(m_src);
    Write("core/level_model.h", "#pragma once\n#include \"platform/base/math.h\"\n");
    Write("game/game_scene.cpp", "#include \"game/game_scene.h\"\n#include \"core/level_model.h\"\n");
    Write("script/script_runner.cpp", "#include \"game/game_host.h\"\n");
    // The angle-bracket include shows that library headers are passed over.
    Write("app/main.cpp", "#include \"script/script.h\"\n#include <nlohmann/json.hpp>\n");
    Write("platform/render/painter.cpp", "#include \"platform/base/math.h\"\n");
  }
  void TearDown() override { fs::remove_all(m_src); }

  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((m_src / relative).parent_path());
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a check reads it.
    std::ofstream(m_src / relative) << text;
  }

  fs::path m_src;
};

TEST_F(IncludeOrderFixture, AnOrderedTreeHasNoFault) {
  EXPECT_TRUE(GameFaults(m_src).empty()) << ::testing::PrintToString(GameFaults(m_src));
  EXPECT_TRUE(PlatformFaults(m_src).empty()) << ::testing::PrintToString(PlatformFaults(m_src));
}

TEST_F(IncludeOrderFixture, EachIncludeUpAFloorIsAFault) {
  struct Case {
    const char* file;
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {"game/game_scene2.cpp", "#include \"script/target_index.h\"\n", "game/game_scene2.cpp includes script/target_index.h"},
      {"script/script_session.h", "#include \"app/options.h\"\n", "script/script_session.h includes app/options.h"},
      {"core/bad.h", "#include \"app/options.h\"\n", "core/bad.h includes app/options.h"},
      {"art/art.h", "#include \"game/ui_kit.h\"\n", "art/art.h includes game/ui_kit.h"},
      {"app/extra.cpp", "#include \"tools/later.h\"\n", "app/extra.cpp includes tools/later.h"},
      {"tools/later.h", "#pragma once\n", "tools/: a folder of src/ that is not in the order"},
  };
  for (const Case& c : cases) {
    // Rebuilds the ordered tree for each case. Otherwise earlier bad files would stay, and the
    // first fault might belong to another case.
    SetUp();
    Write(c.file, c.text);
    const std::vector<std::string> faults = GameFaults(m_src);
    ASSERT_FALSE(faults.empty()) << c.file;
    // Looks for a substring because GameFaults appends a reason, such as "(a floor above)".
    EXPECT_NE(faults.front().find(c.fault), std::string::npos) << ::testing::PrintToString(faults);
  }
}

TEST_F(IncludeOrderFixture, ThePlatformIncludesNoGameCodeAndNoLaterPlatformFolder) {
  Write("platform/base/log.cpp", "#include \"game/game_host.h\"\n");
  Write("platform/scene/scene.cpp", "#include \"platform/render/painter.h\"\n");
  const std::vector<std::string> faults = PlatformFaults(m_src);
  // One fault is base including game code, the other is scene including the later render folder.
  // The ordered files from SetUp add none.
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
}

}  // namespace
