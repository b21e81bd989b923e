// A preference file whose LevelNumber another program wrote as something else than a level
// number: the game says so in one line naming the key and the value, plays a safe level, leaves
// the value (and the attempt stored beside it) in place, and only the player's next level
// replaces it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_vials.h"

namespace vials::test {
namespace {

// The game's last level: its number fits the label at full size in every language.
constexpr int LAST_LEVEL = 99999;

// One statement on the file, from outside the game; the first column of its first row.
std::string Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  std::string out = "<none>";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      out = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    }
  } else {
    out = std::string("<error: ") + sqlite3_errmsg(db) + ">";
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return out;
}

std::string Stored(const std::string& path, const std::string& key) {
  return Sql(path, "SELECT typeof(value) || ':' || quote(value) FROM prefs WHERE key = '" + key + "'");
}

// Standard error without the services' start-up notices.
std::vector<std::string> Complaints(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("vials: product analytics: ", 0) == 0 || line.rfind("vials: attribution: ", 0) == 0) continue;
    lines.push_back(line);
  }
  return lines;
}

std::string Gesture() {
  std::string script;
  for (int i = 0; i < 7; ++i) script += "click cheat.activate\n";
  return script + "press cheat.hold:0\nframes 1\nrelease cheat.hold:0\n";
}

struct DamageCase {
  const char* name;
  const char* sql;      // the value as SQL
  int played;           // the level the game plays
  const char* said;     // what the one line quotes of the value; none: nothing is said
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedLevelNumber : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLevelNumber, IsReportedPlaysASafeLevelAndStaysUntilTheNextLevelReplacesIt) {
  const DamageCase& c = GetParam();
  const std::string dir = TempDir("damaged");
  const std::string prefs = PrefsAtLevel(dir, 5);
  ASSERT_EQ(Sql(prefs, std::string("UPDATE prefs SET value = ") + c.sql + " WHERE key = 'LevelNumber' RETURNING 1"),
            "1");
  // an attempt at another level beside it
  Sql(prefs, R"(INSERT INTO prefs VALUES ('CurrentMoves', '{"level":300,"steps":[]}') RETURNING 1)");
  const std::string before = Stored(prefs, "LevelNumber");
  const std::string err = dir + "/err.txt";

  const RunResult first = RunVials("script - --seed 3 --prefs '" + prefs + "' 2>'" + err + "'", "frames 2\n");
  ASSERT_EQ(first.status, 0);
  const auto starts = OfKind(first, "progression");
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts[0]["name"], "level_" + std::to_string(c.played));
  const std::vector<std::string> said = Complaints(err);
  if (c.said == nullptr) {
    EXPECT_TRUE(said.empty()) << said.front();
  } else {
    ASSERT_EQ(said.size(), 1U) << "one line";
    EXPECT_NE(said[0].find("\"LevelNumber\""), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
  }
  EXPECT_EQ(Stored(prefs, "LevelNumber"), before) << "left in place";
  if (c.played <= 2) {
    EXPECT_NE(Stored(prefs, "CurrentMoves"), "<none>") << "a tutorial leaves level 300's attempt";
  }

  // The player's next level is what replaces it.
  const RunResult won = RunVials("script - --seed 3 --prefs '" + prefs + "' 2>/dev/null",
                                 "frames 3\n" + Gesture() + "type cheat.input win\nclick cheat.validate\nwait 1.5\n"
                                 "click next\nframes 2\n");
  ASSERT_EQ(won.status, 0);
  EXPECT_EQ(Stored(prefs, "LevelNumber"), "integer:" + std::to_string(std::min(c.played + 1, LAST_LEVEL)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLevelNumber,
    ::testing::Values(DamageCase{"Number", "240", 240, nullptr}, DamageCase{"Last", "99999", LAST_LEVEL, nullptr},
                      DamageCase{"DigitsAsText", "'240'", 240, "\"240\""},
                      DamageCase{"Word", "'forty'", 1, "\"forty\""}, DamageCase{"Fraction", "2.5", 1, "2.5"},
                      DamageCase{"Blob", "x'01ff'", 1, "\\x01\\xff"}, DamageCase{"Null", "NULL", 1, "NULL"},
                      DamageCase{"Zero", "0", 1, " 0"}, DamageCase{"Negative", "-3", 1, "-3"},
                      DamageCase{"BeyondTheLastLevel", "100000", LAST_LEVEL, "100000"},
                      DamageCase{"BeyondAnInteger", "2147483648", LAST_LEVEL, "2147483648"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vials::test
