// The browser's preference store over a page storage in memory: how each entry reads, and what a
// damaged one says.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/web/page_storage.h"
#include "platform/web/web_preference_store.h"

namespace vials {
namespace {

using testing::PageStorage;

struct LogLines {
  LogLines() {
    Log::SetSink([this](LogLevel, const std::string& message) { lines.push_back(message); });
  }
  ~LogLines() { Log::SetSink({}); }
  std::vector<std::string> lines;
};

struct EntryCase {
  const char* entry;  // as the page holds it
  std::optional<PreferenceValue> reads;
  friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.entry; }
};

class WebEntry : public ::testing::TestWithParam<EntryCase> {};

// The game's own entries read as written; one another program wrote reads as the value it
// spells, if any, and is otherwise damaged: unset, said once with the entry itself, left as is.
TEST_P(WebEntry, ReadsAsItSpellsOrIsReportedOnceAndLeftInPlace) {
  const EntryCase& c = GetParam();
  PageStorage().clear();
  PageStorage()["LevelNumber"] = c.entry;
  WebPreferenceStore store;
  LogLines log;
  EXPECT_EQ(store.Value("LevelNumber"), c.reads);
  EXPECT_EQ(store.Value("LevelNumber"), c.reads);
  if (c.reads) {
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  } else {
    ASSERT_EQ(log.lines.size(), 1U) << "once";
    EXPECT_NE(log.lines[0].find("\"LevelNumber\""), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(Log::Quoted(c.entry)), std::string::npos) << log.lines[0];
  }
  EXPECT_EQ(PageStorage()["LevelNumber"], c.entry) << "reading changes nothing";
  store.SetInt("LevelNumber", 2);
  EXPECT_EQ(PageStorage()["LevelNumber"], "i:2") << "the game's own write replaces it";
}

INSTANTIATE_TEST_SUITE_P(
    Entries, WebEntry,
    ::testing::Values(EntryCase{"i:240", PreferenceValue(std::int64_t{240})},
                      EntryCase{"i:-1", PreferenceValue(std::int64_t{-1})},
                      EntryCase{"i:0", PreferenceValue(std::int64_t{0})},
                      EntryCase{"i:2147483648", PreferenceValue(std::int64_t{2147483648})},
                      EntryCase{"s:7", PreferenceValue(std::string("7"))},
                      EntryCase{"s:", PreferenceValue(std::string())},
                      EntryCase{"i:abc", std::nullopt}, EntryCase{"i:", std::nullopt},
                      EntryCase{"i:99999999999999999999", std::nullopt}, EntryCase{"240", std::nullopt},
                      EntryCase{"x\x01\"", std::nullopt}),
    [](const auto& info) { return "Entry" + std::to_string(info.index); });

}  // namespace
}  // namespace vials
