// The layering of the source tree: a folder includes only folders before it in the build's
// order, and the platform layer includes nothing of the game.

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
const std::vector<std::string> kGameOrder = {"core",    "solver", "generation", "presentation",
                                             "interaction", "audio",  "widgets", "themes",
                                             "flow",    "services",   "devtools", "app"};

// The position in the list is the rank, so a smaller number is an earlier folder. An unlisted name
// gets -1, which sets foreign paths apart from known folders.
int Rank(const std::vector<std::string>& order, const std::string& folder) {
  const auto it = std::find(order.begin(), order.end(), folder);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

struct Include {
  std::string file;
  std::string path;
};

// Scans the text of the .h and .cpp files without preprocessing, so an include inside an #if
// counts too. Angle-bracket includes do not match the pattern. The file name is kept relative to
// root, which lets a caller read the folder from its first part.
std::vector<Include> IncludesUnder(const fs::path& root) {
  std::vector<Include> found;
  // The re delimiter is needed because the pattern itself contains )", which would end a plain raw
  // string.
  const std::regex include(R"re(#include "([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator m(s.begin(), s.end(), include), end; m != end; ++m) {
      found.push_back({fs::relative(entry.path(), root).generic_string(), (*m)[1]});
    }
  }
  return found;
}

// Without a slash, find gives npos and the whole string comes back: "ui/text.h" gives "ui", while
// "text.h" stays "text.h".
std::string FirstPart(const std::string& path) { return path.substr(0, path.find('/')); }

TEST(IncludeOrder, PlatformFoldersIncludeOnlyEarlierFoldersAndNoGameCode) {
  const fs::path src = fs::path(VIALS_SOURCE_DIR) / "src";
  std::vector<std::string> faults;
  for (const auto& [file, path] : IncludesUnder(src / "platform")) {
    const std::string mine = FirstPart(file);
    if (file.find('/') == std::string::npos) {
      faults.push_back(file + ": loose at the root of platform/");
      continue;
    }
    // Fatal, because with a rank of -1 for the including folder the comparison below would report
    // the listed folders as later ones.
    ASSERT_GE(Rank(kPlatformOrder, mine), 0) << "platform/" << mine << " is not in the order";
    if (path.find('/') == std::string::npos) continue;  // a system or same-folder header
    if (FirstPart(path) != "platform") {
      if (Rank(kGameOrder, FirstPart(path)) >= 0) faults.push_back(file + " includes game code " + path);
      continue;
    }
    const std::string theirs = FirstPart(path.substr(path.find('/') + 1));
    // Equal ranks pass, so a folder may include itself. For example input (4) may include render
    // (3) but not ui (5).
    if (Rank(kPlatformOrder, theirs) > Rank(kPlatformOrder, mine)) faults.push_back(file + " includes " + path);
  }
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST(IncludeOrder, GameFoldersIncludeOnlyEarlierFolders) {
  const fs::path src = fs::path(VIALS_SOURCE_DIR) / "src";
  std::vector<std::string> faults;
  for (const auto& folder : kGameOrder) {
    // The directory iterator throws on a missing path, so a listed folder that does not exist is
    // skipped.
    if (!fs::exists(src / folder)) continue;
    for (const auto& [file, path] : IncludesUnder(src / folder)) {
      // Platform headers rank -1 here, so a game folder may include them whatever its own place in
      // the order.
      const int theirs = Rank(kGameOrder, FirstPart(path));
      if (path.find('/') != std::string::npos && theirs > Rank(kGameOrder, folder)) {
        faults.push_back(folder + "/" + file + " includes " + path);
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
